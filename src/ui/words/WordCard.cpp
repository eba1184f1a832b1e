/*
 * Shows a floating card with a word that contains the clicked character, its pinyin and, when
 * there is one, a picture, then reads the word aloud. OfferFor looks the character up in a word
 * book loaded on first use, picks a word, lays the card out over the cell, and arms a one-shot
 * timer that waits out the character's own syllable. ShowCard then shows the card, reads the word
 * and arms the hide timer. An application-wide event filter, installed while an offer is pending
 * or shown, dismisses the card on any press elsewhere. Dismiss undoes the timers, the filter and
 * the visibility together.
 */
#include "ui/words/WordCard.h"

#include "app/Gbk.h"
#include "app/Preferences.h"
#include "assets/ArtKit.h"
#include "assets/Assets.h"
#include "assets/Pictures.h"
#include "library/WordChoice.h"
#include "speech/SpeechEngine.h"
#include "ui/main/LabelStyle.h"
#include "voice/Readings.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace kivola {
namespace {

// The card's design: margins, the plate for the picture, the lines of pinyin and word.
constexpr double kPlateSize = 90;
constexpr double kPlateLeft = 16;
constexpr double kPlateTop = 13;
constexpr double kTextLeft = 24;    // without a picture
constexpr double kRightMargin = 36; // the loudspeaker's corner
constexpr double kPinyinTop = 12;
constexpr double kPinyinHeight = 28;
constexpr double kWordTop = 38;
constexpr double kWordHeight = 70;
constexpr double kMinimumWidth = 200;
constexpr int kWordPixels = 62;
constexpr int kPinyinPixels = 21;
// A picture file larger than this is not drawn: no picture of the set comes near it.
constexpr qint64 kLargestPicture = 1 << 20;

const QColor kInk(78, 50, 26);
const QColor kClickedInk(222, 72, 30);
const QColor kPinyinInk(40, 130, 40);

} // namespace

WordCard::WordCard(QWidget* canvas, SpeechEngine* speech, std::string programFolder)
    : QWidget(canvas), m_speech(speech), m_programFolder(std::move(programFolder)),
      m_face(kKaiFace) {
    setObjectName(QStringLiteral("词语卡片"));
    // Starts hidden. The show timer's delay is set per offer in OfferFor, and the hide timer's is
    // fixed at kShownMs. With no focus policy, showing the card leaves keyboard focus where it
    // was.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setCursor(AppCursor(CursorId::Hand));
    hide();
    m_showTimer.setSingleShot(true);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kShownMs);
    connect(&m_showTimer, &QTimer::timeout, this, &WordCard::ShowCard);
    connect(&m_hideTimer, &QTimer::timeout, this, &WordCard::Dismiss);
}

WordCard::~WordCard() {
    // The application filter is removed only if it was installed, as in Dismiss.
    if (m_watching) {
        qApp->removeEventFilter(this);
    }
}

void WordCard::SetFace(const QString& family) {
    m_face = family;
    // Only a card that holds a word is laid out again, since the face changes column widths and
    // character size.
    if (!m_word.text.empty()) {
        Layout();
        update();
    }
}

const WordBook* WordCard::Book() {
    // Loads the book at most once. After a failed load m_book stays null, and later calls return
    // null without retrying.
    if (!m_looked) {
        m_looked = true;
        auto book = std::make_unique<WordBook>();
        if (book->Load(WordBookPath(m_programFolder))) {
            m_book = std::move(book);
        }
    }
    return m_book.get();
}

std::unique_ptr<QSvgRenderer> WordCard::LoadPicture(const std::string& name) const {
    // A plain file name in the pictures' folder, nothing that leads out of it.
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') {
        return nullptr;
    }
    const QString path = QString::fromStdString(PictureFolderPath(m_programFolder) + "/" + name);
    const QFileInfo info(path);
    // Not a FIFO or a folder: opening one could block or read forever.
    if (!info.isFile() || info.size() > kLargestPicture) {
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    // read() takes at most kLargestPicture bytes, even if the file grew after the size check.
    auto renderer = std::make_unique<QSvgRenderer>(file.read(kLargestPicture));
    // A renderer needs a usable default size, since paintEvent falls back to it when the view box
    // is empty.
    if (!renderer->isValid() || renderer->defaultSize().isEmpty()) {
        return nullptr;
    }
    return renderer;
}

