#pragma once
// What the MainWindow tests share: a fresh program directory with recording services, the
// clock held at 09:05:05, and the window made in it (and a speech engine when a test needs one).
#include "app/Globals.h"
#include "speech/SpeechEngine.h"
#include "support/ShownWindow.h"

#include <QTest>
#include <QTime>

#include <memory>

namespace kivola::test {

class MainWindowFixture : public QObject {
    Q_OBJECT

protected:
    World m_world;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<SpeechEngine> m_engine;

    void MakeWindow() {
        m_window = std::make_unique<MainWindow>(m_world.services);
        QVERIFY(SettingsPath.find(m_world.dir->path().toStdString()) == 0);
    }

private slots:
    void init() {
        m_world.Install();
        QVERIFY(m_world.dir->isValid());
        ClockPhase = 0;
        m_world.services.clockTime = [] { return QTime(9, 5, 5); };
    }

    void cleanup() {
        m_window.reset();
        m_engine.reset();
        m_world.Remove();
    }
};

} // namespace kivola::test
