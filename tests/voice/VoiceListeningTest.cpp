// What a listener hears of the recorded voice at a real PulseAudio server (its null sink
// recorded): a click on a character plays the recording of the syllable shown, and every
// click is heard whole.
#include "PackRecording.h"
#include "PulseServer.h"

#include "app/Gbk.h"
#include "speech/QtAudioOutput.h"
#include "speech/SpeechEngine.h"
#include "speech/StandardVoice.h"
#include "voice/VoicePack.h"

#include <QtTest>

#include <cmath>
#include <memory>

using namespace kivola;
using namespace kivola::test;

namespace {

constexpr std::size_t kGap = PulseServer::kRate / 4;

Pcm Recording(const std::string& syllable) {
    return PackRecording(KIVOLA_VOICE_PACK, syllable);
}

// The best normalised correlation of model against heard, model's first loud sample placed
// within 30 ms of heard's.
double Correlation(const Pcm& heard, const Pcm& model) {
    return kivola::test::Correlation(heard, model, kGap, PulseServer::kRate * 30 / 1000);
}

} // namespace

class VoiceListeningTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PulseServer> m_server;
    std::unique_ptr<SpeechEngine> m_engine;

    void Listen(int ms) { m_server->Listen(ms); }

    Pcm Click(const char* character, const char* pinyin) {
        Listen(300);
        const std::size_t from = m_server->Recorded();
        m_engine->Stop();
        m_engine->SpeakCharacter(G(character), G(pinyin));
        Listen(1500);
        return m_server->Recording(from);
    }

private slots:
    void initTestCase() {
        if (!PulseServer::Installed()) {
            QSKIP("pulseaudio and parec (Debian pulseaudio, pulseaudio-utils) are not installed");
        }
        m_server = std::make_unique<PulseServer>();
        QString why;
        QVERIFY2(m_server->Start(&why), qPrintable(why));
        qputenv("PULSE_SERVER", m_server->Address().toLocal8Bit());
        m_engine = std::make_unique<SpeechEngine>(std::make_unique<QtAudioOutput>(), "",
                                                  KIVOLA_VOICE_PACK);
        m_engine->Create();
        QCOMPARE(m_engine->ListVoices().front(), G(kHumanChineseVoice));
        QVERIFY(m_engine->SetRate(0));
    }

    void cleanupTestCase() {
        if (m_engine != nullptr) {
            m_engine->Destroy();
        }
        m_engine.reset();
        if (m_server != nullptr) {
            m_server->Stop();
        }
    }

    // 长 shown as cháng and as zhǎng: two different sounds, each its own syllable's recording.
    void theShownReadingIsHeard() {
        const Pcm chang = Recording("chang2");
        const Pcm zhang = Recording("zhang3");
        QVERIFY(!chang.empty() && !zhang.empty());
        const Pcm heardChang = Click("长", "chánɡ");
        const Pcm heardZhang = Click("长", "zhǎnɡ");
        const struct {
            const char* name;
            const Pcm& heard;
            const Pcm& own;
            const Pcm& other;
        } cases[] = {{"cháng", heardChang, chang, zhang}, {"zhǎng", heardZhang, zhang, chang}};
        for (const auto& c : cases) {
            const std::vector<Sound> heard = SplitIntoSounds(c.heard, kGap);
            const std::vector<Sound> own = SplitIntoSounds(c.own, kGap);
            QCOMPARE(heard.size(), std::size_t(1));
            const double ownCorrelation = Correlation(c.heard, c.own);
            const double otherCorrelation = Correlation(c.heard, c.other);
            const double lengthRatio = static_cast<double>(heard[0].last - heard[0].first) /
                                       static_cast<double>(own.back().last - own[0].first);
            qInfo("%s: correlation %.3f with its recording, %.3f with the other; length ratio %.3f",
                  c.name, ownCorrelation, otherCorrelation, lengthRatio);
            QVERIFY(ownCorrelation > 0.9);
            QVERIFY(otherCorrelation < ownCorrelation - 0.2);
            QVERIFY(std::abs(lengthRatio - 1) < 0.05);
        }
    }

    // The whole program stops for a quarter of a second while a click is heard (a busy
    // machine, a swapping one): the sound server plays on from what it holds, and the
    // syllable is heard whole, without a hole. Before, the sink held 150 ms.
    void aStallOfTheProgramLeavesNoHole() {
        const Pcm zhang = Recording("zhang3");
        const std::vector<Sound> own = SplitIntoSounds(zhang, kGap);
        QVERIFY(!own.empty());
        Listen(300);
        const std::size_t from = m_server->Recorded();
        m_engine->Stop();
        m_engine->SpeakCharacter(G("长"), G("zhǎnɡ"));
        QDeadlineTimer deadline(3000);
        while (CountLoud(m_server->Recording(from)) == 0 && !deadline.hasExpired()) {
            QTest::qWait(5);
        }
        QVERIFY2(!deadline.hasExpired(), "the click was not heard");
        const QString pid = QString::number(QCoreApplication::applicationPid());
        QVERIFY(QProcess::startDetached(
            QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("kill -STOP %1; sleep 0.25; kill -CONT %1").arg(pid)}));
        Listen(1500);
        const Pcm heard = m_server->Recording(from);
        const std::vector<Sound> sounds = SplitIntoSounds(heard, kGap);
        QCOMPARE(sounds.size(), std::size_t(1));
        const double lengthRatio = static_cast<double>(sounds[0].last - sounds[0].first) /
                                   static_cast<double>(own.back().last - own[0].first);
        const double correlation = Correlation(heard, zhang);
        qInfo("after a stall of 250 ms: correlation %.3f, length ratio %.3f", correlation,
              lengthRatio);
        QVERIFY(correlation > 0.9);
        QVERIFY(std::abs(lengthRatio - 1) < 0.02);
    }

    // Twenty clicks, alternating the two readings, each heard whole.
    void twentyClicksAreEachWhole() {
        Listen(300);
        const std::size_t from = m_server->Recorded();
        for (int i = 0; i < 20; ++i) {
            m_engine->Stop();
            m_engine->SpeakCharacter(G("长"), G(i % 2 == 0 ? "chánɡ" : "zhǎnɡ"));
            Listen(1100);
        }
        Listen(400);
        const std::vector<Sound> sounds = SplitIntoSounds(m_server->Recording(from), kGap);
        QCOMPARE(sounds.size(), std::size_t(20));
        QString counts;
        bool whole = true;
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            counts += QString::number(sounds[i].loud) + QLatin1Char(' ');
            const double ratio =
                static_cast<double>(sounds[i].loud) / static_cast<double>(sounds[i % 2].loud);
            whole = whole && ratio > 0.95 && ratio < 1.05;
        }
        qInfo("loud samples of the 20 clicks: %s", qPrintable(counts));
        QVERIFY2(whole, qPrintable(counts));
    }
};

QTEST_MAIN(VoiceListeningTest)
#include "VoiceListeningTest.moc"