void WordCard::OfferFor(const std::string& character, const std::string& pinyin,
                        const QRect& cell) {
    // Any earlier card is dismissed first, so at most one offer is pending. Nothing is shown
    // unless the character is one double-byte GBK character found in the book and there is a word
    // or a picture.
    Dismiss();
    if (!ShowsWordCard() || !gbk::IsDoubleByteChar(character)) {
        return;
    }
    const WordBook* book = Book();
    const std::string utf8 = gbk::ToUtf8(character);
    const CharacterWords* entry = book != nullptr ? book->Find(utf8) : nullptr;
    if (entry == nullptr) {
        return;
    }
    const std::string syllable = voice::ReadingFor(character, pinyin);
    const Word* word = ChooseWord(*entry, utf8, syllable);
    m_picture = LoadPicture(entry->picture);
    if (word == nullptr && m_picture == nullptr) {
        return;
    }
    // A picture without a word: the character alone, read as the board reads it.
    m_word = word != nullptr ? *word
                             : Word{utf8,
                                    syllable.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{syllable},
                                    gbk::ToUtf8(pinyin)};
    m_pinyin = PinyinPerSyllable(m_word.pinyin, m_word.syllables);
    // When the syllables give no per-character pinyin, the word's whole pinyin is kept as a single
    // line.
    if (m_pinyin.empty() && !m_word.pinyin.empty()) {
        m_pinyin = {m_word.pinyin};
    }
    m_highlight = QString::fromStdString(utf8);
    m_cellCentre = cell.center().x();
    Layout();
    // The word's syllables are decoded while the character's is heard.
    if (m_speech != nullptr) {
        m_speech->PrepareWord(gbk::FromUtf8(m_word.text), m_word.syllables);
    }
    const int recordingMs =
        m_speech != nullptr ? m_speech->RecordingLengthMs(character, pinyin) : 0;
    m_syllableHeard = recordingMs > 0;
    // The delay is zero without speech, the recording's length when one is known, or kSyllableMs
    // otherwise, plus m_pauseMs in every case. A 700 ms recording with a 300 ms pause shows the
    // card after 1000 ms.
    m_showTimer.start((m_speech == nullptr ? 0
                       : m_syllableHeard   ? recordingMs
                                           : kSyllableMs) +
                      m_pauseMs);
    // The filter is active from the offer on, so a press before the card appears also cancels it.
    if (!m_watching) {
        qApp->installEventFilter(this);
        m_watching = true;
    }
}

void WordCard::Layout() {
    const QString text = QString::fromStdString(m_word.text);
    const int characters = static_cast<int>(text.toUcs4().size());
    // There is one column per character, widened to the pinyin above it when there is one piece
    // per character; otherwise one pinyin line spans all columns.
    const bool perCharacter = static_cast<int>(m_pinyin.size()) == characters;
    // With a picture the text starts at 16 + 90 + 14 = 120, otherwise at 24.
    const double textLeft = m_picture != nullptr ? kPlateLeft + kPlateSize + 14 : kTextLeft;
    m_plate =
        m_picture != nullptr ? QRectF(kPlateLeft, kPlateTop, kPlateSize, kPlateSize) : QRectF();
    const QFontMetricsF pinyinMetrics(art::RoundFont(kPinyinPixels));
    const double line =
        !perCharacter && !m_pinyin.empty()
            ? pinyinMetrics.horizontalAdvance(QString::fromStdString(m_pinyin.front())) + 10
            : 0;
    // A long word gets smaller characters, so that the card keeps to its place.
    double width = 0;
    // Shrinks the characters by 4 pixels until the card fits kArea's width, stopping at 30 at the
    // latest: 62, 58, …, 30, so at most nine layouts.
    for (m_characterPixels = kWordPixels;; m_characterPixels -= 4) {
        QFont font(m_face);
        font.setPixelSize(m_characterPixels);
        // Each column is at least 1.12 times the pixel size, 69.44 at 62 pixels, or the font's
        // line height if that is taller.
        const double advance = std::max(QFontMetricsF(font).height(), m_characterPixels * 1.12);
        m_columns.clear();
        double x = 0;
        for (int i = 0; i < std::max(characters, 1); ++i) {
            double w = advance;
            if (perCharacter) {
                const QString piece = QString::fromStdString(m_pinyin[static_cast<std::size_t>(i)]);
                w = std::max(w, pinyinMetrics.horizontalAdvance(piece) + 10);
            }
            m_columns.emplace_back(x, kWordTop, w, kWordHeight);
            x += w;
        }
        // Example without a picture and with two 69.44-pixel columns: 24 + 138.88 + 36 = 198.88,
        // raised to the 200 minimum.
        width = std::max(textLeft + std::max(x, line) + kRightMargin, kMinimumWidth);
        if (width <= kArea.width() || m_characterPixels <= 30) {
            // The columns centred in the room between the plate and the loudspeaker's corner.
            const double shift =
                textLeft +
                (std::min<double>(width, kArea.width()) - kRightMargin - textLeft - x) / 2;
            for (QRectF& column : m_columns) {
                column.translate(shift, 0);
            }
            break;
        }
    }
    // Capping w at kArea's width keeps the clamp's lower bound at or below its upper bound. The
    // card is centred on the cell, then pushed back inside kArea.
    const int w = std::min(static_cast<int>(std::ceil(width)), kArea.width());
    const int left = std::clamp(m_cellCentre - w / 2, kArea.left(), kArea.right() + 1 - w);
    setGeometry(left, kArea.top(), w, kArea.height());
}

