// What a listener hears: the program's sound output against a real PulseAudio server, its
// null sink recorded. Stopping and starting again, any number of times, must leave every
// sound whole, and a Stop must silence speech at once.
#include "PulseServer.h"

#include "app/Gbk.h"
#include "speech/QtAudioOutput.h"
#include "speech/SoundPlayer.h"
#include "speech/SpeechEngine.h"

#include <QtTest>

#include <memory>

using namespace kivola;
using namespace kivola::test;

namespace {

// Sounds of one recording are told apart by a pause of this much.
constexpr std::size_t kGap = PulseServer::kRate * 15 / 100;

// Every sound holds about as many loud samples as the first: a sound chopped by the output
// loses a large share (the known fault lost five in six).
bool AllLikeTheFirst(const std::vector<Sound>& sounds, double margin, QString* counts) {
    bool like = !sounds.empty();
    for (const Sound& s : sounds) {
        *counts += QString::number(s.loud) + QLatin1Char(' ');
        const double ratio = static_cast<double>(s.loud) / static_cast<double>(sounds[0].loud);
        like = like && ratio > 1 - margin && ratio < 1 + margin;
    }
    return like;
}

} // namespace

class ListeningTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PulseServer> m_server;
    std::unique_ptr<SpeechEngine> m_engine;

    // Listens for a second and a half from sample atStop on: nothing is loud after the first
    // tenth of a second.
    bool SilentSoonAfter(std::size_t atStop) {
        Listen(1500);
        const std::vector<Sound> sounds = SplitIntoSounds(m_server->Recording(atStop), 0);
        if (sounds.empty()) {
            qInfo("silent from the Stop on");
            return true;
        }
        const double lastMs = sounds.back().last * 1000.0 / PulseServer::kRate;
        qInfo("last loud sample %.0f ms after the Stop", lastMs);
        return lastMs < 100;
    }

    // Loud samples of text read alone at the fastest rate, straight from the engine.
    static std::size_t ReadAlone(const std::string& text) {
        auto capture = std::make_shared<Capture>();
        SpeechEngine engine(std::make_unique<CaptureOutput>(capture));
        engine.Create();
        engine.SetRate(10);
        engine.Speak(text);
        engine.WaitUntilIdle(10000);
        return CountLoud(capture->Since(0));
    }

    // Waits until the recording has moved on by ms of sound.
    void Listen(int ms) { m_server->Listen(ms); }

private slots:
    void initTestCase() {
        if (!PulseServer::Installed()) {
            QSKIP("pulseaudio and parec (Debian pulseaudio, pulseaudio-utils) are not installed: "
                  "no sound server to listen with; scripts/install-deps.sh installs them");
        }
        m_server = std::make_unique<PulseServer>();
        QString why;
        QVERIFY2(m_server->Start(&why), qPrintable(why));
        // Before anything opens a sound device in this process.
        qputenv("PULSE_SERVER", m_server->Address().toLocal8Bit());
        m_engine = std::make_unique<SpeechEngine>(std::make_unique<QtAudioOutput>());
        m_engine->Create();
        QVERIFY(!m_engine->ListVoices().empty());
    }

    void cleanupTestCase() {
        StopSound();
        if (m_engine != nullptr) {
            m_engine->Destroy();
        }
        m_engine.reset();
        if (m_server != nullptr) {
            m_server->Stop();
        }
    }

    // A click on a character: Stop, then Speak. A burst of quick clicks first, then 25 clicks
    // with time to hear each.
    void everyClickIsHeardWhole() {
        for (int i = 0; i < 10; ++i) {
            m_engine->Stop();
            m_engine->Speak(G("学"));
            QTest::qWait(40);
        }
        m_engine->Stop();
        Listen(300);
        const std::size_t from = m_server->Recorded();
        for (int i = 0; i < 25; ++i) {
            m_engine->Stop();
            m_engine->Speak(G("学"));
            Listen(650);
        }
        Listen(400);
        const std::vector<Sound> sounds = SplitIntoSounds(m_server->Recording(from), kGap);
        QString counts;
        const bool whole = AllLikeTheFirst(sounds, 0.05, &counts);
        qInfo("loud samples of the 25 clicks: %s", qPrintable(counts));
        QCOMPARE(sounds.size(), std::size_t(25));
        QVERIFY2(whole, qPrintable(counts));
        QVERIFY(sounds[0].loud > 2000);
    }

    // At the fastest rate a character lasts less than a tenth of a second: it is heard too.
    void theShortestTextIsHeard_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("loud"); // loud samples espeak-ng gives it at the fastest rate
        QTest::newRow("学") << QStringLiteral("学") << int(ReadAlone(G("学")));
        QTest::newRow("一") << QStringLiteral("一") << int(ReadAlone(G("一")));
    }

    void theShortestTextIsHeard() {
        QFETCH(QString, character);
        QFETCH(int, loud);
        QVERIFY(m_engine->SetRate(10));
        const std::size_t from = m_server->Recorded();
        m_engine->Stop();
        m_engine->Speak(G(character.toStdString()));
        Listen(600);
        QVERIFY(m_engine->SetRate(0));
        const std::size_t heard = CountLoud(m_server->Recording(from));
        qInfo("loud samples of the fastest %s: %zu of %d", qPrintable(character), heard, loud);
        QVERIFY(heard > std::size_t(loud) * 9 / 10);
    }

    void stopSilencesALongTextAtOnce() {
        std::string text;
        for (int i = 0; i < 10; ++i) {
            text += G("学习汉字，天天向上。");
        }
        const std::size_t from = m_server->Recorded();
        m_engine->Stop();
        m_engine->Speak(text);
        Listen(1500);
        QVERIFY(CountLoud(m_server->Recording(from)) > 2000); // it is speaking
        m_engine->Stop();
        QVERIFY(SilentSoonAfter(m_server->Recorded()));
        // A new text after the silence plays.
        const std::size_t next = m_server->Recorded();
        m_engine->Speak(G("学"));
        Listen(800);
        QVERIFY(CountLoud(m_server->Recording(next)) > 2000);
    }

    // The click sound: a burst of quick plays, each cutting off the one before, then 25 plays
    // with time to hear each.
    void everyClickSoundIsHeardWhole() {
        const QString click = QStringLiteral(":/sounds/lesson_click.wav");
        for (int i = 0; i < 20; ++i) {
            PlaySound(click);
            QTest::qWait(30);
        }
        StopSound();
        Listen(300);
        const std::size_t from = m_server->Recorded();
        for (int i = 0; i < 25; ++i) {
            PlaySound(click);
            Listen(800);
        }
        Listen(300);
        const std::vector<Sound> sounds = SplitIntoSounds(m_server->Recording(from), kGap);
        QString counts;
        const bool whole = AllLikeTheFirst(sounds, 0.05, &counts);
        qInfo("loud samples of the 25 click sounds: %s", qPrintable(counts));
        QCOMPARE(sounds.size(), std::size_t(25));
        QVERIFY2(whole, qPrintable(counts));
    }

    void stopSoundSilencesASoundAtOnce() {
        const std::size_t from = m_server->Recorded();
        PlaySound(QStringLiteral(":/sounds/lesson_click.wav"));
        Listen(150);
        QVERIFY(CountLoud(m_server->Recording(from)) > 200); // it is playing
        StopSound();
        QVERIFY(SilentSoonAfter(m_server->Recorded()));
    }
};

QTEST_GUILESS_MAIN(ListeningTest)
#include "ListeningTest.moc"
