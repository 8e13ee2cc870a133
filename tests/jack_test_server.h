#pragma once

// A JACK server of the caller's own (dummy driver, unique name) and a client that plays MIDI
// into it, for tests and benchmarks that need real JACK ports.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <chrono>
#include <csignal>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <mutex>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace kalidon::testing {

template <typename F>
bool waitUntil(F done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

class JackTestServer
{
public:
    // Empty when the server runs; otherwise why not. Every client this process opens after
    // it talks to this server (JACK_DEFAULT_SERVER).
    // verbose: the server also logs each client that joins or leaves its cycle.
    QString start(const QString &tag, int periodFrames = 256, bool verbose = false)
    {
        jack_set_error_function(+[](const char *) {});
        jack_set_info_function(+[](const char *) {});
        const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
        if (jackd.isEmpty())
            return QStringLiteral("jackd is not installed (Debian package jackd2)");
        name_ = QStringLiteral("kalidon-%1-%2").arg(tag).arg(getpid());
        qputenv("JACK_DEFAULT_SERVER", name_.toUtf8());
        qputenv("JACK_NO_AUDIO_RESERVATION", "1");
        server_.setProgram(jackd);
        // Synchronous: a client late under load delays the cycle instead of losing its events.
        QStringList arguments{QStringLiteral("--no-realtime"), QStringLiteral("--sync"),
                QStringLiteral("-n"), name_, QStringLiteral("-d"), QStringLiteral("dummy"),
                QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-p"),
                QString::number(periodFrames)};
        if (verbose)
            arguments.prepend(QStringLiteral("-v"));
        server_.setArguments(arguments);
        // What the server says is kept in a file: a pipe nobody reads while a test runs
        // would fill up and stop the server.
        logFile_ = QDir::temp().filePath(name_ + QStringLiteral(".log"));
        QFile::remove(logFile_);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.setStandardOutputFile(logFile_, QIODevice::Append);
        // The server goes with its owner even when the owner dies.
        server_.setChildProcessModifier([] {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
        });
        return launch();
    }

    // The same server again, under the same name, after kill() or stop().
    QString restart() { return launch(); }

    ~JackTestServer() { stop(); }

    // Ends the server as a crash (SIGKILL) or a user (SIGTERM) would, leaving what it leaves.
    void kill(int signal)
    {
        if (server_.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(server_.processId()), signal);
        server_.waitForFinished(5000);
        killedHard_ = killedHard_ || signal == SIGKILL;
    }

    void stop()
    {
        // A server killed outright keeps its slot in the machine's registry of JACK servers
        // (eight slots in all): the same name started again and stopped cleanly gives it back.
        if (server_.state() == QProcess::NotRunning && killedHard_)
            launch();
        killedHard_ = false;
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(3000)) {
                server_.kill();
                server_.waitForFinished(3000);
            }
        }
        if (name_.isEmpty())
            return;
        QFile::remove(logFile_);
        // Clients still open when their server went leave their semaphores behind, and a
        // killed server its shared memory.
        QDir shm(QStringLiteral("/dev/shm"));
        const QStringList left{QStringLiteral("jack_sem.*_%1_*").arg(name_),
                QStringLiteral("jack_%1_*").arg(name_)};
        for (const QString &name : shm.entryList(left, QDir::Files | QDir::System))
            shm.remove(name);
    }

    // Everything the server printed so far.
    QString log() const
    {
        QFile file(logFile_);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private:
    QString launch()
    {
        server_.start();
        if (!server_.waitForStarted(5000))
            return QStringLiteral("jackd would not start");
        const bool answers = waitUntil([this] {
            if (server_.state() != QProcess::Running)
                return true;
            jack_client_t *probe = jack_client_open("probe", JackNoStartServer, nullptr);
            if (!probe)
                return false;
            jack_client_close(probe);
            return true;
        });
        if (!answers || server_.state() != QProcess::Running) {
            const QString said = log();
            stop();
            return QStringLiteral("no JACK server could start: ") + said;
        }
        return {};
    }

    QProcess server_;
    QString name_;
    QString logFile_;
    bool killedHard_ = false;
};

// A JACK client with one MIDI output that plays what it is given at its next cycle, and
// notes when each message went out.
class JackSource
{
public:
    using Bytes = std::vector<unsigned char>;

    bool open(const char *client)
    {
        client_ = jack_client_open(client, JackNoStartServer, nullptr);
        if (!client_)
            return false;
        jack_set_process_callback(client_, &JackSource::process, this);
        jack_on_info_shutdown(
                client_,
                +[](jack_status_t, const char *, void *self) {
                    static_cast<JackSource *>(self)->serverGone_ = true;
                },
                this);
        return plug() && jack_activate(client_) == 0;
    }

    ~JackSource() { close(); }

    void close()
    {
        // libjack aborts closing a client whose server has gone; the process ends soon.
        if (client_ && !serverGone_)
            jack_client_close(client_);
        client_ = nullptr;
        port_ = nullptr;
    }

    // A keyboard plugged in, or pulled out.
    bool plug()
    {
        port_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        return port_ != nullptr;
    }

    void unplug()
    {
        jack_port_t *port = port_.exchange(nullptr);
        jack_port_unregister(client_, port);
    }

    QString portName() const { return QString::fromUtf8(jack_port_name(port_)); }

    bool connected() const { return port_ && jack_port_connected(port_) > 0; }

    // Connected, and for long enough to carry messages: a new connection takes effect at a
    // coming cycle, and what is sent before then is lost.
    bool waitConnected()
    {
        if (!waitUntil([this] {
                return connected();
            }))
            return false;
        const std::uint64_t from = cycles_.load();
        return waitUntil([&] {
            return cycles_.load() >= from + 3;
        });
    }

    void send(Bytes message)
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(message));
    }

    // A burst: all of them from the next cycle on, as fast as the server carries them.
    void send(const std::vector<Bytes> &messages)
    {
        std::lock_guard lock(mutex_);
        pending_.insert(pending_.end(), messages.begin(), messages.end());
    }

    // When the last message was written into the cycle's buffer.
    std::chrono::steady_clock::time_point lastSent() const
    {
        std::lock_guard lock(mutex_);
        return lastSent_;
    }

    int sentCount() const { return sentCount_.load(); }

private:
    static int process(jack_nframes_t frames, void *self)
    {
        auto *source = static_cast<JackSource *>(self);
        source->cycles_.fetch_add(1);
        jack_port_t *port = source->port_.load();
        if (!port)
            return 0;
        void *buffer = jack_port_get_buffer(port, frames);
        jack_midi_clear_buffer(buffer);
        std::unique_lock lock(source->mutex_, std::try_to_lock);
        if (!lock.owns_lock())
            return 0;
        // As many as the cycle's buffer takes; the rest, in order, at the next cycle.
        std::size_t sent = 0;
        for (const Bytes &m : source->pending_) {
            if (jack_midi_event_write(buffer, 0, m.data(), m.size()) != 0)
                break;
            ++sent;
        }
        if (sent > 0) {
            source->lastSent_ = std::chrono::steady_clock::now();
            source->sentCount_.fetch_add(int(sent));
            source->pending_.erase(source->pending_.begin(), source->pending_.begin() + long(sent));
        }
        return 0;
    }

    jack_client_t *client_ = nullptr;
    std::atomic<jack_port_t *> port_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Bytes> pending_;
    std::chrono::steady_clock::time_point lastSent_;
    std::atomic<int> sentCount_ = 0;
    std::atomic<std::uint64_t> cycles_ = 0;
    std::atomic<bool> serverGone_ = false;
};

} // namespace kalidon::testing
