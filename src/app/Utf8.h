#pragma once
// UTF-8 text taken apart by character, for the words and the readings. No Qt.

#include <string>
#include <string_view>
#include <vector>

namespace kivola::utf8 {

// The characters of UTF-8 text, each as its own UTF-8 string; a byte that is not UTF-8
// stands alone.
std::vector<std::string> SplitCharacters(std::string_view text);

} // namespace kivola::utf8
