#pragma once
// The services the windows use, made by program entry and handed to the windows that need
// them; tests build their own. Nothing here is looked up from a global.

#include <QString>
#include <QTime>
#include <QUrl>

#include <functional>
#include <string>

namespace kivola {

class SpeechEngine;

struct Services {
    // The one text-to-speech engine; may be null (no engine could be created).
    SpeechEngine* speech = nullptr;
    // The one playback of embedded sounds: plays a sound at a Qt resource path once,
    // stopping the one playing; and stops it.
    std::function<void(const QString& resourcePath)> playSound;
    std::function<void()> stopSound;
    // The local time the clock shows.
    std::function<QTime()> clockTime;
    // Opens a file or a web page with its default program; the result is ignored.
    std::function<void(const QUrl&)> openUrl;
    // The program's directory, where USERdat.ini, Help.chm and the voice installer lie.
    std::string programDirectory;

    // Calls that tolerate an empty member.
    void PlaySound(const QString& resourcePath) const {
        if (playSound) {
            playSound(resourcePath);
        }
    }
    void StopSound() const {
        if (stopSound) {
            stopSound();
        }
    }
};

// The real services: the sound playback, the clock, the desktop's opener, the program's own
// directory, and engine (may be null).
Services MakeProgramServices(SpeechEngine* engine);

} // namespace kivola
