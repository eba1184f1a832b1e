#pragma once
// Draws the whole program larger on a large screen (see BoardScale). Runs once the
// application object exists and before any window is made: the toolkit's own display scale
// is multiplied by the board's factor, so that every window keeps its layout and its
// geometry in its own coordinates and the painted art is drawn for the larger pixels.

#include <string>

namespace kivola {

// Reads the parent's switch from the settings file that belongs to programDirectory and
// enlarges the program for the primary screen. Returns the factor applied (1 when nothing
// changed).
double EnlargeForScreen(const std::string& programDirectory);

} // namespace kivola
