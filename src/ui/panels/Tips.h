#pragma once
// The hover tips of the main buttons, the time-limit box, the function buttons and the lesson
// buttons: their texts and pictures, the handlers that give them, and the tip sound.

#include <QString>

class QWidget;

namespace kivola {

class TipBox;
struct Services;

// Picture numbers of the tip icon list that the tips use.
inline constexpr int kTipIconLessons = 42;
inline constexpr int kTipIconTimeLimit = 40;

// Gives control the tip (text in the tip markup, picture number in the tip icon list)
// through box, replacing any it had. Shows nothing by itself.
void ShowTip(TipBox& box, QWidget* control, const QString& text, int iconIndex);

// Hover handlers: each gives its control the tip its tag (or, for the time-limit box, the box
// itself) calls for. A tag outside the table gives no tip.
void OnMainButtonHover(TipBox& box, QWidget* button);     // tags 991..997
void OnTimeLimitHover(TipBox& box, QWidget* comboBox);    // 测试计时组合框
void OnFunctionButtonHover(TipBox& box, QWidget* button); // tags 1..6
void OnLessonButtonHover(TipBox& box, QWidget* button);   // tags 1..10

// Start-up: gives box the tip icon list ("tip_icons") and plays the tip sound through
// services as each tip comes up, stopping whatever sound is playing. Call once.
void SetUpTips(TipBox& box, const Services& services);

// Finds the controls under root (root included) that have tips, by objectName (按钮帮助 …
// 按钮最小化, 测试计时组合框, 功能按钮, 按钮课程) and tag, and makes their pointer movements
// run the hover handlers and the box. Controls made after the call are not covered; calling
// it again for the same root does no harm.
void InstallTips(TipBox& box, QWidget* root);

} // namespace kivola
