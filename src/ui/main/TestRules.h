#pragma once
// The rules of the find-the-character test, without the toolkit: the time limits the child
// can choose, the draw of the target and the check of a turned card.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace kivola {

// One item of the time-limit box: its text (UTF-8) and the limit in seconds (0: none).
struct TimeLimit {
    const char* text;
    int seconds;
};

inline constexpr int kTimeLimitCount = 10;

// The items of the time-limit box in their order; the first is selected at start-up.
inline constexpr TimeLimit kTimeLimits[kTimeLimitCount] = {
    {"无时间限制", 0}, {"10秒钟", 10},  {"20秒钟", 20}, {"30秒钟", 30}, {"40秒钟", 40},
    {"1分钟", 60},     {"1分30秒", 90}, {"2分钟", 120}, {"3分钟", 180}, {"5分钟", 300},
};

// A seed taken from the clock.
std::uint32_t ClockSeed();

// The test's random numbers: target numbers 1..10 from a generator of its own. Start-up seeds
// it from the clock; tests seed it with a number of their own to make the draw repeatable.
class TargetDraw {
public:
    TargetDraw() : m_generator(ClockSeed()) {}
    explicit TargetDraw(std::uint32_t seed) : m_generator(seed) {}

    void Seed(std::uint32_t seed) { m_generator.seed(seed); }
    // The next target number, 1..10, both included.
    int Next();
    // The generator itself, for draws of other shapes (the target of a round by ear).
    std::mt19937& Generator() { return m_generator; }

private:
    std::mt19937 m_generator;
};

// The target of a test on lesson: its character number r (the bytes at 2r-1 and 2r).
std::string TargetCharacter(std::string_view lesson, int r);

// Whether the character under a turned card is the target: equal byte for byte.
bool IsTargetFound(std::string_view caption, std::string_view target);

} // namespace kivola
