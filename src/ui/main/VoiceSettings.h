#pragma once
// What start-up and the speech settings ask of the speech engine: whether a voice is
// installed, and the stored volume, rate and voice given to it.

#include <string>

namespace kivola {

class SpeechEngine;

// Whether engine lists an installed voice named exactly name (GBK), byte for byte.
// False without an engine.
bool HasVoice(const SpeechEngine* engine, const std::string& name);

// Gives the stored volume, rate and voice to engine; nothing without an engine.
void ApplySpeechSettings(SpeechEngine* engine);

} // namespace kivola
