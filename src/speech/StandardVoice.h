#pragma once
// This platform's standard Chinese voice: the name (UTF-8) under which the speech engine
// lists its first Mandarin voice. Start-up checks for it, and it is the stored voice's
// default.

namespace kivola {

inline constexpr const char* kStandardChineseVoice = "中文普通话";

} // namespace kivola
