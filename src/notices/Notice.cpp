/*
 * Builds a notice server's two URLs from a host and reads a fetched notice text into its caption
 * line and its window flag.
 */
#include "notices/Notice.h"

#include <algorithm>
#include <cctype>

namespace kivola {

namespace {

constexpr std::size_t kMarkerBytes = 4;
constexpr std::string_view kWindowMarker = "tcck";

bool EqualNoCase(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

} // namespace

NoticeServer NoticeServerAt(std::string_view host) {
    const std::string origin = "http://" + std::string(host);
    return NoticeServer{origin + "/tz.txt", origin + "/tz.htm"};
}

NoticeServer DefaultNoticeServer() {
    return NoticeServerAt(notices::kNoticeHost);
}

NoticeText ParseNotice(std::string_view fetched) {
    // With no zero byte, find gives npos and substr keeps the whole text.
    const std::string_view text = fetched.substr(0, fetched.find('\0'));
    NoticeText notice;
    if (text.size() > kMarkerBytes) {
        // One line: what most editors save ends in a line break, which the label cannot show.
        const std::string_view rest = text.substr(kMarkerBytes);
        // With no line break, find_first_of gives npos and the caption is the whole rest.
        notice.caption = std::string(rest.substr(0, rest.find_first_of("\r\n")));
    }
    // The marker is searched over the whole text, its first four bytes included, comparing byte by
    // byte through tolower.
    notice.openWindow = std::search(text.begin(), text.end(), kWindowMarker.begin(),
                                    kWindowMarker.end(), EqualNoCase) != text.end();
    return notice;
}

} // namespace kivola
