/*
 * A modal dialog that lists the fonts with a Chinese name, plus the program's substituted faces,
 * in the list widget's sorted order. A large sample "学" is drawn in the chosen face, with the
 * face's name in red below it. The constructor loads the stored face onto the sample, fills the
 * list, then selects the first item whose text begins with that name. Clicks and selection changes
 * both go to OnFontSelected, which updates the sample and its name. OnSave writes the named face
 * and closes.
 */
#include "ui/settings/FontWindow.h"

#include "app/GbkQt.h"
#include "app/Preferences.h"
#include "assets/Assets.h"
#include "ui/main/KeyFilter.h"
#include "ui/main/LabelStyle.h"
#include "ui/secondary/ProgramMessage.h"
#include "ui/settings/ChineseFonts.h"
#include "ui/settings/DialogControls.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace kivola {
namespace {

constexpr int kWidth = 539;
constexpr int kHeight = 369;
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// Function-local static holding the test source; it stays empty until SetFontSource sets it.
FontWindow::FontSource& Source() {
    static FontWindow::FontSource source;
    return source;
}

// The faces the board asks for by name, drawn through the installed fonts Qt substitutes.
std::vector<SubstitutedFace> ProgramFaces() {
    InstallFontSubstitutes();
    std::vector<SubstitutedFace> faces;
    for (const QString& face : {kKaiFace, kSongFace}) {
        // toStdString gives UTF-8, the encoding ListedFontNames compares names in.
        SubstitutedFace listed{face.toStdString(), {}};
        for (const QString& substitute : QFont::substitutes(face)) {
            listed.substitutes.push_back(substitute.toStdString());
        }
        faces.push_back(std::move(listed));
    }
    return faces;
}

// Whether text begins with prefix, the case of Latin letters aside (every text begins with
// the empty one).
bool BeginsWith(const QString& text, const QString& prefix) {
    if (prefix.size() > text.size()) {
        return false;
    }
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        QChar a = text.at(i);
        QChar b = prefix.at(i);
        if (a.unicode() < 128) {
            a = a.toLower();
        }
        if (b.unicode() < 128) {
            b = b.toLower();
        }
        if (a != b) {
            return false;
        }
    }
    return true;
}

} // namespace

void FontWindow::SetFontSource(FontSource source) {
    Source() = std::move(source);
}

FontWindow::FontWindow(QWidget* parent) : GuardedDialog(parent, kWidth, kHeight) {
    setObjectName(QStringLiteral("FontWindow"));
    setWindowTitle(QStringLiteral("字体选择"));
    m_background = AssetPixmap(QStringLiteral("font_background"));

    标签提示 = MakePlainLabel(this, QStringLiteral("标签提示"), {35, 65, 150, 20},
                              QStringLiteral("请选择一种您喜欢的字体"), kGreen);

    字体选择列表框 = new QListWidget(this);
    字体选择列表框->setObjectName(QStringLiteral("字体选择列表框"));
    字体选择列表框->setGeometry(35, 90, 180, 240);
    // With sorting on, items appear in the widget's sort order, not in the order ListedFontNames
    // returns.
    字体选择列表框->setSortingEnabled(true);
    字体选择列表框->setSelectionMode(QAbstractItemView::SingleSelection);
    字体选择列表框->setEditTriggers(QAbstractItemView::NoEditTriggers);
    字体选择列表框->setDragEnabled(false);
    QPalette listPalette = 字体选择列表框->palette();
    listPalette.setColor(QPalette::Base, Qt::white);
    listPalette.setColor(QPalette::Text, Qt::black);
    字体选择列表框->setPalette(listPalette);
    DiscardKeys(字体选择列表框);
    DiscardKeys(字体选择列表框->viewport());

    标签例字 = MakePlainLabel(this, QStringLiteral("标签例字"), {260, 80, 160, 160},
                              QStringLiteral("学"), kGreen);
    标签例字->setAlignment(Qt::AlignCenter);
    // Only the starting face; the stored face replaces it below. The 128-pixel size and normal
    // weight are kept because the label's font is copied before the family is changed.
    QFont sampleFont(QStringLiteral("楷体_GB2312"));
    sampleFont.setPixelSize(128);
    sampleFont.setWeight(QFont::Normal);
    标签例字->setFont(sampleFont);

    标签字体名 = MakePlainLabel(this, QStringLiteral("标签字体名"), {230, 255, 220, 30},
                                QStringLiteral("楷体_GB2312"), kRed);

    按钮保存退出 =
        MakeTextButton(this, QStringLiteral("按钮保存退出"), QStringLiteral("保存设置并退出"),
                       {230, 310, 105, 25}, CursorId::Character);
    按钮放弃设置 =
        MakeTextButton(this, QStringLiteral("按钮放弃设置"), QStringLiteral("放弃设置并退出"),
                       {345, 310, 105, 25}, CursorId::Leave);

    // Only a click selects (keys are discarded); the list takes no focus, which would make
    // its first item current.
    字体选择列表框->setFocusPolicy(Qt::NoFocus);
    connect(字体选择列表框, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = 字体选择列表框->selectedItems();
        if (!selected.isEmpty()) {
            OnFontSelected(selected.first());
        }
    });
    connect(字体选择列表框, &QListWidget::itemClicked, this, &FontWindow::OnFontSelected);
    connect(按钮保存退出, &QPushButton::clicked, this, &FontWindow::OnSave);
    connect(按钮放弃设置, &QPushButton::clicked, this, &FontWindow::OnDiscard);

    // Opening.
    setCursor(AppCursor(CursorId::Arrow));
    字体选择列表框->setCursor(AppCursor(CursorId::Button));

    m_storedFace = DisplayFont();
    QFont font = 标签例字->font();
    font.setFamily(ToQ(m_storedFace));
    标签例字->setFont(font);
    // The caption shows the family QFont reports, which may differ from the stored string.
    // SelectStoredFace and OnSave both read this caption.
    标签字体名->setText(标签例字->font().family());

    // The list must be filled before SelectStoredFace searches it.
    FillFontList();
    SelectStoredFace();
}

