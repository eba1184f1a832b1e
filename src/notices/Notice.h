#pragma once
// The start-up notice without the toolkit: where it comes from and what its text means.

#include "notices/NoticeConfig.h"

#include <string>
#include <string_view>

namespace kivola {

// The two files of a notice server, as plain-http URLs.
struct NoticeServer {
    std::string textUrl; // tz.txt: the marker and the notice line
    std::string pageUrl; // tz.htm: the notice page
};

// The server of a host ("name" or "name:port"): http://host/tz.txt and http://host/tz.htm.
NoticeServer NoticeServerAt(std::string_view host);

// The server the program was built for (KIVOLA_NOTICE_HOST).
NoticeServer DefaultNoticeServer();

// What a fetched notice text says.
struct NoticeText {
    std::string caption; // GBK bytes for the notice line
    bool openWindow = false;
};

// The text is cut at its first zero byte; the caption is the first line after its first four
// bytes, without its line break (CR LF, LF or CR), empty when it has four bytes or fewer. The
// window opens when "tcck" stands anywhere in it, in any letter case. An empty text (no
// answer) gives an empty caption.
NoticeText ParseNotice(std::string_view fetched);

} // namespace kivola
