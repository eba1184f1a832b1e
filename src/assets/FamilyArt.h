#pragma once
// The family's pictures: the children's animals, the parent's lock, the rest after the day's
// time and the rest for the eyes.

#include <QImage>
#include <QSize>
#include <QString>

namespace kivola::art {

// The number of animals a child may pick; animal i in 0..kAnimalPictures-1 (bear, rabbit,
// cat, panda, chick, monkey: the order of family/Family.h's Animal).
inline constexpr int kAnimalPictures = 6;
// An animal's face on a round badge, size x size; hover gives it a glow.
QImage AnimalPicture(int animal, int size, bool hover = false);

// The lock's window, 460x440: the meadow, the title 家长锁 and a bear holding a padlock on
// the left; the window lays its question, answer box and number pad on the paper card at
// LockCardRect().
QImage LockPicture();
QRectF LockCardRect();
// A round key of the number pad or a wooden button (its caption painted on), at size (the
// number pad's keys are 64x46).
QImage PadKeyPicture(QSize size, const QString& caption, bool hover, bool pressed, bool enabled);

// A bear asleep under the moon and the stars, any size (designed at 800x600).
QImage RestPicture(QSize size);
// A bear looking far over the hills to the mountains, any size (designed at 800x600).
QImage EyeRestPicture(QSize size);

} // namespace kivola::art
