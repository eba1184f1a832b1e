// Decoding ahead: the order syllables are decoded in, what is dropped, and how the engine's
// thread fits the decoding between the texts it speaks.
#include "speech/DecodeAhead.h"
#include "speech/AudioOutput.h"
#include "speech/PlaybackQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using kivola::DecodeAhead;
using kivola::PlaybackQueue;

namespace {

std::vector<std::string> Numbered(const std::string& stem, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i < to; ++i) {
        names.push_back(stem + std::to_string(i));
    }
    return names;
}

class NoOutput : public kivola::AudioOutput {
public:
    void Write(const std::int16_t*, std::size_t, int) override {}
    void Discard() override {}
};

// What the thread did, in order: "decode x" or "task n".
struct Log {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> lines;
    void Note(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
        changed.notify_all();
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return lines.size() >= count; });
    }
};

} // namespace

// Later lists go before earlier ones, a syllable asked for again moves up, empty names are
// skipped, and beyond the list's length the oldest are dropped.
TEST(DecodeAheadTest, NewestFirstAndNoMoreThanAreKept) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> lists;
        std::vector<std::string> decoded;
    };
    const std::vector<std::string> many = Numbered("s", 0, 40);
    const Case cases[] = {
        {"one list", {{"a", "b", "c"}}, {"a", "b", "c"}},
        {"a word's after the board's", {{"a", "b", "c"}, {"d", "b"}}, {"d", "b", "a", "c"}},
        {"empty names", {{"", "a", ""}}, {"a"}},
        {"nothing", {{}, {""}}, {}},
        {"a long list",
         {many},
         std::vector<std::string>(many.begin(), many.begin() + DecodeAhead::kLongest)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> decoded;
        DecodeAhead ahead([&](const std::string& s) { decoded.push_back(s); });
        bool waiting = false;
        for (const auto& list : c.lists) {
            waiting = ahead.Add(list);
        }
        EXPECT_EQ(waiting, !c.decoded.empty());
        EXPECT_EQ(ahead.WaitUntilIdle(0), c.decoded.empty());
        while (ahead.Step()) {
        }
        EXPECT_EQ(decoded, c.decoded);
        EXPECT_TRUE(ahead.WaitUntilIdle(0));
        EXPECT_FALSE(ahead.Step());
    }
}

// The engine's thread decodes ahead only while no text waits: a text pushed during one
// syllable's decoding is spoken before the next syllable; a Nudge during the last syllable is
// not lost; Clear drops the rest.
TEST(DecodeAheadTest, TextsGoBeforeTheDecodingAhead) {
    NoOutput output;
    PlaybackQueue queue(output);
    Log log;
    std::mutex gate;
    std::unique_lock<std::mutex> held(gate);
    DecodeAhead ahead([&](const std::string& s) {
        log.Note("decode " + s);
        if (s == "a") {
            std::lock_guard<std::mutex> wait(gate); // until the test lets go
        }
    });
    queue.Start({}, [&] { return ahead.Step(); });
    ahead.Add({"a", "b", "c"});
    queue.Nudge();
    ASSERT_TRUE(log.WaitFor(1));
    queue.Push([&](std::uint64_t) { log.Note("task 1"); });
    held.unlock();
    ASSERT_TRUE(log.WaitFor(4));
    EXPECT_TRUE(ahead.WaitUntilIdle(10000));
    EXPECT_TRUE(queue.WaitUntilIdle(10000));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"decode a", "task 1", "decode b", "decode c"}));

    // Added after the list ran dry: decoded once nudged.
    ahead.Add({"d"});
    queue.Nudge();
    ASSERT_TRUE(log.WaitFor(5));
    EXPECT_EQ(log.lines.back(), "decode d");

    ahead.Add({"e", "f"});
    ahead.Clear();
    queue.Nudge();
    EXPECT_TRUE(ahead.WaitUntilIdle(10000));
    queue.Finish();
    EXPECT_EQ(log.lines.size(), 5u);
}
