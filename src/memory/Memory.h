#pragma once
// What the child can read: a memory state for every character the child has met, computed
// from the learning record with FSRS-6, and the judgements both programs make from it (the
// state a parent sees, the next target of a round by ear, the characters due today). No Qt.
// Texts are UTF-8; times are milliseconds since 1970 (UTC).

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kivola::memory {

// 新字: heard, never reviewed. 在学: reviewed, not yet known. 要复习: recall now below 0.9.
// 认识了: recall now at least 0.9 after two or more reviews.
enum class MemoryState { New, Learning, Review, Known };

struct CharacterMemory {
    std::string character;
    double difficulty = 0;       // FSRS difficulty, 1..10; 0 before the first review
    double stability = 0;        // days; 0 before the first review
    std::int64_t lastReview = 0; // 0: never reviewed
    int reviews = 0;             // reviews that counted (by-ear rounds)
};

class Memory {
public:
    // Every character met, in the order of the characters' bytes.
    const std::vector<CharacterMemory>& Characters() const { return m_characters; }
    // The character's memory, or null when the child never met it.
    const CharacterMemory* Find(std::string_view character) const;

    // The predicted chance (0..1) that the child reads the character at now; 0 when it was
    // never reviewed.
    double Recall(std::string_view character, std::int64_t now) const;
    MemoryState StateOf(std::string_view character, std::int64_t now) const;

    // Reviewed characters whose recall at now is below the desired retention, lowest recall
    // first, at most `most` of them.
    std::vector<std::string> Due(std::int64_t now, std::size_t most) const;

    std::vector<CharacterMemory> m_characters; // sorted by character
};

// Reads the record at recordPath read-only and computes every character's memory at now. A
// missing or unreadable record gives an empty memory.
Memory ReadMemory(const std::string& recordPath, std::int64_t now);

// The target of the next round by ear among the board's characters (empty entries are cells
// without a character and are never chosen): drawn at random, weighted towards the lowest
// recall (new and due characters first), never the entry `previous` (an index, -1: none) when
// another can be chosen. Returns an index into board, or -1 when it has no character.
int ChooseTarget(const Memory& memory, const std::vector<std::string>& board, std::int64_t now,
                 int previous, std::mt19937& random);

// 今日复习: up to ten characters due at now, lowest recall first.
std::vector<std::string> TodaysReview(const Memory& memory, std::int64_t now);

} // namespace kivola::memory
