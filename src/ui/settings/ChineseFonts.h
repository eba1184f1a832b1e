#pragma once
// The installed fonts a parent may choose as the display font: those with a Chinese name,
// each under one name, and the program's own faces drawn through substitutes.
// Names are UTF-8 as fontconfig gives them; no Qt here.

#include <string>
#include <string_view>
#include <vector>

namespace kivola {

// One family name of a font, with the language fontconfig says it is in ("en", "zh-cn",
// "zh-tw"; empty where it says none).
struct FamilyName {
    std::string name;
    std::string language;
};
// One installed font's family names, in the order the font gives them.
using FontNames = std::vector<FamilyName>;

// Every installed font's family names, in fontconfig's order; a font whose names repeat
// those of the font just before it (another style of the same family) is dropped.
std::vector<FontNames> InstalledFonts();

// text with its full-width forms (U+FF01..U+FF5E, and U+3000) turned into their ASCII
// counterparts; everything else, invalid bytes included, is kept as it is.
std::string ToHalfWidth(std::string_view utf8);

// Whether name counts as a Chinese font name: after ToHalfWidth its first character is a
// double-byte GBK character, and the whole name can be written in GBK (the settings file
// stores it so). Latin names, digits and the vertical variants ("@宋体") do not count.
bool IsChineseFontName(std::string_view utf8Name);

// The name a font is listed under: its simplified-Chinese name (language zh-cn, zh-sg or
// zh-hans) that counts as Chinese, else its first other name that counts as Chinese, else
// empty (the font is not listed).
std::string ListedName(const FontNames& font);

// A face the program asks for by a name no font bears ("楷体_GB2312"), with the installed
// fonts that draw it instead, as Qt substitutes them.
struct SubstitutedFace {
    std::string name;
    std::vector<std::string> substitutes;
};

// What the font window lists: each font's ListedName, once, in the fonts' order; then each
// substituted face whose name counts as Chinese, is not listed yet, and that an installed
// font draws (a name of one of fonts is among its substitutes).
std::vector<std::string> ListedFontNames(const std::vector<FontNames>& fonts,
                                         const std::vector<SubstitutedFace>& faces = {});

// ListedFontNames(InstalledFonts()).
std::vector<std::string> InstalledChineseFontNames();

} // namespace kivola
