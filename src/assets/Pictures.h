#pragma once
// The painters of the program's pictures, one per design; Assets.cpp names and caches them.

#include "assets/Assets.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

namespace kivola::art {

QImage SplashPicture();    // 400x300
QImage TilePicture();      // 30x30, seamless
QImage CanvasPicture();    // 800x600: the meadow scene with the objects of the main buttons
QImage CanvasBackground(); // 800x600: the same meadow without the main buttons' objects

// Where a main button lies on the canvas; an empty rect for an unknown button.
QRect MainButtonRect(const QString& button);
// A main button's picture: state normal|hover|pressed|disabled, or the pinyin switch's
// "hover_shown" / "hover_hidden". A null image for an unknown combination.
QImage MainButtonPicture(const QString& button, const QString& state);

QImage PanelPicture(bool lessonPanel);    // 112x600
QImage BallPicture(const QString& state); // 60x60
// The function balls' glossy ball at size x size (normal|hover|pressed|disabled).
QImage GlossyBall(int size, const QString& state);
QImage LessonPicture(int lesson, const QString& state); // 90x40

QImage AboutBackground();                        // 270x310
QImage AboutShape();                             // 270x310, black inside, pure white outside
QImage AboutButtonPicture(const QString& state); // 105x144
QImage ExitBackground();                         // 400x300
QImage ExitButtonPicture(bool yes, bool hover);  // 60x60

QImage ColourBackground();                  // 300x226
QImage FontBackground();                    // 539x369
QImage SpeechBackground();                  // 359x500
QImage SliderGroove();                      // 8x13, repeats across
QImage SliderHandle(const QString& state);  // 13x13, the balls' colours
QImage NameBackground();                    // 411x200
QImage NameOkPicture(const QString& state); // 184x46, normal|hover|pressed
QImage EditorBackground();                  // 359x500
QImage TipIcons();                          // 128x384: 43 icons of 32x32, four a row

// The word card's face filling card: a cream paper card pinned at its top corners, a round
// white plate for a picture at plate (none when plate is empty) and a small loudspeaker at its
// lower right. Painted by the card itself, at its size.
void WordCardFace(QPainter& p, const QRectF& card, const QRectF& plate);
// The test by ear and today's review.
QImage LoudspeakerPicture(); // 84x84: the target box's face while the target is only heard
QImage TryAgainPicture();    // 320x150: wordless, after the time ran out
QImage NothingDuePicture();  // 320x220: wordless, nothing is due for review today
// The review button's calendar and cards, centred in area (canvas coordinates).
void ReviewObject(QPainter& p, const QRectF& area);

QImage IconPicture(int size);
QImage CursorPicture(CursorId id); // 32x32
QPoint CursorHotSpot(CursorId id);

} // namespace kivola::art
