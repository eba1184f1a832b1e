/*
 * Implements the test's rules: the clock seed, the draw from 1 to 10, the lesson lookup and the
 * check byte for byte.
 */
#include "ui/main/TestRules.h"

#include "lessons/LessonText.h"

#include <chrono>

namespace kivola {
std::uint32_t ClockSeed() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // Folds the high 32 bits into the low ones, so that both halves of the tick count affect the
    // seed.
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

int TargetDraw::Next() {
    std::uniform_int_distribution<int> oneToTen(1, 10);
    return oneToTen(m_generator);
}

std::string TargetCharacter(std::string_view lesson, int r) {
    return LessonCharacter(lesson, r);
}

bool IsTargetFound(std::string_view caption, std::string_view target) {
    return caption == target;
}

} // namespace kivola
