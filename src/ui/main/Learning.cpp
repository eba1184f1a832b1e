// MainWindow in learning: the seven main buttons, the click on a character, help, the pinyin
// switch and hiding the window in the tray.
#include "ui/main/MainWindow.h"

#include "app/GbkQt.h"
#include "assets/Assets.h"
#include "speech/SpeechEngine.h"
#include "ui/main/Blackboard.h"
#include "ui/main/ClickLabel.h"
#include "ui/main/PictureButton.h"
#include "ui/main/RecordEvents.h"
#include "ui/main/Services.h"
#include "ui/main/Tags.h"
#include "ui/main/TestController.h"
#include "ui/secondary/AboutWindow.h"
#include "ui/secondary/ExitConfirmWindow.h"
#include "ui/secondary/TrayIcon.h"
#include "ui/strokes/StrokeAnimator.h"
#include "ui/words/WordCard.h"

#include <QFileInfo>
#include <QLabel>

namespace kivola {

void MainWindow::RunMainCommand(int tag) {
    switch (tag) {
    case 991:
        OpenHelp();
        break;
    case 992:
        ShowAboutWindow();
        break;
    case 993:
        m_test->StartTest();
        break;
    case 994:
        SwitchPinyin();
        break;
    case 995:
        ReturnToLearning();
        break;
    case 996:
        // The parent's lock asks its question before the exit confirmation.
        if (m_services.LockOpens()) {
            ConfirmExit(m_services.endProcess);
        }
        break;
    case 997:
        MinimiseToTray();
        break;
    default:
        break;
    }
}

void MainWindow::OnCharacterClicked(ClickLabel* cell) {
    // During a round by ear a click on a character is the child's pick.
    if (m_test->TakeCharacterClick(cell)) {
        return;
    }
    // The red answer of the last won test goes back to the character colour.
    m_board->ClearAnswerMark();
    RecordHeard(m_services.record, *m_board, cell);
    const ClickLabel* pinyinCell = m_board->Cell(1000 + TagOf(cell));
    const std::string pinyin = pinyinCell ? FromQ(pinyinCell->text()) : "";
    if (m_services.speech != nullptr) {
        m_services.speech->Stop();
        m_services.speech->SpeakCharacter(FromQ(cell->text()), pinyin);
    }
    m_board->Strokes().Play(cell, ProgramFolder());
    // After the syllable, a word that holds the character (not in a test: the clicks are its).
    if (!m_testUnderWay) {
        m_wordCard->OfferFor(FromQ(cell->text()), pinyin,
                             QRect(cell->mapTo(主窗口底板, QPoint()), cell->size()));
    }
}

void MainWindow::PrepareBoardVoice() {
    if (m_services.speech == nullptr) {
        return;
    }
    std::vector<std::pair<std::string, std::string>> shown;
    for (int tag = 1; tag <= 10; ++tag) {
        const ClickLabel* cell = m_board->Cell(tag);
        const ClickLabel* pinyinCell = m_board->Cell(1000 + tag);
        if (cell != nullptr) {
            shown.emplace_back(FromQ(cell->text()), pinyinCell ? FromQ(pinyinCell->text()) : "");
        }
    }
    m_services.speech->PrepareCharacters(shown);
}

void MainWindow::OpenHelp() {
    const QString path = QString::fromStdString(ProgramFolder()) + QStringLiteral("/Help.chm");
    if (!QFileInfo(path).isFile()) {
        return;
    }
    m_services.OpenUrl(QUrl::fromLocalFile(path));
}

void MainWindow::SetPinyinShown(bool shown) {
    m_pinyinShown = shown;
    按钮显隐拼音->SetHoverPicture(AssetPixmap(shown ? QStringLiteral("pinyin_hover_shown")
                                                    : QStringLiteral("pinyin_hover_hidden")));
}

void MainWindow::SwitchPinyin() {
    // The pinyin would give a round by ear away: showing it leaves the round.
    if (m_test->ListeningRoundRunning()) {
        ReturnToLearning();
        return;
    }
    m_board->Strokes().StopAll();
    SetPinyinShown(!PinyinShown());
    m_board->SetCellGroup(1000, m_board->PinyinColour(), m_board->BlackboardColour(),
                          PinyinShown());
}

void MainWindow::MinimiseToTray() {
    const bool trayAvailable = m_services.trayAvailable && m_services.trayAvailable();
    if (!trayAvailable) {
        // With nowhere to show the icon, a hidden window could never come back: stay in the
        // task bar, from where restoring runs PlaceWindows through the state change.
        setWindowState(windowState() | Qt::WindowMinimized);
        return;
    }
    m_tray->Show(标题标签->text());
    setWindowState(windowState() | Qt::WindowMinimized);
    hide();
}

void MainWindow::OnTrayEvent(int kind) {
    if (kind != 2) {
        return;
    }
    // Leaving the minimised state runs PlaceWindows, which shows the window and its panels.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    PlaceWindows();
    m_tray->Remove();
    raise();
    activateWindow();
}

} // namespace kivola
