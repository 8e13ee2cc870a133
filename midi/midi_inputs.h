#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class RtMidiIn;

namespace kalidon::midi {

class JackWatch;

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

    // Opens the source listed as name, closing the one open before. False with lastError().
    bool open(const QString &name);
    void close();

    // The open source's name; empty while none is open.
    QString openName() const { return openName_; }

    QString lastError() const { return lastError_; }

    // Every channel message of the open source, packed as the output ports take them, on
    // this object's thread.
    std::function<void(std::uint32_t message)> onMessage;
    // The open source left the system (unplugged, its program or JACK server gone). Told
    // once; the source is closed by then.
    std::function<void(const QString &name)> onGone;

private:
    enum class Api { Alsa, Jack };

    struct Delivery;

    static void received(double, std::vector<unsigned char> *bytes, void *delivery);
    void deliver(std::uint64_t generation, std::uint32_t message);
    void checkStillThere();

    std::unique_ptr<RtMidiIn> alsaLister_;
    std::unique_ptr<JackWatch> jack_;
    std::unique_ptr<RtMidiIn> port_;
    std::unique_ptr<Delivery> delivery_;
    Api api_ = Api::Alsa;
    std::string portName_; // as RtMidi or JACK names it
    QString openName_;
    QString lastError_;
    std::uint64_t generation_ = 0;
    QTimer watch_;
};

} // namespace kalidon::midi
