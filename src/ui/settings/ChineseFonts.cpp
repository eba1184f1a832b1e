#include "ui/settings/ChineseFonts.h"

#include "app/Gbk.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace kivola {
namespace {

// Length of the UTF-8 sequence starting at byte i and its code point; an invalid or cut
// sequence counts as one byte and code point -1.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& codePoint) {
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
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    codePoint = value;
    return length;
}

} // namespace

std::vector<std::string> InstalledFamilyNames() {
    std::vector<std::string> names;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
    FcFontSet* fonts = (pattern != nullptr && objects != nullptr)
                           ? FcFontList(nullptr, pattern, objects)
                           : nullptr;
    if (fonts != nullptr) {
        for (int f = 0; f < fonts->nfont; ++f) {
            FcChar8* family = nullptr;
            for (int k = 0;
                 FcPatternGetString(fonts->fonts[f], FC_FAMILY, k, &family) == FcResultMatch; ++k) {
                std::string name(reinterpret_cast<const char*>(family));
                if (names.empty() || names.back() != name) {
                    names.push_back(std::move(name));
                }
            }
        }
        FcFontSetDestroy(fonts);
    }
    if (objects != nullptr) {
        FcObjectSetDestroy(objects);
    }
    if (pattern != nullptr) {
        FcPatternDestroy(pattern);
    }
    return names;
}

std::string ToHalfWidth(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(utf8, i, codePoint);
        if (codePoint >= 0xFF01 && codePoint <= 0xFF5E) {
            out.push_back(static_cast<char>(codePoint - 0xFEE0));
        } else if (codePoint == 0x3000) {
            out.push_back(' ');
        } else {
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
    const std::string converted = gbk::FromUtf8(ToHalfWidth(utf8Name));
    if (converted.empty() || gbk::CharLength(converted, 0) != 2) {
        return false;
    }
    // A name that GBK cannot write whole would be stored garbled.
    return gbk::ToUtf8(gbk::FromUtf8(utf8Name)) == utf8Name;
}

std::vector<std::string> ChineseFontNames(const std::vector<std::string>& enumerated) {
    std::vector<std::string> kept;
    for (const std::string& name : enumerated) {
        // fontconfig may list a family again after other ones: it is shown once.
        if (IsChineseFontName(name) && std::find(kept.begin(), kept.end(), name) == kept.end()) {
            kept.push_back(name);
        }
    }
    return kept;
}

std::vector<std::string> InstalledChineseFontNames() {
    return ChineseFontNames(InstalledFamilyNames());
}

} // namespace kivola
