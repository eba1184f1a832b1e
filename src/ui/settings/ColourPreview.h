#pragma once
// What the colour window may do to the board while a parent tries colours: read the colours
// on the screen and preview new ones. Nothing here touches the settings file.

#include <QColor>

namespace kivola {

class ColourPreview {
public:
    virtual ~ColourPreview() = default;
    // The background of the blackboard, the text colour of character cell 1 and of pinyin
    // cell 1.
    virtual QColor BlackboardColour() const = 0;
    virtual QColor CharacterColour() const = 0;
    virtual QColor PinyinColour() const = 0;
    // The blackboard, the board frame, the clock label and the lesson label take colour as
    // their background.
    virtual void PreviewBlackboard(const QColor& colour) = 0;
    // The clock label's text and the character cells (on the blackboard's current
    // background, visible) take colour.
    virtual void PreviewCharacters(const QColor& colour) = 0;
    // The lesson label's text and the pinyin cells (on the blackboard's current background,
    // visible) take colour.
    virtual void PreviewPinyin(const QColor& colour) = 0;
};

} // namespace kivola
