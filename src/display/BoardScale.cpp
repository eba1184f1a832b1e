#include "display/BoardScale.h"

#include <algorithm>

namespace kivola {

double BoardScale(int width, int height, bool enlarge) {
    if (!enlarge || width <= 0 || height <= 0) {
        return 1.0;
    }
    // Whole quarters of the board that fit across and down: 800 / 4 and 600 / 4 pixels each.
    const int quarters = std::min(width / (kBoardWidth / 4), height / (kBoardHeight / 4));
    constexpr int kLeastEnlargedQuarters = 6; // one and a half times
    if (quarters < kLeastEnlargedQuarters) {
        return 1.0;
    }
    return quarters / 4.0;
}

} // namespace kivola
