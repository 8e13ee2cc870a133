#pragma once

#include "common/result.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class RtMidiIn;

namespace kalidon::midi {

class JackMidiInput;
class JackWatch;
class MessageQueue;

// The system's MIDI sources another program or a keyboard plays into: ALSA sequencer ports
// first, then, while a JACK server runs, the MIDI outputs of other JACK clients. One of them
// is open at a time.
class MidiInputs : public QObject
{
    Q_OBJECT

public:
    explicit MidiInputs(QObject *parent = nullptr);
    ~MidiInputs() override;

    // The sources as they are now, by the names open() takes.
    QStringList list();

    // Opens the source listed as name, closing the one open before. False with lastProblem().
    bool open(const QString &name);
    void close();

    // The open source's name; empty while none is open.
    QString openName() const { return openName_; }

    Problem lastProblem() const { return lastError_; }

    // Every channel message of the open source, packed as the output ports take them, on
    // this object's thread, in the order they came.
    std::function<void(std::uint32_t message)> onMessage;
    // The open source left the system (unplugged, its program or JACK server gone). Told
    // once; the source is closed by then.
    std::function<void(const QString &name)> onGone;
    // Messages that came faster than they could be taken and were left out, counted since
    // the last time this was told.
    std::function<void(std::uint64_t count)> onDropped;

private:
    static void received(double, std::vector<unsigned char> *bytes, void *self);
    // From the thread that filled the queue: one hand-over at a time.
    void wake();
    void drain();
    void checkStillThere();

    bool isOpen() const { return alsaPort_ || jackPort_; }

    std::unique_ptr<RtMidiIn> alsaLister_;
    std::unique_ptr<JackWatch> jack_;
    // Declared before the ports, so it outlives the threads that fill it.
    std::unique_ptr<MessageQueue> queue_;
    std::atomic<bool> woken_ = false;
    std::unique_ptr<RtMidiIn> alsaPort_;
    std::unique_ptr<JackMidiInput> jackPort_;
    std::string portName_; // as RtMidi or JACK names it
    QString openName_;
    Problem lastError_;
    QTimer watch_;
};

} // namespace kalidon::midi
