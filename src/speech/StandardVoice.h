#pragma once
// This platform's Chinese voices (names in UTF-8). The recorded human voice is the standard
// voice when its recordings are installed; otherwise espeak-ng's Mandarin voice is. Start-up
// checks for the standard voice, and it is the stored voice's default.

#include <atomic>

namespace kivola {

// espeak-ng's Mandarin voice, the engine's first synthesised voice.
inline constexpr const char* kStandardChineseVoice = "中文普通话";
// The recordings of a native speaker, listed first when installed.
inline constexpr const char* kHumanChineseVoice = "中文普通话（真人朗读）";

// Set by the speech engine when it finds (or misses) the recordings.
inline std::atomic<bool> HumanVoiceInstalled{false};

// The standard Chinese voice of this run.
inline const char* StandardChineseVoice() {
    return HumanVoiceInstalled.load() ? kHumanChineseVoice : kStandardChineseVoice;
}

} // namespace kivola
