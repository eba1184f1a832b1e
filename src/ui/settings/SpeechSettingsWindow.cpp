/*
 * Builds the speech settings dialog at fixed coordinates: volume and rate PictureSliders, a voice
 * list, a try-out text box and three buttons. On first show, RunOpeningSteps loads the stored
 * volume, rate and voice name into the controls with signals blocked. It then pushes them to the
 * engine once and marks the first listed voice that begins with the stored name. After that, each
 * slider move or voice pick goes straight to the engine and its label. OnSave writes all three
 * values through SetReadingVolume, SetReadingRate and SetVoiceName; OnCancel closes without
 * writing. The window's event filter swallows key events on its controls, and TryOutBox filters
 * what may be typed into it.
 */
#include "ui/settings/SpeechSettingsWindow.h"

#include "app/GbkQt.h"
#include "app/Preferences.h"
#include "assets/Assets.h"
#include "speech/SpeechEngine.h"
#include "ui/secondary/ProgramMessage.h"
#include "ui/settings/DialogControls.h"
#include "ui/settings/PictureSlider.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <string>

namespace kivola {

namespace {

constexpr int kWidth = 359;
constexpr int kHeight = 500;
// The rate slider runs 0..20 for rates -10..10. Example: a stored rate of 3 puts the handle at 13.
constexpr int kRateOffset = 10; // the rate slider's position is the rate plus this

const QColor kHeadingColour(0, 0, 255);
const QColor kValueColour(0, 128, 0);
const QColor kLowColour(88, 48, 224);
const QColor kMiddleColour(255, 0, 0);
const QColor kHighColour(255, 0, 255);
const QColor kVoiceColour(255, 0, 0);

// Kept when typed: a character of code 128 or more (Chinese) or Backspace.
bool KeptWhenTyped(QChar c) {
    // Every other code below 128, including tab and newline, is dropped.
    return c.unicode() >= 128 || c.unicode() == 8;
}

QChar FoldLatin(QChar c) {
    // Only ASCII A-Z is folded, so 'M' becomes 'm'; other letters are compared unchanged.
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + ('a' - 'A')) : c;
}

// Every slider gets range 0..maximum and the same picture set; any asset that loads as null makes
// PictureSlider paint that part itself.
PictureSlider* MakeSlider(QWidget* parent, const char* name, const QRect& place, int maximum) {
    auto* slider = new PictureSlider(parent);
    slider->setObjectName(QString::fromUtf8(name));
    slider->setGeometry(place);
    slider->setRange(0, maximum);
    slider->SetPictures(AssetPixmap(QStringLiteral("slider_groove")),
                        AssetPixmap(QStringLiteral("slider_handle_normal")),
                        AssetPixmap(QStringLiteral("slider_handle_hover")),
                        AssetPixmap(QStringLiteral("slider_handle_pressed")),
                        AssetPixmap(QStringLiteral("slider_handle_disabled")));
    slider->setCursor(AppCursor(CursorId::Hand));
    return slider;
}

} // namespace

bool VoiceBeginsWith(const QString& voice, const QString& caption) {
    // A caption longer than the voice cannot be its prefix. An empty caption matches every voice.
    // Example: caption "abc" matches voice "ABCdef".
    if (caption.size() > voice.size()) {
        return false;
    }
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (FoldLatin(voice[i]) != FoldLatin(caption[i])) {
            return false;
        }
    }
    return true;
}

// ---- TryOutBox -----------------------------------------------------------------------------

TryOutBox::TryOutBox(QWidget* parent) : QTextEdit(parent) {
    // Plain text only, so inserted rich text keeps no formatting.
    setAcceptRichText(false);
}

void TryOutBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Alt+F4 is consumed here and does nothing in the box.
    if (key == Qt::Key_F4 && (modifiers & Qt::AltModifier)) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept(); // no new line, whatever the modifiers
        return;
    }
    // Keys held with Ctrl, Alt or Meta pass unfiltered. Ctrl+V therefore pastes through
    // insertFromMimeData, which applies no character rule.
    const bool command =
        (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    const QString text = event->text();
    // Keys with no text (arrows, Home) edit as usual. Delete goes by key, because any text it
    // carries is below 128 and would be dropped.
    if (command || text.isEmpty() || key == Qt::Key_Delete) {
        QTextEdit::keyPressEvent(event); // editing and shortcut keys as usual
        return;
    }
    QString kept;
    for (QChar c : text) {
        if (KeptWhenTyped(c)) {
            kept += c;
        }
    }
    // Every character was dropped, e.g. 'a' or a space: the key is taken and types nothing.
    if (kept.isEmpty()) {
        event->accept();
        return;
    }
    // Nothing was dropped, so the original event is used.
    if (kept == text) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // Mixed text is rebuilt as a new event holding only the kept characters, with the same key,
    // modifiers and count; its acceptance is copied back.
    QKeyEvent filtered(event->type(), key, modifiers, kept, event->isAutoRepeat(),
                       static_cast<quint16>(event->count()));
    QTextEdit::keyPressEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

void TryOutBox::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    QString kept;
    for (QChar c : commit) {
        // Input-method commits keep only codes of 128 or more; unlike key presses there is no
        // Backspace exception. The preedit text is not filtered.
        if (c.unicode() >= 128) {
            kept += c;
        }
    }
    // An empty commit (a preedit-only update) also passes through untouched.
    if (kept == commit) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    // The filtered event keeps the preedit, the attributes and the replacement range.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QTextEdit::inputMethodEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

bool TryOutBox::canInsertFromMimeData(const QMimeData* source) const {
    // Paste or drop is offered only when the source exists and holds text.
    return source != nullptr && source->hasText();
}

void TryOutBox::insertFromMimeData(const QMimeData* source) {
    // An empty text inserts nothing; any other text is inserted whole as plain text.
    if (source == nullptr || !source->hasText() || source->text().isEmpty()) {
        return;
    }
    insertPlainText(source->text());
}

// ---- SpeechSettingsWindow ------------------------------------------------------------------

SpeechSettingsWindow::SpeechSettingsWindow(QWidget* owner, SpeechEngine* engine)
    : GuardedDialog(owner, kWidth, kHeight), m_engine(engine) {
    setWindowTitle(QStringLiteral("语音设置"));
    m_background = AssetPixmap(QStringLiteral("speech_background"));

    QFont heading(QStringLiteral("楷体_GB2312"));
    heading.setPixelSize(19);
    auto makeHeading = [&](const char* name, const QRect& place, const QString& text) {
        QLabel* label = MakePlainLabel(this, QString::fromUtf8(name), place, text, kHeadingColour);
        label->setFont(heading);
        return label;
    };

    // Volume runs 0..100, sent to the engine as is.
    标签7 = makeHeading("标签7", QRect(21, 53, 80, 31), QStringLiteral("音量设置"));
    滑块条音量 = MakeSlider(this, "滑块条音量", QRect(23, 87, 310, 15), 100);
    // "888" is shown only until RunOpeningSteps calls OnVolumeChanged.
    音量标签 = MakePlainLabel(this, QStringLiteral("音量标签"), QRect(120, 66, 30, 16),
                              QStringLiteral("888"), kValueColour);
    标签6 = MakePlainLabel(this, QStringLiteral("标签6"), QRect(20, 103, 16, 16),
                           QStringLiteral("低"), kLowColour);
    标签4 = MakePlainLabel(this, QStringLiteral("标签4"), QRect(175, 103, 16, 16),
                           QStringLiteral("中"), kMiddleColour);
    标签5 = MakePlainLabel(this, QStringLiteral("标签5"), QRect(324, 103, 16, 16),
                           QStringLiteral("高"), kHighColour);

    标签8 = makeHeading("标签8", QRect(21, 120, 80, 31), QStringLiteral("语速设置"));
    // Maximum 20 gives the rate range described at kRateOffset.
    滑块条语速 = MakeSlider(this, "滑块条语速", QRect(23, 151, 310, 15), 2 * kRateOffset);
    语速标签 = MakePlainLabel(this, QStringLiteral("语速标签"), QRect(120, 131, 30, 16),
                              QStringLiteral("888"), kValueColour);
    标签1 = MakePlainLabel(this, QStringLiteral("标签1"), QRect(20, 166, 16, 16),
                           QStringLiteral("慢"), kLowColour);
    标签3 = MakePlainLabel(this, QStringLiteral("标签3"), QRect(175, 166, 16, 16),
                           QStringLiteral("中"), kMiddleColour);
    标签2 = MakePlainLabel(this, QStringLiteral("标签2"), QRect(324, 166, 16, 16),
                           QStringLiteral("快"), kHighColour);

    标签9 = makeHeading("标签9", QRect(21, 180, 107, 28), QStringLiteral("语音库设置"));
    // Starts empty; RunOpeningSteps fills it from VoiceName, and OnSave stores whatever it shows.
    语音库标签 = MakePlainLabel(this, QStringLiteral("语音库标签"), QRect(23, 208, 310, 16),
                                QString(), kVoiceColour);
    列表框1 = new QListWidget(this);
    列表框1->setObjectName(QStringLiteral("列表框1"));
    列表框1->setGeometry(23, 225, 310, 136);
    列表框1->setSelectionMode(QAbstractItemView::SingleSelection);
    列表框1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // No focus: a list taking focus makes its first item current, which would choose a voice
    // the parent never clicked (and keys change nothing here anyway).
    列表框1->setFocusPolicy(Qt::NoFocus);
    列表框1->setCursor(AppCursor(CursorId::Hand));
    列表框1->viewport()->setCursor(AppCursor(CursorId::Hand));

    标签10 = makeHeading("标签10", QRect(21, 361, 80, 24), QStringLiteral("朗读测试"));
    // Preset sample text; it is not limited by TryOutBox's typing rule.
    超级编辑框1 = new TryOutBox(this);
    超级编辑框1->setObjectName(QStringLiteral("超级编辑框1"));
    超级编辑框1->setGeometry(23, 390, 225, 85);
    超级编辑框1->setPlainText(QStringLiteral("　　请您在这里输入一段文字，以测试设置的效果。"));
    超级编辑框1->setCursor(AppCursor(CursorId::Edit));
    超级编辑框1->viewport()->setCursor(AppCursor(CursorId::Edit));

    按钮试听 = MakeTextButton(this, QStringLiteral("按钮试听"), QStringLiteral("效果试听"),
                              QRect(255, 390, 80, 20), CursorId::Button);
    按钮保存 = MakeTextButton(this, QStringLiteral("按钮保存"), QStringLiteral("保存设置"),
                              QRect(255, 422, 80, 20), CursorId::Button);
    按钮取消 = MakeTextButton(this, QStringLiteral("按钮取消"), QStringLiteral("退出"),
                              QRect(255, 455, 80, 20), CursorId::Leave);
    setCursor(AppCursor(CursorId::Arrow));

    // Keys change nothing on the window, the sliders, the voice list or the buttons.
    for (QObject* control : std::initializer_list<QObject*>{
             滑块条音量, 滑块条语速, 列表框1, 列表框1->viewport(), 按钮试听, 按钮保存, 按钮取消}) {
        // The list's viewport gets the filter too, so key events reaching either widget are
        // swallowed by eventFilter.
        control->installEventFilter(this);
    }

    connect(滑块条音量, &QSlider::valueChanged, this, &SpeechSettingsWindow::OnVolumeChanged);
    connect(滑块条语速, &QSlider::valueChanged, this, &SpeechSettingsWindow::OnRateChanged);
    // The lambda drops the previous-item argument. itemClicked is also connected, so clicking the
    // item that is already current re-applies it, and a click on a new item may run OnVoiceChosen
    // once per signal.
    connect(列表框1, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { OnVoiceChosen(item); });
    connect(列表框1, &QListWidget::itemClicked, this, &SpeechSettingsWindow::OnVoiceChosen);
    connect(按钮试听, &QPushButton::clicked, this, &SpeechSettingsWindow::OnTryOut);
    connect(按钮保存, &QPushButton::clicked, this, &SpeechSettingsWindow::OnSave);
    connect(按钮取消, &QPushButton::clicked, this, &SpeechSettingsWindow::OnCancel);
}

// Stops any try-out reading so it does not go on after the window is gone.
SpeechSettingsWindow::~SpeechSettingsWindow() {
    if (m_engine != nullptr) {
        m_engine->Stop();
    }
}

void SpeechSettingsWindow::showEvent(QShowEvent* event) {
    GuardedDialog::showEvent(event);
    // Only the first show loads stored values, so a later show keeps unsaved edits.
    if (!m_opened) {
        m_opened = true;
        RunOpeningSteps();
    }
}

void SpeechSettingsWindow::RunOpeningSteps() {
    {
        // The handlers run once both sliders stand where the file says.
        const QSignalBlocker volumeBlocker(滑块条音量);
        // Both blockers end with this block, so the setValue calls emit no valueChanged; each
        // handler then runs exactly once, explicitly, below.
        const QSignalBlocker rateBlocker(滑块条语速);
        // A stored number outside a slider's range puts the handle at the nearer end.
        滑块条音量->setValue(
            std::clamp(ReadingVolume(), 滑块条音量->minimum(), 滑块条音量->maximum()));
        // Added in long long so the offset cannot overflow an extreme int. Example: rate 25
        // becomes 35, is clamped to 20, and shows as 10.
        const long long rate = static_cast<long long>(ReadingRate()) + kRateOffset;
        滑块条语速->setValue(static_cast<int>(
            std::clamp<long long>(rate, 滑块条语速->minimum(), 滑块条语速->maximum())));
    }
    语音库标签->setText(ToQ(VoiceName()));
    OnVolumeChanged();
    OnRateChanged();

    // Blocked so clearing, filling and marking the list fire no currentItemChanged. Opening
    // therefore calls no SelectVoice, and the label keeps the stored name even when the matching
    // voice name is longer.
    const QSignalBlocker listBlocker(列表框1);
    列表框1->clear();
    if (m_engine != nullptr) {
        for (const std::string& voice : m_engine->ListVoices()) {
            列表框1->addItem(ToQ(voice));
        }
    }
    const QString caption = 语音库标签->text();
    for (int row = 0; row < 列表框1->count(); ++row) {
        QListWidgetItem* item = 列表框1->item(row);
        // The first matching row wins; an empty caption matches row 0.
        if (VoiceBeginsWith(item->text(), caption)) {
            列表框1->setCurrentItem(item);
            列表框1->scrollToItem(item, QAbstractItemView::PositionAtTop);
            return;
        }
    }
    // No match: no row is current, and the label keeps the stored text, so a save writes it back
    // unchanged.
    列表框1->setCurrentRow(-1);
    列表框1->scrollToTop();
}

void SpeechSettingsWindow::OnVolumeChanged() {
    const int volume = 滑块条音量->value();
    if (m_engine != nullptr) {
        m_engine->SetVolume(volume);
    }
    音量标签->setText(QString::number(volume));
}

void SpeechSettingsWindow::OnRateChanged() {
    // Example: position 7 gives rate -3.
    const int rate = 滑块条语速->value() - kRateOffset;
    if (m_engine != nullptr) {
        m_engine->SetRate(rate);
    }
    语速标签->setText(QString::number(rate));
}

void SpeechSettingsWindow::OnVoiceChosen(QListWidgetItem* item) {
    // The current item becomes null when the list is cleared or loses its current row.
    if (item == nullptr) {
        return;
    }
    语音库标签->setText(item->text());
    if (m_engine != nullptr) {
        m_engine->SelectVoice(FromQ(item->text()));
    }
}

void SpeechSettingsWindow::OnTryOut() {
    if (m_engine == nullptr) {
        return;
    }
    // Any reading in progress is stopped before the box's text is spoken.
    m_engine->Stop();
    m_engine->Speak(FromQ(超级编辑框1->toPlainText()));
}

void SpeechSettingsWindow::OnSave() {
    bool saved = SetReadingVolume(滑块条音量->value());
    // The setter is called before "&& saved", so every value is written even when an earlier one
    // failed.
    saved = SetReadingRate(滑块条语速->value() - kRateOffset) && saved;
    saved = SetVoiceName(FromQ(语音库标签->text())) && saved;
    if (!saved) {
        // A failure is reported, but the window still closes as Accepted.
        ReportSaveFailure(this);
    }
    CloseNow(QDialog::Accepted);
}

void SpeechSettingsWindow::OnCancel() {
    // Nothing is written.
    CloseNow(QDialog::Rejected);
}

void SpeechSettingsWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_background.isNull()) {
        // Fallback face with a 1-pixel border; the rectangle is shrunk by one so the right and
        // bottom lines fall inside the window.
        painter.fillRect(rect(), kDialogFace);
        painter.setPen(QColor(160, 170, 190));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
        // The background is stretched to the whole window.
        painter.drawPixmap(rect(), m_background);
    }
}

bool SpeechSettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    // Key presses and releases on any filtered control are consumed; all other events go on to
    // GuardedDialog.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        event->accept();
        return true;
    }
    return GuardedDialog::eventFilter(watched, event);
}

void ShowSpeechSettingsWindow(QWidget* owner, SpeechEngine* engine) {
    // exec blocks until the window closes; leaving this scope runs the destructor, which stops the
    // engine.
    SpeechSettingsWindow window(owner, engine);
    window.exec();
}

} // namespace kivola
