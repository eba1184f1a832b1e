#pragma once
// How large the board is drawn on a screen: the 800x600 board is enlarged on a screen that
// holds it at least one and a half times over in both directions, to the largest step of a
// quarter that still fits. No toolkit here: the caller passes the screen's logical size (after
// the desktop's own display scale).

namespace kivola {

inline constexpr int kBoardWidth = 800;
inline constexpr int kBoardHeight = 600;

// The factor the whole program is drawn at on a logical screen of width x height pixels:
// 1 when enlarge is false (a parent's switch), when the screen holds the board less than 1.5
// times in either direction, or when the size is unknown (not positive); otherwise the largest
// multiple of 0.25 at which the board still fits.
double BoardScale(int width, int height, bool enlarge);

} // namespace kivola
