#pragma once
// What a notice page may cost before the view lays it out. The notice page comes over plain
// HTTP from a server the program does not control; the HTML view lays out on the window's
// thread, and some structures cost it far more than their size (each level of nested tables
// about doubles the time, a wide colspan costs like that many cells). A page beyond these
// bounds is not shown at all; one within them lays out in a few tens of milliseconds.

#include <QImage>
#include <QString>
#include <QStringView>

#include <atomic>
#include <cstdint>
#include <string>

namespace kivola {

struct PageBounds {
    int characters = 64 * 1024; // characters of the decoded page, markup included
    int elements = 2000;        // start tags
    int tableDepth = 4;         // tables inside tables
    // Table cells, each counted by its column span, and doubled for each table it lies in
    // beyond the outermost.
    int cellWeight = 256;
};

// Why a page was refused: empty when it is within the bounds.
QString PageRefusal(QStringView html, const PageBounds& bounds = PageBounds());

struct PictureBounds {
    std::int64_t pixels = 2048 * 2048;          // of one picture
    std::int64_t totalBytes = 64 * 1024 * 1024; // of all the page's pictures, decoded
};

// What the pictures of one page have taken so far; shared by the threads that decode them.
struct PictureBudget {
    explicit PictureBudget(PictureBounds b = PictureBounds()) : bounds(b) {}
    const PictureBounds bounds;
    std::atomic<std::int64_t> usedBytes{0};
};

// Decodes a picture file if its size, read from its header first, is within one picture's
// bound and what it takes still fits the page's budget (then taken from it); otherwise, or
// when the bytes are no picture, a null image. The picture comes in the format the screen
// draws (32 bits a pixel). Safe on any thread.
QImage DecodeBoundedPicture(const std::string& bytes, PictureBudget& budget);

} // namespace kivola
