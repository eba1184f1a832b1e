/*
 * Builds and drives the blackboard's thirty cells. The constructor makes one template cell for
 * each group (character tag 1, pinyin 1001, card 2001), and BuildCells copies each template nine
 * times into a five-column grid. Every later step finds its cells by tag through Cell, so until
 * BuildCells has run, ShowLesson, SetLook and the colour setters reach only the templates. Clicks
 * on character and card cells become the CharacterClicked and CardClicked signals. ShowLesson
 * fills the cells from CurrentLesson, and the look and colour methods repaint whole groups by tag
 * offset.
 */
#include "ui/main/Blackboard.h"

#include "app/GbkQt.h"
#include "app/Globals.h"
#include "assets/Assets.h"
#include "lessons/LessonText.h"
#include "ui/main/ClickLabel.h"
#include "ui/main/KeyFilter.h"
#include "ui/main/LabelStyle.h"
#include "ui/main/Tags.h"
#include "ui/strokes/StrokeAnimator.h"

#include <QApplication>

namespace kivola {

Blackboard::Blackboard(QWidget* parent) : Canvas(parent) {
    setObjectName(QStringLiteral("黑板"));
    setGeometry(30, 122, 740, 350);
    setFocusPolicy(Qt::ClickFocus);
    // While a panel is out the blackboard is disabled and passes the pointer's movements on
    // to the base canvas; that needs them delivered to it and to its cells.
    setMouseTracking(true);
    DiscardKeys(this);

    // The card template shares the character template's 120x120 place, and the pinyin template
    // sits in the 30 pixels above it.
    学习文字 = MakeCell(QStringLiteral("学习文字"), QRect(25, 45, 120, 120), 1);
    学习文字->setFont(PixelFont(kKaiFace, 96));
    学习拼音 = MakeCell(QStringLiteral("学习拼音"), QRect(25, 15, 120, 30), 1001);
    学习拼音->setFont(PixelFont(kSongFace, 29));
    学习测试 = MakeCell(QStringLiteral("学习测试"), QRect(25, 45, 120, 120), 2001);
    学习测试->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The card template starts hidden, so the board opens with the character showing.
    学习测试->hide();
    m_strokes = new StrokeAnimator(this);
}

// Only templates come from here, so they are the only cells that get a position, a tag and a click
// connection in one step.
ClickLabel* Blackboard::MakeCell(const QString& name, const QRect& place, int tag) {
    auto* cell = new ClickLabel(this);
    cell->setObjectName(name);
    cell->setGeometry(place);
    cell->setAlignment(Qt::AlignCenter);
    cell->setAutoFillBackground(true);
    cell->setMouseTracking(true);
    SetTag(cell, tag);
    ConnectCell(cell);
    return cell;
}

// Copies take the model's look and size but not its position, tag or connection, so the caller has
// to set all three.
ClickLabel* Blackboard::CopyCell(const ClickLabel* model) {
    auto* copy = new ClickLabel(this);
    copy->setObjectName(model->objectName());
    copy->resize(model->size());
    copy->setFont(model->font());
    copy->setPalette(model->palette());
    copy->setAutoFillBackground(model->autoFillBackground());
    copy->setAlignment(model->alignment());
    copy->setCursor(model->cursor());
    copy->setMouseTracking(model->hasMouseTracking());
    return copy;
}

// Tags are read at the click, so a cell connected before its tag is set reports the right one.
void Blackboard::ConnectCell(ClickLabel* cell) {
    connect(cell, &ClickLabel::clicked, this, [this, cell] {
        const int tag = TagOf(cell);
        // Pinyin cells are never connected, and their tags 1001..1010 would match neither branch
        // anyway.
        if (tag >= 1 && tag <= 10) {
            emit CharacterClicked(cell);
        } else if (tag >= 2001 && tag <= 2010) {
            emit CardClicked(tag);
        }
    });
}

void Blackboard::SetCursors() {
    setCursor(AppCursor(CursorId::Arrow));
    学习文字->setCursor(AppCursor(CursorId::Character));
    学习测试->setCursor(AppCursor(CursorId::Card));
}

void Blackboard::BuildCells() {
    学习文字->clear();
    学习拼音->clear();
    学习测试->clear();
    for (int i = 2; i <= 10; ++i) {
        // Worked example: i=7 gives column 1 and row 1, so the cell lands at (25+140, 45+170) =
        // (165, 215); cells 1..5 form the top row and 6..10 the bottom one.
        const int column = (i - 1) % 5;
        const int row = (i - 1) / 5;
        ClickLabel* character = CopyCell(学习文字);
        character->move(学习文字->x() + 140 * column, 学习文字->y() + 170 * row);
        SetTag(character, i);
        ConnectCell(character);

        ClickLabel* pinyin = CopyCell(学习拼音);
        // Each pinyin copy sits directly above its character, one pinyin height (30) higher.
        pinyin->move(character->x(), character->y() - pinyin->height());
        SetTag(pinyin, 1000 + i);

        ClickLabel* card = CopyCell(学习测试);
        card->move(character->pos());
        SetTag(card, 2000 + i);
        ConnectCell(card);

        character->setCursor(AppCursor(CursorId::Character));
        card->setCursor(AppCursor(CursorId::Card));
        // New copies start empty with their cards hidden, so the board stays in the learning look
        // until SetLook changes it.
        character->clear();
        pinyin->clear();
        card->clear();
        character->show();
        pinyin->show();
        card->hide();
    }
    // Each card lies above its character.
    for (int i = 1; i <= 10; ++i) {
        if (ClickLabel* card = Cell(2000 + i)) {
            card->raise();
        }
    }
}

ClickLabel* Blackboard::Cell(int tag) const {
    return FindByTag<ClickLabel>(const_cast<Blackboard*>(this), tag);
}

void Blackboard::ShowLesson() {
    m_strokes->StopAll();
    QCoreApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<std::string> pinyin = LessonPinyinList(CurrentLesson);
    const QColor board = BlackboardColour();
    for (int i = 1; i <= 10; ++i) {
        ClickLabel* character = Cell(i);
        ClickLabel* syllable = Cell(1000 + i);
        if (character != nullptr) {
            SetLabelColours(character, m_characterColour, &board);
            // Resetting the character colour here also removes any red answer mark.
            character->setText(ToQ(LessonCharacter(CurrentLesson, i)));
        }
        if (syllable != nullptr) {
            QPalette palette = syllable->palette();
            palette.setColor(QPalette::Window, board);
            syllable->setPalette(palette);
            const std::size_t index = static_cast<std::size_t>(i - 1);
            // A pinyin list shorter than ten leaves the remaining syllables empty; for example,
            // eight entries leave cells 1009 and 1010 blank.
            syllable->setText(index < pinyin.size() ? ToQ(pinyin[index]) : QString());
        }
    }
    QApplication::restoreOverrideCursor();
    emit LessonShown();
}

void Blackboard::SetCellGroup(int tagOffset, const QColor& text, const QColor& background,
                              bool visible) {
    for (int i = 1; i <= 10; ++i) {
        ClickLabel* cell = Cell(tagOffset + i);
        if (cell == nullptr) {
            continue;
        }
        SetLabelColours(cell, text, &background);
        cell->setVisible(visible);
    }
}

void Blackboard::SetLook(bool test) {
    m_strokes->StopAll();
    const QColor board = BlackboardColour();
    SetCellGroup(0, m_characterColour, board, true);
    SetCellGroup(1000, m_pinyinColour, board, !test);
    // In the test look the cards take the character colour for both text and background, so each
    // card is a solid block over its character.
    SetCellGroup(2000, m_characterColour, m_characterColour, test);
}

void Blackboard::ClearAnswerMark() {
    for (int i = 1; i <= 10; ++i) {
        ClickLabel* cell = Cell(i);
        // The loop stops at the first cell whose text is not in the character colour, so any
        // further marked cells keep their colour.
        if (cell != nullptr && cell->palette().color(QPalette::WindowText) != m_characterColour) {
            QPalette palette = cell->palette();
            palette.setColor(QPalette::WindowText, m_characterColour);
            cell->setPalette(palette);
            return;
        }
    }
}

void Blackboard::MarkAnswer(ClickLabel* cell) {
    QPalette palette = cell->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    cell->setPalette(palette);
}

void Blackboard::SetColours(const QColor& board, const QColor& characters, const QColor& pinyin) {
    SetBackgroundColour(board);
    m_characterColour = characters;
    m_pinyinColour = pinyin;
    // Ends in the learning look, so the pinyin shows and the cards hide even during a test.
    SetLook(false);
}

void Blackboard::SetCharacterColour(const QColor& characters) {
    m_characterColour = characters;
    // The cards keep their old colour until the next SetLook.
    SetCellGroup(0, characters, BlackboardColour(), true);
}

void Blackboard::SetPinyinColour(const QColor& pinyin) {
    m_pinyinColour = pinyin;
    SetCellGroup(1000, pinyin, BlackboardColour(), true);
}

void Blackboard::SetCharacterFace(const QString& family, Qt::Alignment vertical) {
    // Only character cells 1..10 change; the pinyin cells and the cards keep their faces.
    for (int i = 1; i <= 10; ++i) {
        if (ClickLabel* cell = Cell(i)) {
            SetDisplayFace(cell, family, vertical);
        }
    }
}

} // namespace kivola
