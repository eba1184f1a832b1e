// The services of the running program: real dialogs, sounds, clock, desktop and tray.
#include "ui/main/Services.h"

#include "app/Preferences.h"
#include "app/Settings.h"
#include "speech/SoundPlayer.h"
#include "ui/family/LockWindow.h"
#include "ui/secondary/ExitConfirmWindow.h"
#include "ui/secondary/TrayIcon.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMessageBox>

namespace kivola {
namespace {

// Blocks in a modal warning box; it returns true only when the Yes button ends exec.
bool AskInstallVoiceBox() {
    const QString text = QStringLiteral("您的系统中没有安装中文语音库，您将无法使用　　\r\n"
                                        "部分功能。现在将安装中文语音库，您也可以手\r\n"
                                        "动安装。\r\n"
                                        "\r\n"
                                        "自动安装请按“是”，否则请按“否”");
    QMessageBox box(QMessageBox::Warning, QStringLiteral("系统提示"), text,
                    QMessageBox::Yes | QMessageBox::No);
    // The text asks for "是" or "否": the buttons say so, whatever the desktop's language.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    return box.exec() == QMessageBox::Yes;
}

// Modal: it returns only when the box is closed, as showLossMessage expects.
void ShowLossMessageBox() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("努力！别灰心。"),
                    QStringLiteral("对不起，你输了。下次再努力吧！"), QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

} // namespace

// With the lock off, nothing is asked. With it on, an empty askParent counts as a wrong answer, so
// the guarded part stays shut.
bool Services::LockOpens() const {
    if (!ParentLockOn()) {
        return true;
    }
    return askParent && askParent();
}

// record, family, chooseChild, activeMinutesToday and now keep their defaults here; RunProgram
// sets record afterwards.
Services MakeProgramServices(SpeechEngine* engine) {
    Services services;
    services.speech = engine;
    services.playSound = [](const QString& path) { PlaySound(path); };
    services.stopSound = [] { StopSound(); };
    services.clockTime = [] { return QTime::currentTime(); };
    services.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    services.programDirectory = ProgramDirectory();
    services.askInstallVoice = AskInstallVoiceBox;
    services.showLossMessage = ShowLossMessageBox;
    services.trayAvailable = [] { return TrayIcon::Available(); };
    services.endProcess = EndProcessNow;
    services.targetDraw.Seed(ClockSeed());
    // ParentPinHash is read again on every question, so each call compares against the hash stored
    // at that moment; nullptr gives the question no parent window.
    services.askParent = [] { return AskParentQuestion(nullptr, ParentPinHash()); };
    return services;
}

} // namespace kivola
