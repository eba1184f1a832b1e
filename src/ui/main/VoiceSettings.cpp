/*
 * Connects the stored reading preferences to the speech engine, and does nothing when there is no
 * engine.
 */
#include "ui/main/VoiceSettings.h"

#include "app/Preferences.h"
#include "speech/SpeechEngine.h"

namespace kivola {

bool HasVoice(const SpeechEngine* engine, const std::string& name) {
    if (engine == nullptr) {
        return false;
    }
    // Compares with each listed voice in turn; an empty list gives false.
    for (const std::string& voice : engine->ListVoices()) {
        if (voice == name) {
            return true;
        }
    }
    return false;
}

void ApplySpeechSettings(SpeechEngine* engine) {
    if (engine == nullptr) {
        return;
    }
    engine->SetVolume(ReadingVolume());
    engine->SetRate(ReadingRate());
    engine->SelectVoice(VoiceName());
}

} // namespace kivola
