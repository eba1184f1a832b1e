#pragma once
// The services the windows use, made by program entry and handed to the windows that need
// them; tests build their own. Nothing here is looked up from a global.

#include "notices/Notice.h"
#include "ui/main/TestRules.h"

#include <QString>
#include <QTime>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <string>

namespace kivola {

class Family;
class LearningRecord;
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
    // Asks whether to install the Chinese voice; true for Yes. Empty: the answer is No.
    std::function<bool()> askInstallVoice;
    // Tells the child that the time ran out; returns when the message is closed.
    std::function<void()> showLossMessage;
    // Whether the desktop shows a notification area for the tray icon. Empty: none.
    std::function<bool()> trayAvailable;
    // The last step of the exit confirmation's yes: ends the process with a code. Empty
    // means EndProcessNow; a replacement that returns lets the confirmation close.
    std::function<void(int code)> endProcess;
    // The record of what the child heard and found; may be null (nothing is recorded).
    LearningRecord* record = nullptr;
    // The find-the-character test's draw of the target.
    TargetDraw targetDraw;
    // Where the notice check at start-up fetches the notice (the built-in notice host).
    NoticeServer noticeServer = DefaultNoticeServer();
    // The family; null: the program's one child with its usual files (tests that build their
    // own services).
    const Family* family = nullptr;
    // Makes child id (of family) the current child: SettingsPath and record become theirs.
    std::function<void(int id)> chooseChild;
    // Asks the parent's question (the lock's sum, or its PIN); true when answered right.
    // Empty: never answered, so whatever the lock guards stays shut while it is on.
    std::function<bool()> askParent;
    // The current child's active minutes today as their record holds them; empty: none.
    std::function<double()> activeMinutesToday;
    // Milliseconds since 1970 for the daily limit; empty: the system clock.
    std::function<std::int64_t()> now;
    // How often the daily limit and the eyes' rest look at the time.
    int restCheckMs = 30'000;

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
    void OpenUrl(const QUrl& url) const {
        if (openUrl) {
            openUrl(url);
        }
    }
    QTime ClockTime() const { return clockTime ? clockTime() : QTime::currentTime(); }
    // What the parent's lock guards may open: the lock is off in the current child's
    // settings, or the parent answered its question.
    bool LockOpens() const;
};

// The real services: the sound playback, the clock, the desktop's opener, the program's own
// directory, the real question and message boxes, the tray's presence, the immediate
// process end, a draw seeded from the clock, and engine (may be null).
Services MakeProgramServices(SpeechEngine* engine);

} // namespace kivola
