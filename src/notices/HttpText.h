#pragma once
// Small ASCII text helpers shared by the HTTP routine and its URL handling: header lines,
// letter case, control bytes and numbers as the routine reads them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kivola::httptext {

inline char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = LowerAscii(c);
    }
    return out;
}

inline std::size_t FindNoCase(std::string_view haystack, std::string_view needle,
                              std::size_t from = 0) {
    return ToLower(haystack).find(ToLower(needle), from);
}

inline bool HasControlBytes(std::string_view text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

inline std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Like a text-to-number conversion of old: optional spaces and sign, then the leading
// digits; anything after them is ignored and no digits give 0.
inline int LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1000000) {
            value = 1000000; // far beyond any port; keeps the number from overflowing
        }
    }
    return static_cast<int>(negative ? -value : value);
}

// The non-empty lines of text, split at CR and at LF.
inline std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            if (i > start) {
                lines.emplace_back(text.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return lines;
}

} // namespace kivola::httptext
