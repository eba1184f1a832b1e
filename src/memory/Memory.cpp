#include "memory/Memory.h"

#include <algorithm>

namespace kivola::memory {

// A first version that knows nothing yet: every character is new. The scheduler replaces it.

const CharacterMemory* Memory::Find(std::string_view character) const {
    auto it = std::lower_bound(
        m_characters.begin(), m_characters.end(), character,
        [](const CharacterMemory& m, std::string_view c) { return m.character < c; });
    return it != m_characters.end() && it->character == character ? &*it : nullptr;
}

double Memory::Recall(std::string_view, std::int64_t) const {
    return 0;
}

MemoryState Memory::StateOf(std::string_view, std::int64_t) const {
    return MemoryState::New;
}

std::vector<std::string> Memory::Due(std::int64_t, std::size_t) const {
    return {};
}

Memory ReadMemory(const std::string&, std::int64_t) {
    return {};
}

int ChooseTarget(const Memory&, const std::vector<std::string>& board, std::int64_t, int previous,
                 std::mt19937& random) {
    std::vector<int> choices;
    for (int i = 0; i < static_cast<int>(board.size()); ++i)
        if (!board[static_cast<std::size_t>(i)].empty() && i != previous)
            choices.push_back(i);
    if (choices.empty())
        return previous >= 0 && previous < static_cast<int>(board.size()) &&
                       !board[static_cast<std::size_t>(previous)].empty()
                   ? previous
                   : -1;
    std::uniform_int_distribution<std::size_t> pick(0, choices.size() - 1);
    return choices[pick(random)];
}

std::vector<std::string> TodaysReview(const Memory& memory, std::int64_t now) {
    return memory.Due(now, 10);
}

} // namespace kivola::memory
