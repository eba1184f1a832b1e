#pragma once
// What the speech settings window's tests share: a settings folder of their own, a real
// speech engine whose output is captured, the window opened on it and its controls by name.
#include "ui/settings/SpeechSettingsWindow.h"

#include "app/Gbk.h"
#include "app/GbkQt.h"
#include "app/Globals.h"
#include "app/IniFile.h"
#include "app/Preferences.h"
#include "assets/Assets.h"
#include "speech/AudioOutput.h"
#include "speech/SpeechEngine.h"
#include "support/AudioCapture.h"
#include "support/SettingsWindowSupport.h"
#include "support/UiTestSupport.h"
#include "ui/settings/PictureSlider.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>

namespace kivola::test {

inline const QString kDesignText = QStringLiteral("　　请您在这里输入一段文字，以测试设置的效果。");
inline const QString kSample = QStringLiteral("学习汉字");

class SpeechSettingsFixture : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<SettingsFolder> m_folder;
    std::unique_ptr<SpeechEngine> m_engine;
    std::shared_ptr<Capture> m_capture;
    std::unique_ptr<SpeechSettingsWindow> m_window;

    // The engine with espeak-ng's voices, or with the recorded voice as well when voicePack
    // names the prepared recordings.
    void MakeEngine(const std::string& voicePack = {}) {
        m_capture = std::make_shared<Capture>();
        m_engine = std::make_unique<SpeechEngine>(std::make_unique<CaptureOutput>(m_capture), "",
                                                  voicePack);
        m_engine->Create();
    }

    SpeechSettingsWindow& Open(SpeechEngine* engine) {
        m_window = std::make_unique<SpeechSettingsWindow>(nullptr, engine);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get())) {
            qWarning("the speech window is not shown");
        }
        return *m_window;
    }
    SpeechSettingsWindow& Open() { return Open(m_engine.get()); }

    template <typename T> T* Find(const char* name) const {
        return m_window->findChild<T*>(QString::fromUtf8(name));
    }
    PictureSlider* VolumeSlider() const { return Find<PictureSlider>("滑块条音量"); }
    PictureSlider* RateSlider() const { return Find<PictureSlider>("滑块条语速"); }
    QLabel* VolumeLabel() const { return Find<QLabel>("音量标签"); }
    QLabel* RateLabel() const { return Find<QLabel>("语速标签"); }
    QLabel* VoiceLabel() const { return Find<QLabel>("语音库标签"); }
    QListWidget* VoiceList() const { return Find<QListWidget>("列表框1"); }
    TryOutBox* Box() const { return Find<TryOutBox>("超级编辑框1"); }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(name); }

    // What the engine says for text after a Stop, with its settings as they are.
    Pcm Reading(const QString& text) {
        m_engine->Stop();
        m_engine->Speak(FromQ(text));
        if (!m_engine->WaitUntilIdle(10000)) {
            return {};
        }
        return m_capture->Last();
    }

    // Presses 按钮试听 with text in the box and returns what was heard.
    Pcm TryOut(const QString& text) {
        Box()->setPlainText(text);
        QTest::mouseClick(Button("按钮试听"), Qt::LeftButton);
        if (!m_engine->WaitUntilIdle(10000)) {
            return {};
        }
        return m_capture->Last();
    }

    // What the opener does once the window has closed: the stored values go to the engine.
    void ApplyStoredValues() {
        m_engine->SetVolume(ReadingVolume());
        m_engine->SetRate(ReadingRate());
        m_engine->SelectVoice(VoiceName());
    }

    QString FilePath() const { return m_folder->FilePath(); }
    QString Stored(const char* key) const {
        return ToQ(IniRead(SettingsPath, G("语音设置"), G(key), G("<missing>")));
    }

    // The press of a mouse at the given fraction of a slider's width (0 left end, 1 right end).
    static void ClickAt(PictureSlider* slider, double fraction) {
        const int x =
            std::clamp(static_cast<int>(fraction * slider->width()), 0, slider->width() - 1);
        QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, slider->height() / 2));
    }

    // An item of the list and a shorter beginning of its text that no earlier item begins
    // with: found from the installed voices. -1 when there is none.
    int ItemWithUniqueBeginning(QString& beginning) const {
        QListWidget* list = VoiceList();
        for (int row = list->count() - 1; row >= 0; --row) {
            const QString text = list->item(row)->text();
            for (qsizetype length = 1; length < text.size(); ++length) {
                const QString prefix = text.left(length);
                bool earlier = false;
                for (int other = 0; other < row && !earlier; ++other) {
                    earlier = VoiceBeginsWith(list->item(other)->text(), prefix);
                }
                if (!earlier) {
                    beginning = prefix;
                    return row;
                }
            }
        }
        return -1;
    }

    // The row shown first in the list.
    int TopRow() const { return VoiceList()->indexAt(QPoint(2, 2)).row(); }

private slots:
    void init() {
        m_folder = std::make_unique<SettingsFolder>();
        MakeEngine();
    }

    void cleanup() {
        m_window.reset();
        m_engine.reset();
        m_folder.reset();
    }
};

} // namespace kivola::test
