#pragma once
// The word card 词语卡片: after a clicked character's syllable, a card with a common word that
// holds the character comes over the board's top, above the blackboard, where it hides no
// cell: the word in large characters with its pinyin, the clicked character in a colour of
// its own, and the character's picture when it has one; the word is read aloud. A touch on
// the card reads it again; the next click anywhere else, or a few seconds, take it away.
// The words and pictures lie beside the program (词语.dat and the folder 图画); without them
// no card comes. A parent's switch (点字时显示词语) turns the card off.

#include "library/WordBook.h"

#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QSvgRenderer;

namespace kivola {

class SpeechEngine;

class WordCard final : public QWidget {
    Q_OBJECT
public:
    // Between the clicked character's syllable and the card with its word.
    static constexpr int kPauseMs = 250;
    // How long a syllable is taken to last when the voice does not say (espeak-ng's).
    static constexpr int kSyllableMs = 500;
    // How long the card stays after it was last read.
    static constexpr int kShownMs = 6000;
    // Where the card may lie on the 800x600 canvas: over the title, between the help and
    // about buttons, down to the top of the blackboard (y 122).
    static constexpr QRect kArea{140, 2, 520, 118};

    // A hidden card on canvas; speech (may be null) reads the words. The word book is looked
    // for in programFolder at the first click.
    WordCard(QWidget* canvas, SpeechEngine* speech, std::string programFolder);
    ~WordCard() override;

    // A character (GBK) was clicked in a cell at cell (canvas coordinates), its pinyin (GBK,
    // tone-marked) shown above it. The card of an earlier click goes; when the parent's switch
    // is on and the character has a word or a picture, its card comes once the character's
    // syllable has been heard, and a pause after it.
    void OfferFor(const std::string& character, const std::string& pinyin, const QRect& cell);
    // The card goes, or the one about to come does not.
    void Dismiss();
    // Reads the card's word again (a touch on the card does).
    void ReadAgain();

    // The family of the board's characters, for the word too.
    void SetFace(const QString& family);

    // What the card shows: the word (UTF-8), its pinyin per character (or one piece), and
    // whether a picture is drawn. For tests and for a look.
    const Word& ShownWord() const { return m_word; }
    const std::vector<std::string>& PinyinPieces() const { return m_pinyin; }
    bool HasPicture() const { return m_picture != nullptr; }
    bool Coming() const { return m_showTimer.isActive(); }
    // The pause after the syllable (tests shorten it).
    void SetPauseMs(int pauseMs) { m_pauseMs = pauseMs; }
    QTimer* ShowTimer() { return &m_showTimer; }
    QTimer* HideTimer() { return &m_hideTimer; }

signals:
    // The card came onto the board, or went.
    void Shown();
    void Hidden();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCard();
    void Read();
    const WordBook* Book();
    // The picture file's renderer, or null when it cannot be drawn.
    std::unique_ptr<QSvgRenderer> LoadPicture(const std::string& name) const;
    // The card's layout for its word: columns, the plate and the size.
    void Layout();

    SpeechEngine* m_speech;
    std::string m_programFolder;
    std::unique_ptr<WordBook> m_book;
    bool m_looked = false;
    QString m_face;

    Word m_word;
    std::vector<std::string> m_pinyin;
    QString m_highlight; // the clicked character
    std::unique_ptr<QSvgRenderer> m_picture;
    int m_cellCentre = 400;
    QRectF m_plate;
    std::vector<QRectF> m_columns;
    int m_characterPixels = 64;

    int m_pauseMs = kPauseMs;
    bool m_syllableHeard = false; // when the card comes: the syllable's recording has ended
    QTimer m_showTimer;
    QTimer m_hideTimer;
    bool m_watching = false;
};

} // namespace kivola
