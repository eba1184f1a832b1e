#pragma once
// The program's art, compiled in: pictures by name, the ten cursors and the program's icon.

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace kivola {

// The program's ten 32x32 cursors.
enum class CursorId { Arrow, Character, Card, Help, Leave, About, Button, Hand, Edit, Crayon };

QCursor AppCursor(CursorId id);

// A picture at its design size, by name. An unknown name gives a null pixmap.
// Names:
//   "splash" 400x300; "tile" 30x30; "canvas" 800x600;
//   "panel_function", "panel_lesson" 112x600;
//   "ball_normal", "ball_hover", "ball_pressed", "ball_disabled" 60x60;
//   "lesson_<k>_<state>" 90x40, k 1..10, state normal|hover|pressed|disabled;
//   main buttons "<b>_<state>", state normal|hover|pressed|disabled:
//     help 136x96, about 136x96, test 80x112, pinyin 128x56, relearn 136x104, leave 96x112,
//     minimise 16x16 (normal|hover|pressed only);
//   "pinyin_hover_shown", "pinyin_hover_hidden" 128x56 (hover pictures of the pinyin switch);
//   today's review button "review_<state>" 104x104 (its calendar is not in "canvas");
//   the test by ear: "loudspeaker" 84x84 (the target box's face), "try_again" 320x150;
//   "review_none" 320x220: nothing is due for review today;
//   "about_background", "about_shape" 270x310; "about_button_<normal|hover|pressed>" 105x144;
//   "exit_background" 400x300; "exit_yes_<normal|hover>", "exit_no_<normal|hover>" 60x60;
//   the settings windows' faces, captions and titles painted in:
//     "colour_background" 300x226 (the captions 黑板颜色, 文字颜色, 拼音颜色 above the pickers
//       at y 40, 90, 140; a blackboard with crayons at x >= 140),
//     "font_background" 539x369 (title 字体选择), "speech_background" 359x500 (语音设置 in a
//       speech balloon at the top);
//   the speech sliders' pieces: "slider_groove" 8x13 (repeats across),
//     "slider_handle_<normal|hover|pressed|disabled>" 13x13;
//   the child's-name window: "name_background" 411x200 (the name box's place, 130,82 150x35,
//     is RGB 78,100,87), "name_ok_<normal|hover|pressed>" 184x46 (lies at 112,132);
//   the lesson editor: "editor_background" 359x500 (title 修改练习, faint rules between rows);
//   "tip_icons" 128x384: the hover tips' 43 icons of 32x32 with transparency, icon i at
//     x = 32 * (i % 4), y = 32 * (i / 4).
QPixmap AssetPixmap(const QString& name);

// Every name AssetPixmap knows, in catalogue order (for tools and checks over all pictures).
QStringList AssetNames();

// The program's icon (tray, window): 16x16 and 32x32.
QIcon AppIcon();

// Resource paths of the embedded sounds.
inline const char* const kSoundFunctionClick = ":/sounds/function_click.wav";
inline const char* const kSoundLessonClick = ":/sounds/lesson_click.wav";
inline const char* const kSoundRightPick = ":/sounds/right_pick.wav";
inline const char* const kSoundWrongPick = ":/sounds/wrong_pick.wav";
inline const char* const kSoundTip = ":/sounds/tip.wav";

} // namespace kivola
