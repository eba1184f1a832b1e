#pragma once
// The faces, fonts and colours the board's labels are drawn with, in one place for the main
// window, the blackboard and the test's target box.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;

namespace kivola {

// The face names the program asks for; InstallFontSubstitutes maps them to installed fonts.
inline const QString kKaiFace = QStringLiteral("楷体_GB2312");
inline const QString kSongFace = QStringLiteral("宋体");

// Maps "楷体_GB2312" and "宋体" to installed CJK fonts. Runs once; later calls do nothing.
void InstallFontSubstitutes();

// A font of face, pixels high, normal weight.
QFont PixelFont(const QString& face, int pixels);

// Text and background colours of a label; the background is painted only where one is given.
void SetLabelColours(QLabel* label, const QColor& text, const QColor* background = nullptr);

// A colour number of the settings file (red in the low byte) as a colour.
QColor ColourFromNumber(int number);
// The colour number of a colour.
int NumberFromColour(const QColor& colour);

// Gives label the display face family and the vertical alignment, keeping its size and its
// horizontal alignment.
void SetDisplayFace(QLabel* label, const QString& family, Qt::Alignment vertical);

} // namespace kivola