void WordCard::ShowCard() {
    show();
    raise();
    // A recording's length is known, so it has been heard: the word starts on a fresh
    // stream. Any other syllable may still be playing, and the word waits behind it.
    if (m_syllableHeard && m_speech != nullptr) {
        m_speech->Stop();
    }
    Read();
    m_hideTimer.start();
    emit Shown();
}

void WordCard::Read() {
    if (m_speech != nullptr && !m_word.text.empty()) {
        m_speech->SpeakWord(gbk::FromUtf8(m_word.text), m_word.syllables);
    }
}

void WordCard::ReadAgain() {
    // Only a visible card reads again. It cuts off any speech in progress and restarts the hide
    // timer, so the card stays kShownMs after the last reading.
    if (!isVisible()) {
        return;
    }
    if (m_speech != nullptr) {
        m_speech->Stop();
    }
    Read();
    m_hideTimer.start();
}

void WordCard::Dismiss() {
    // Stops both timers and removes the filter in any state. Hidden is emitted only when the card
    // was visible, so repeated calls emit it once.
    m_showTimer.stop();
    m_hideTimer.stop();
    if (m_watching) {
        qApp->removeEventFilter(this);
        m_watching = false;
    }
    if (isVisible()) {
        hide();
        emit Hidden();
    }
}

void WordCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    art::Smooth(p);
    const QRectF card = QRectF(rect()).adjusted(1, 1, -5, -6);
    art::WordCardFace(p, card, m_plate);
    if (m_picture != nullptr) {
        const QRectF room = m_plate.adjusted(7, 7, -7, -7);
        // The picture keeps its aspect ratio, scaled to fit the plate inset by 7 pixels and
        // centred in it.
        QSizeF size = m_picture->viewBoxF().size();
        if (size.isEmpty()) {
            size = m_picture->defaultSize();
        }
        size.scale(room.size(), Qt::KeepAspectRatio);
        m_picture->render(&p,
                          QRectF(room.center() - QPointF(size.width(), size.height()) / 2, size));
    }
    const QVector<uint> characters = QString::fromStdString(m_word.text).toUcs4();
    // perCharacter is worked out as in Layout, so each pinyin piece falls over its own column.
    const bool perCharacter = m_pinyin.size() == static_cast<std::size_t>(characters.size());
    p.setFont(art::RoundFont(kPinyinPixels));
    p.setPen(kPinyinInk);
    if (perCharacter) {
        for (std::size_t i = 0; i < m_pinyin.size() && i < m_columns.size(); ++i) {
            const QRectF& column = m_columns[i];
            p.drawText(QRectF(column.left(), kPinyinTop, column.width(), kPinyinHeight),
                       Qt::AlignCenter, QString::fromStdString(m_pinyin[i]));
        }
    } else if (!m_pinyin.empty() && !m_columns.empty()) {
        const QRectF line(m_columns.front().left(), kPinyinTop,
                          m_columns.back().right() - m_columns.front().left(), kPinyinHeight);
        p.drawText(line.adjusted(-40, 0, 40, 0), Qt::AlignCenter,
                   QString::fromStdString(m_pinyin.front()));
    }
    QFont font(m_face);
    font.setPixelSize(m_characterPixels);
    p.setFont(font);
    for (int i = 0; i < characters.size() && i < static_cast<int>(m_columns.size()); ++i) {
        const char32_t code = characters[i];
        const QString character = QString::fromUcs4(&code, 1);
        // Every occurrence of the clicked character in the word is drawn in the clicked ink.
        p.setPen(character == m_highlight ? kClickedInk : kInk);
        p.drawText(m_columns[static_cast<std::size_t>(i)], Qt::AlignCenter, character);
    }
}

void WordCard::mousePressEvent(QMouseEvent* event) {
    // The press is accepted whatever the button, so it does not reach the widget beneath; only the
    // left button reads again.
    if (event->button() == Qt::LeftButton) {
        ReadAgain();
    }
    event->accept();
}

bool WordCard::eventFilter(QObject* watched, QEvent* event) {
    // Any other press goes to what was pressed; the card goes first.
    if ((event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonDblClick) &&
        watched->isWidgetType() && watched != this) {
        Dismiss();
    }
    return false;
}

} // namespace kivola