void FontWindow::FillFontList() {
    字体选择列表框->clear();
    // ListedFontNames lists each name once.
    const std::vector<FontNames> fonts = Source() ? Source()() : InstalledFonts();
    for (const std::string& name : ListedFontNames(fonts, ProgramFaces())) {
        字体选择列表框->addItem(QString::fromStdString(name));
    }
}

void FontWindow::SelectStoredFace() {
    // Blocking signals keeps setCurrentItem from running OnFontSelected, so the sample keeps the
    // stored face while the window opens.
    const QSignalBlocker quiet(字体选择列表框);
    const QString caption = 标签字体名->text();
    for (int row = 0; row < 字体选择列表框->count(); ++row) {
        QListWidgetItem* item = 字体选择列表框->item(row);
        // The first match in sorted order wins; a caption "楷体" would select "楷体_GB2312" if that
        // item sorts first. With no match, nothing is selected.
        if (BeginsWith(item->text(), caption)) {
            字体选择列表框->setCurrentItem(item);
            字体选择列表框->scrollToItem(item, QAbstractItemView::PositionAtTop);
            return;
        }
    }
    字体选择列表框->setCurrentRow(-1);
    字体选择列表框->clearSelection();
}

void FontWindow::OnFontSelected(QListWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    QFont font = 标签例字->font();
    // The item's text becomes the family. The caption then shows the family QFont reports, which
    // is what OnSave writes.
    font.setFamily(item->text());
    标签例字->setFont(font);
    标签字体名->setText(标签例字->font().family());
}

void FontWindow::OnSave() {
    const QString face = 标签字体名->text();
    // The stored bytes go back unchanged when no other face was chosen, even where they are
    // not valid GBK.
    if (!SetDisplayFont(face == ToQ(m_storedFace) ? m_storedFace : FromQ(face))) {
        ReportSaveFailure(this);
    }
    CloseNow(QDialog::Accepted);
}

void FontWindow::OnDiscard() {
    CloseNow(QDialog::Rejected);
}

void FontWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_background.isNull()) {
        painter.drawPixmap(rect(), m_background);
        return;
    }
    // Without the art: a plain face headed by the window's title.
    PaintTitledFace(painter, *this, kDialogFace, 15);
}

// The window lives on the stack; exec blocks until it closes, and returning destroys it.
void ShowFontWindow(QWidget* owner) {
    FontWindow window(owner);
    window.exec();
}

} // namespace kivola
