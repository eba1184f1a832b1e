// The factor the board is drawn at, for the logical screens children meet.
#include "display/BoardScale.h"

#include <gtest/gtest.h>

namespace kivola {
namespace {

// One screen's logical width and height, the parent's enlarge switch, and the factor expected for
// them.
struct ScreenCase {
    const char* screen;
    int width;
    int height;
    bool enlarge;
    double scale;
};

TEST(BoardScaleTest, LargestQuarterStepOnScreensThatHoldTheBoardOneAndAHalfTimes) {
    // Expected factors are quarter steps. A zero or negative size, or the switch being off, gives
    // 1.0, and a screen one pixel short of a step in either direction drops to the step below.
    const ScreenCase cases[] = {
        {"1024x768 stays as it is", 1024, 768, true, 1.0},
        {"1280x800: wide enough, too low", 1280, 800, true, 1.0},
        {"1920x1080: 1.8 times down, 2.4 across", 1920, 1080, true, 1.75},
        {"2560x1440 at display scale 1.5 (1707x960 logical)", 1707, 960, true, 1.5},
        {"2048x1536 at display scale 2 (1024x768 logical)", 1024, 768, true, 1.0},
        {"exactly one and a half times", 1200, 900, true, 1.5},
        {"a pixel short of it across", 1199, 900, true, 1.0},
        {"a pixel short of it down", 1200, 899, true, 1.0},
        {"high and narrow: the width decides", 1300, 2000, true, 1.5},
        {"2560x1440 at scale 1", 2560, 1440, true, 2.25},
        {"3840x2160", 3840, 2160, true, 3.5},
        {"the parent's switch off on 1920x1080", 1920, 1080, false, 1.0},
        {"the parent's switch off on 3840x2160", 3840, 2160, false, 1.0},
        {"no screen size", 0, 0, true, 1.0},
        {"a broken size", -1920, 1080, true, 1.0},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.screen);
        const double scale = BoardScale(c.width, c.height, c.enlarge);
        // Exact comparison is sound because quarter steps such as 1.75 are exactly representable
        // as doubles.
        EXPECT_EQ(scale, c.scale);
        // The board always fits the screen it is drawn on.
        if (scale > 1.0) {
            EXPECT_LE(kBoardWidth * scale, c.width);
            EXPECT_LE(kBoardHeight * scale, c.height);
        }
    }
}

} // namespace
} // namespace kivola
