#pragma once
// A private PulseAudio server for tests that listen: a null sink "k" (22050 Hz mono) and a
// unix socket in a temporary directory, and a recording of what the sink plays (its
// monitor, through parec). The server and the recorder are killed when this object goes,
// and with the test process if it dies first.

#include "AudioCapture.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstring>
#include <sys/prctl.h>

namespace kivola::test {

class PulseServer {
public:
    static constexpr int kRate = 22050;

    PulseServer() = default;
    ~PulseServer() { Stop(); }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // True when pulseaudio and parec are installed.
    static bool Installed() {
        return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty();
    }

    // Starts the server and the recording; false with the reason in *why when either fails.
    bool Start(QString* why) {
        if (!m_dir.isValid()) {
            *why = QStringLiteral("no temporary directory");
            return false;
        }
        m_socket = m_dir.filePath(QStringLiteral("pa.sock"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.remove(QStringLiteral("PULSE_SERVER"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setChildProcessModifier(DieWithParent);
        m_server.start(
            QStringLiteral("pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
             QStringLiteral("--use-pid-file=no"), QStringLiteral("--exit-idle-time=-1"),
             QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-level=error"),
             QStringLiteral("-L"),
             QStringLiteral("module-null-sink sink_name=k rate=%1 channels=1").arg(kRate),
             QStringLiteral("-L"),
             QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1")
                 .arg(m_socket)});
        if (!m_server.waitForStarted(10000)) {
            *why = QStringLiteral("pulseaudio did not start: ") + m_server.errorString();
            return false;
        }
        // Recording succeeds only once the server answers: that is the sign it is ready.
        m_recording = m_dir.filePath(QStringLiteral("rec.raw"));
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            if (m_server.state() != QProcess::Running) {
                *why = QStringLiteral("pulseaudio ended at start (exit code %1)")
                           .arg(m_server.exitCode());
                return false;
            }
            if (QFile::exists(m_socket) && StartRecorder(env) && WaitForRecording(2000)) {
                return true;
            }
            StopProcess(m_recorder);
            QThread::msleep(100);
        }
        *why = QStringLiteral("pulseaudio did not answer at %1").arg(m_socket);
        return false;
    }

    // What a client sets PULSE_SERVER to.
    QString Address() const { return QStringLiteral("unix:") + m_socket; }

    // Samples recorded so far.
    std::size_t Recorded() const { return static_cast<std::size_t>(QFile(m_recording).size() / 2); }

    // Lets events run until the recording has moved on by ms (or ms and five seconds more have
    // passed: a server that records nothing does not hang the test).
    void Listen(int ms) const {
        const std::size_t until = Recorded() + std::size_t(kRate) * ms / 1000;
        QDeadlineTimer deadline(ms + 5000);
        while (Recorded() < until && !deadline.hasExpired()) {
            QTest::qWait(10);
        }
    }

    // The recording from sample from on.
    Pcm Recording(std::size_t from = 0) const {
        QFile file(m_recording);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(static_cast<qint64>(from) * 2)) {
            return {};
        }
        const QByteArray bytes = file.readAll();
        Pcm pcm(static_cast<std::size_t>(bytes.size() / 2));
        std::memcpy(pcm.data(), bytes.constData(), pcm.size() * 2);
        return pcm;
    }

    void Stop() {
        StopProcess(m_recorder);
        StopProcess(m_server);
    }

private:
    static void DieWithParent() { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }

    static void StopProcess(QProcess& process) {
        if (process.state() == QProcess::NotRunning) {
            return;
        }
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }

    bool StartRecorder(const QProcessEnvironment& serverEnv) {
        QProcessEnvironment env = serverEnv;
        env.insert(QStringLiteral("PULSE_SERVER"), Address());
        m_recorder.setProcessEnvironment(env);
        m_recorder.setStandardOutputFile(m_recording, QIODevice::Truncate);
        m_recorder.setStandardErrorFile(QProcess::nullDevice());
        m_recorder.setChildProcessModifier(DieWithParent);
        m_recorder.start(QStringLiteral("parec"),
                         {QStringLiteral("-d"), QStringLiteral("k.monitor"),
                          QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                          QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1"),
                          QStringLiteral("--latency-msec=5")});
        return m_recorder.waitForStarted(5000);
    }

    // The monitor delivers silence in real time from the start: a growing file means the
    // recorder is connected.
    bool WaitForRecording(int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired() && m_recorder.state() == QProcess::Running) {
            if (Recorded() > 0) {
                return true;
            }
            QThread::msleep(10);
        }
        return false;
    }

    QTemporaryDir m_dir;
    QString m_socket;
    QString m_recording;
    QProcess m_server;
    QProcess m_recorder;
};

} // namespace kivola::test
