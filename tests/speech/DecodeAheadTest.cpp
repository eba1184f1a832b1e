// Decoding ahead: the order syllables are decoded in, what is dropped, and the thread's end.
#include "speech/DecodeAhead.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using kivola::DecodeAhead;

namespace {

// A decoder that notes what it was given and holds on "hold" until let go.
struct Notes {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> decoded;
    bool holding = false;
    bool letGo = false;

    void Decode(const std::string& syllable) {
        std::unique_lock<std::mutex> lock(mutex);
        if (syllable == "hold") {
            holding = true;
            changed.notify_all();
            changed.wait(lock, [this] { return letGo; });
        }
        decoded.push_back(syllable);
    }
    void WaitHolding() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return holding; });
    }
    void LetGo() {
        std::lock_guard<std::mutex> lock(mutex);
        letGo = true;
        changed.notify_all();
    }
};

std::vector<std::string> Numbered(const std::string& stem, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i < to; ++i) {
        names.push_back(stem + std::to_string(i));
    }
    return names;
}

} // namespace

// While one syllable decodes, later lists go before earlier ones, a syllable asked for again
// moves up, empty names are skipped, and beyond the list's length the oldest are dropped.
TEST(DecodeAheadTest, NewestFirstAndNoMoreThanAreKept) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> lists;
        std::vector<std::string> decoded;
    };
    const std::vector<std::string> many = Numbered("s", 0, 40);
    std::vector<std::string> manyDecoded(many.begin(), many.begin() + DecodeAhead::kLongest);
    manyDecoded.insert(manyDecoded.begin(), "hold");
    const Case cases[] = {
        {"one list", {{"a", "b", "c"}}, {"hold", "a", "b", "c"}},
        {"a word's after the board's", {{"a", "b", "c"}, {"d", "b"}}, {"hold", "d", "b", "a", "c"}},
        {"empty names", {{"", "a", ""}}, {"hold", "a"}},
        {"a long list", {many}, manyDecoded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Notes notes;
        DecodeAhead ahead([&](const std::string& s) { notes.Decode(s); });
        ahead.Add({"hold"});
        notes.WaitHolding();
        for (const auto& list : c.lists) {
            ahead.Add(list);
        }
        EXPECT_FALSE(ahead.WaitUntilIdle(0));
        notes.LetGo();
        ASSERT_TRUE(ahead.WaitUntilIdle(10000));
        EXPECT_EQ(notes.decoded, c.decoded);
    }
}

// Finish lets the syllable under way end and ends the thread; a later list starts it again.
TEST(DecodeAheadTest, FinishEndsTheThreadAndAddStartsItAgain) {
    Notes notes;
    DecodeAhead ahead([&](const std::string& s) { notes.Decode(s); });
    EXPECT_TRUE(ahead.WaitUntilIdle(0));
    ahead.Add({"hold", "a", "b"});
    notes.WaitHolding();
    notes.LetGo();
    ahead.Finish();
    ASSERT_FALSE(notes.decoded.empty());
    EXPECT_EQ(notes.decoded.front(), "hold");
    const std::size_t before = notes.decoded.size();
    ahead.Add({"c"});
    ASSERT_TRUE(ahead.WaitUntilIdle(10000));
    ASSERT_EQ(notes.decoded.size(), before + 1);
    EXPECT_EQ(notes.decoded.back(), "c");
}
