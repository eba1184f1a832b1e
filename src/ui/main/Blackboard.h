#pragma once
// The blackboard 黑板: the thirty cells on which a lesson is shown (characters 1..10, pinyin
// 1001..1010, cards 2001..2010, found by tag), the three display colours and the face of the
// characters. It reports clicks on characters and cards; what they do is decided elsewhere.

#include "ui/main/Canvas.h"

#include <QColor>

namespace kivola {

class ClickLabel;
class StrokeAnimator;

class Blackboard final : public Canvas {
    Q_OBJECT
public:
    // Makes the blackboard with its three templates (cell 1 of each group), captions empty.
    explicit Blackboard(QWidget* parent);

    // Makes character cells 2..10, pinyin cells 1002..1010 and cards 2002..2010 from the
    // templates.
    void BuildCells();
    // Writes CurrentLesson into the character and pinyin cells.
    void ShowLesson();
    // Colours and visibility of the ten cells with tags offset+1..offset+10
    // (offset 0 characters, 1000 pinyin, 2000 cards).
    void SetCellGroup(int tagOffset, const QColor& text, const QColor& background, bool visible);
    // The cell with this tag (1..10, 1001..1010, 2001..2010), or null.
    ClickLabel* Cell(int tag) const;

    // The learning look (characters and pinyin shown, cards hidden) or the test's look
    // (pinyin hidden, every character covered by its card).
    void SetLook(bool test);
    // The first character cell, in tag order, not in the character colour (the red answer of
    // a won test) goes back to the character colour; at most one cell changes.
    void ClearAnswerMark();
    // Marks cell as the found answer: red text.
    static void MarkAnswer(ClickLabel* cell);

    // The three display colours: the blackboard's background, the character colour and the
    // pinyin colour.
    QColor BlackboardColour() const { return BackgroundColour(); }
    QColor CharacterColour() const { return m_characterColour; }
    QColor PinyinColour() const { return m_pinyinColour; }
    // Sets all three and shows them in the learning look's colours.
    void SetColours(const QColor& board, const QColor& characters, const QColor& pinyin);
    // A new character or pinyin colour on the current background; the cells of the group
    // become visible.
    void SetCharacterColour(const QColor& characters);
    void SetPinyinColour(const QColor& pinyin);

    // Gives the character cells the display face and its vertical alignment.
    void SetCharacterFace(const QString& family, Qt::Alignment vertical);
    // The arrow over the board, the character and card cursors over the templates.
    void SetCursors();
    // Clicked characters writing themselves; a new lesson or the test's look ends them all.
    StrokeAnimator& Strokes() const { return *m_strokes; }

signals:
    void CharacterClicked(ClickLabel* cell);
    // ShowLesson put a lesson's characters and pinyin in the cells.
    void LessonShown();
    // A card was clicked; tag is its tag (2001..2010).
    void CardClicked(int tag);

private:
    ClickLabel* MakeCell(const QString& name, const QRect& place, int tag);
    ClickLabel* CopyCell(const ClickLabel* model);
    void ConnectCell(ClickLabel* cell);

    ClickLabel* 学习文字 = nullptr;
    ClickLabel* 学习拼音 = nullptr;
    ClickLabel* 学习测试 = nullptr;
    QColor m_characterColour;
    QColor m_pinyinColour;
    StrokeAnimator* m_strokes = nullptr;
};

} // namespace kivola
