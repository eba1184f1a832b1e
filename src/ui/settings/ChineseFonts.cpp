/*
 * Finds the names of installed fonts that can be offered as Chinese font choices. InstalledFonts
 * asks fontconfig for each font's family names and their language tags, and ListedName picks one
 * name per font, preferring a simplified Chinese tag. ListedFontNames gathers those names once
 * each and adds substituted faces with at least one installed substitute. IsChineseFontName is the
 * filter throughout: once full-width ASCII is folded, the name must begin with a two-byte GBK
 * character, and it must come back unchanged from a round trip through GBK.
 */
#include "ui/settings/ChineseFonts.h"

#include "app/Gbk.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace kivola {
namespace {

// Length of the UTF-8 sequence starting at byte i and its code point; an invalid or cut
// sequence counts as one byte and code point -1.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& codePoint) {
    // Reads bytes as unsigned, so the comparisons with 0x80 and the masks work even where char is
    // signed.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        // A continuation byte or a byte of 0xF8 or above in lead position is invalid.
        codePoint = static_cast<char32_t>(-1);
        return 1;
    }
    if (i + length > text.size()) {
        codePoint = static_cast<char32_t>(-1);
        return 1;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            codePoint = static_cast<char32_t>(-1);
            return 1;
        }
        // Each continuation byte adds six bits. Example: E4 B8 AD gives 0x4, then 0x138, then
        // 0x4E2D.
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    codePoint = value;
    return length;
}

// text with its Latin capitals in lower case.
std::string AsciiLower(std::string text) {
    for (char& c : text) {
        // Only A to Z change; every byte of a UTF-8 multibyte sequence is at or above 0x80 and
        // passes through unchanged.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

std::vector<FontNames> InstalledFonts() {
    std::vector<FontNames> fonts;
    FcPattern* pattern = FcPatternCreate();
    // Only family names and their language tags are requested, and the empty pattern matches every
    // font.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
    FcFontSet* set = (pattern != nullptr && objects != nullptr)
                         ? FcFontList(nullptr, pattern, objects)
                         : nullptr;
    if (set != nullptr) {
        for (int f = 0; f < set->nfont; ++f) {
            FontNames font;
            FcChar8* family = nullptr;
            // Families and family languages are paired by the index k, since one font may list
            // several names, for example an English one and a Chinese one.
            for (int k = 0;
                 FcPatternGetString(set->fonts[f], FC_FAMILY, k, &family) == FcResultMatch; ++k) {
                FcChar8* language = nullptr;
                const bool known =
                    FcPatternGetString(set->fonts[f], FC_FAMILYLANG, k, &language) == FcResultMatch;
                // A missing language becomes an empty tag, which ListedName treats as not
                // simplified.
                font.push_back({reinterpret_cast<const char*>(family),
                                known ? reinterpret_cast<const char*>(language) : ""});
            }
            // Drops a font whose names equal those of the font just before it, ignoring languages.
            // Only adjacent repeats are caught here; ListedFontNames removes the rest by name.
            const bool repeat = !fonts.empty() && fonts.back().size() == font.size() &&
                                std::equal(font.begin(), font.end(), fonts.back().begin(),
                                           [](const FamilyName& a, const FamilyName& b) {
                                               return a.name == b.name;
                                           });
            if (!font.empty() && !repeat) {
                fonts.push_back(std::move(font));
            }
        }
        // The set is destroyed after its names have been taken, and each fontconfig object that
        // was created is destroyed.
        FcFontSetDestroy(set);
    }
    if (objects != nullptr) {
        FcObjectSetDestroy(objects);
    }
    if (pattern != nullptr) {
        FcPatternDestroy(pattern);
    }
    return fonts;
}

std::string ToHalfWidth(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(utf8, i, codePoint);
        // Full-width forms U+FF01 to U+FF5E map to ASCII 0x21 to 0x7E by subtracting 0xFEE0; for
        // example, U+FF21 becomes A.
        if (codePoint >= 0xFF01 && codePoint <= 0xFF5E) {
            out.push_back(static_cast<char>(codePoint - 0xFEE0));
        } else if (codePoint == 0x3000) {
            out.push_back(' ');
        } else {
            // Everything else, including a lone invalid byte, is copied unchanged.
            out.append(utf8.substr(i, length));
        }
        i += length;
    }
    return out;
}

bool IsChineseFontName(std::string_view utf8Name) {
    if (utf8Name.empty()) {
        return false;
    }
    // Full-width Latin letters are folded first, so they do not count as a two-byte first
    // character.
    const std::string converted = gbk::FromUtf8(ToHalfWidth(utf8Name));
    // An empty conversion, or a first character whose GBK length is not 2, rejects the name.
    if (converted.empty() || gbk::CharLength(converted, 0) != 2) {
        return false;
    }
    // A name that GBK cannot write whole would be stored garbled.
    return gbk::ToUtf8(gbk::FromUtf8(utf8Name)) == utf8Name;
}

std::string ListedName(const FontNames& font) {
    const auto simplified = [](const std::string& language) {
        const std::string lower = AsciiLower(language);
        // Tags are compared in lower case, so zh-CN and zh-cn match.
        return lower == "zh-cn" || lower == "zh-sg" || lower == "zh-hans";
    };
    const FamilyName* other = nullptr;
    for (const FamilyName& name : font) {
        if (!IsChineseFontName(name.name)) {
            continue;
        }
        if (simplified(name.language)) {
            return name.name;
        }
        // Remembers the first Chinese name in any other language as the fallback.
        if (other == nullptr) {
            other = &name;
        }
    }
    // Gives an empty string when no name qualifies, and ListedFontNames skips empty names.
    return other != nullptr ? other->name : std::string();
}

std::vector<std::string> ListedFontNames(const std::vector<FontNames>& fonts,
                                         const std::vector<SubstitutedFace>& faces) {
    std::vector<std::string> listed;
    const auto isListed = [&listed](const std::string& name) {
        return std::find(listed.begin(), listed.end(), name) != listed.end();
    };
    for (const FontNames& font : fonts) {
        // Styles of one family may come apart in fontconfig's order: the name is shown once.
        std::string name = ListedName(font);
        if (!name.empty() && !isListed(name)) {
            listed.push_back(std::move(name));
        }
    }
    // Family names match whatever the case of their Latin letters (Qt keeps substitutes in
    // lower case).
    const auto installed = [&fonts](const std::string& family) {
        const std::string wanted = AsciiLower(family);
        for (const FontNames& font : fonts) {
            for (const FamilyName& name : font) {
                if (AsciiLower(name.name) == wanted) {
                    return true;
                }
            }
        }
        return false;
    };
    // A substituted face is added only when its own name is Chinese, it is not already listed, and
    // at least one substitute family is installed. Example: a face 宋体 with substitutes {simsun} is
    // added when SimSun is installed.
    for (const SubstitutedFace& face : faces) {
        if (!IsChineseFontName(face.name) || isListed(face.name)) {
            continue;
        }
        if (std::any_of(face.substitutes.begin(), face.substitutes.end(), installed)) {
            listed.push_back(face.name);
        }
    }
    return listed;
}

std::vector<std::string> InstalledChineseFontNames() {
    return ListedFontNames(InstalledFonts());
}

} // namespace kivola
