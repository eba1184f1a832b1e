#pragma once
// The parents' centre's pictures: its icon, the meadow over its pages, and its wooden
// plaques (the tabs and the action buttons).

#include <QImage>
#include <QSize>
#include <QString>

namespace kivola::art {

// A grown-up bear with its cub and a heart: the parents' centre's icon, size x size.
QImage ParentsIconPicture(int size);

// The strip over the pages: the meadow, clouds, the title 家长中心 at the left, and the two
// bears looking at a book at the right. Any width; the design height is 96.
QImage ParentsHeaderPicture(QSize size);

// A wooden plaque with its caption in brush letters. current: the page shown (a lighter wood
// with a green ribbon); hover and pressed lighten or darken it; enabled false fades it.
QImage PlaquePicture(QSize size, const QString& caption, bool current, bool hover, bool pressed,
                     bool enabled);

} // namespace kivola::art
