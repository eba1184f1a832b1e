#pragma once
// The installed fonts a parent may choose as the display font: those with a Chinese name.
// Names are UTF-8 as fontconfig gives them; no Qt here.

#include <string>
#include <string_view>
#include <vector>

namespace kivola {

// Every family name of every installed font, in every language the font names itself in,
// in fontconfig's order; a name that repeats the one just before it is dropped.
std::vector<std::string> InstalledFamilyNames();

// text with its full-width forms (U+FF01..U+FF5E, and U+3000) turned into their ASCII
// counterparts; everything else, invalid bytes included, is kept as it is.
std::string ToHalfWidth(std::string_view utf8);

// Whether name counts as a Chinese font name: after ToHalfWidth its first character is a
// double-byte GBK character, and the whole name can be written in GBK (the settings file
// stores it so). Latin names, digits and the vertical variants ("@宋体") do not count.
bool IsChineseFontName(std::string_view utf8Name);

// The names of enumerated that count as Chinese, unconverted, in their order, each once.
std::vector<std::string> ChineseFontNames(const std::vector<std::string>& enumerated);

// ChineseFontNames(InstalledFamilyNames()).
std::vector<std::string> InstalledChineseFontNames();

} // namespace kivola
