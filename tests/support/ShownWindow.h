#pragma once
// A MainWindow as the child meets it once the splash has gone, in a fresh program directory,
// with services that record what it does to the world: sounds, opened files, questions,
// loss messages. Its controls are found by objectName.

#include "app/Gbk.h"
#include "app/GbkQt.h"
#include "app/Globals.h"
#include "support/UiTestSupport.h"
#include "ui/main/Blackboard.h"
#include "ui/main/Canvas.h"
#include "ui/main/ClickLabel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PictureButton.h"
#include "ui/main/Services.h"
#include "ui/main/SplashWindow.h"
#include "ui/main/TestController.h"
#include "ui/main/TimeBar.h"
#include "ui/panels/FunctionPanel.h"
#include "ui/panels/LessonPanel.h"
#include "ui/secondary/TrayIcon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace kivola::test {

struct World {
    std::unique_ptr<QTemporaryDir> dir;
    Services services;
    // "play <resource path>" and "stop", in order.
    QStringList sounds;
    QList<QUrl> opened;
    // How often the voice question was asked, and its answer.
    int asked = 0;
    bool answerYes = false;
    int lossMessages = 0;
    // Runs inside the loss message, while it is up.
    std::function<void()> duringLossMessage;
    bool trayAvailable = false;

    // A fresh program directory and services that record instead of acting.
    void Install() {
        dir = std::make_unique<QTemporaryDir>();
        sounds.clear();
        opened.clear();
        asked = 0;
        answerYes = false;
        lossMessages = 0;
        duringLossMessage = nullptr;
        trayAvailable = false;
        services = Services{};
        services.askInstallVoice = [this] {
            ++asked;
            return answerYes;
        };
        services.openUrl = [this](const QUrl& url) { opened.append(url); };
        services.programDirectory = dir->path().toStdString();
        services.playSound = [this](const QString& path) {
            sounds << QStringLiteral("play ") + path;
        };
        services.stopSound = [this] { sounds << QStringLiteral("stop"); };
        services.showLossMessage = [this] {
            ++lossMessages;
            if (duringLossMessage) {
                duringLossMessage();
            }
        };
        services.trayAvailable = [this] { return trayAvailable; };
    }

    void Remove() {
        services = Services{};
        dir.reset();
    }
};

// Makes MainWindow and ticks the splash away, as start-up does.
inline std::unique_ptr<MainWindow> MakeShownWindow(World& world) {
    auto window = std::make_unique<MainWindow>(world.services);
    QPointer<SplashWindow> splash = window->Splash();
    for (int tick = 0; tick < 20 && splash != nullptr; ++tick) {
        splash->OnTick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (splash != nullptr || !QTest::qWaitForWindowExposed(window.get())) {
        qWarning("the splash is still up or MainWindow is not shown");
    }
    return window;
}

// MainWindow's parts and controls, found by objectName (the panels once they exist).
struct Controls {
    explicit Controls(MainWindow& window)
        : w(window), 黑板(Child<Blackboard>(&window, "黑板")),
          test(Child<TestController>(&window, "TestController")),
          functions(window.findChild<FunctionPanel*>()), lessons(window.findChild<LessonPanel*>()),
          tray(window.findChild<TrayIcon*>()), 主窗口底板(Child<Canvas>(&window, "主窗口底板")),
          标题标签(Child<QLabel>(&window, "标题标签")),
          透明标签_通知(Child<ClickLabel>(&window, "透明标签_通知")),
          画板背景(Child<Canvas>(&window, "画板背景")),
          课程标签(Child<QLabel>(&window, "课程标签")),
          标签时间(Child<QLabel>(&window, "标签时间")),
          时钟时间(Child<QTimer>(&window, "时钟时间")),
          学习文字(Child<ClickLabel>(&window, "学习文字")),
          按钮帮助(Child<PictureButton>(&window, "按钮帮助")),
          按钮关于(Child<PictureButton>(&window, "按钮关于")),
          按钮测试(Child<PictureButton>(&window, "按钮测试")),
          按钮显隐拼音(Child<PictureButton>(&window, "按钮显隐拼音")),
          按钮复位(Child<PictureButton>(&window, "按钮复位")),
          按钮退出(Child<PictureButton>(&window, "按钮退出")),
          按钮最小化(Child<PictureButton>(&window, "按钮最小化")),
          找字目标(Child<QLabel>(&window, "找字目标")),
          测试计时组合框(Child<QComboBox>(&window, "测试计时组合框")),
          测试计时进度(Child<TimeBar>(&window, "测试计时进度")),
          测试计时时钟(Child<QTimer>(&window, "测试计时时钟")) {}

    // The cell with this tag on the blackboard.
    ClickLabel* Cell(int tag) const { return 黑板->Cell(tag); }
    // The texts of the ten cells from tag first on.
    QStringList Captions(int first) const {
        QStringList captions;
        for (int tag = first; tag < first + 10; ++tag) {
            captions << Cell(tag)->text();
        }
        return captions;
    }

    MainWindow& w;
    Blackboard* 黑板;
    TestController* test;
    FunctionPanel* functions;
    LessonPanel* lessons;
    TrayIcon* tray;
    Canvas* 主窗口底板;
    QLabel* 标题标签;
    ClickLabel* 透明标签_通知;
    Canvas* 画板背景;
    QLabel* 课程标签;
    QLabel* 标签时间;
    QTimer* 时钟时间;
    ClickLabel* 学习文字;
    PictureButton* 按钮帮助;
    PictureButton* 按钮关于;
    PictureButton* 按钮测试;
    PictureButton* 按钮显隐拼音;
    PictureButton* 按钮复位;
    PictureButton* 按钮退出;
    PictureButton* 按钮最小化;
    QLabel* 找字目标;
    QComboBox* 测试计时组合框;
    TimeBar* 测试计时进度;
    QTimer* 测试计时时钟;
};

inline QColor TextOf(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

inline QColor BackOf(const QWidget* widget) {
    return widget->palette().color(QPalette::Window);
}

// Clicks the button named buttonName of the modal window as soon as the modal loop runs;
// check runs first with the window (may be null).
inline void ActInModalLoop(const QString& buttonName, std::function<void(QWidget*)> check = {}) {
    QTimer::singleShot(0, [buttonName, check] {
        QWidget* window = QApplication::activeModalWidget();
        if (check) {
            check(window);
        }
        if (window == nullptr) {
            return;
        }
        if (auto* button = window->findChild<QAbstractButton*>(buttonName)) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    });
}

} // namespace kivola::test
