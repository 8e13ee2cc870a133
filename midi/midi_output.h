#pragma once

#include "midi/midi_ports.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <functional>
#include <optional>
#include <vector>

namespace kalidon::midi {

// Any list control that can be cleared and given items with a device number as item data
// (QComboBox as it is; other lists through a small adapter).
template <typename L>
concept DeviceListControl = requires(L &list, const QString &name, int device)
{
    list.clear();
    list.addItem(name, QVariant(device));
};

// The plain device list the organ uses until a visible list takes its place.
struct DeviceList
{
    struct Item
    {
        QString name;
        int device;
    };

    std::vector<Item> items;

    void clear() { items.clear(); }

    void addItem(const QString &name, const QVariant &data)
    {
        items.push_back({name, data.toInt()});
    }

    QStringList names() const
    {
        QStringList all;
        for (const Item &item : items)
            all << item.name;
        return all;
    }
};

// The program-wide MIDI output: one handle, moduleOut, that every channel message uses.
class MidiOutput
{
public:
    explicit MidiOutput(MidiPorts &ports);
    ~MidiOutput();
    MidiOutput(const MidiOutput &) = delete;
    MidiOutput &operator=(const MidiOutput &) = delete;

    MidiHandle moduleOut() const { return moduleOut_; }

    MidiPorts &ports() const { return *ports_; }

    // Built-in synthesizer first, then the system's ports in their order; a device that
    // cannot tell its name is left out.
    template <DeviceListControl L>
    void listDevices(L &list)
    {
        list.clear();
        if (const auto name = ports_->deviceName(builtInSynthDevice))
            list.addItem(*name, QVariant(builtInSynthDevice));
        const int count = ports_->deviceCount();
        for (int id = 0; id < count; ++id) {
            if (const auto name = ports_->deviceName(id))
                list.addItem(*name, QVariant(id));
        }
    }

    bool open(int device);
    void close();

    // Moves moduleOut to device: the new output is opened first and the old one closed only
    // then, so a device that fails leaves the organ playing where it played. A failure goes
    // to onSwitchFailed once; the same failure again is not repeated until a switch
    // succeeds or forgetReportedFailure() is called (a user's explicit new try).
    bool switchTo(int device);
    void report(const QString &device, const Problem &why);

    void forgetReportedFailure() { reported_.reset(); }

    // The output the user plays through, by the name it was listed under: the last device
    // switched to, except by a fall-back while it is missing (it is then looked for again at
    // every re-open). Empty until the first switch.
    const std::optional<QString> &chosenName() const { return chosenName_; }

    // Of a filled list, the entry of the chosen device, else the first (0), else -1.
    int chosenEntry(const QStringList &names) const
    {
        const int at = chosenName_ ? int(names.indexOf(*chosenName_)) : -1;
        return at >= 0 ? at : (names.isEmpty() ? -1 : 0);
    }

    // The same, for re-opening: when the chosen device has left the system, the switch to
    // the first entry that follows is a fall-back that keeps the choice, and says so once.
    int entryToReopen(const QStringList &names);

    // The name of the device moduleOut is open on; empty while none is.
    QString currentName() const { return currentName_; }

    // The device that would not open, and why.
    std::function<void(const QString &device, const Problem &reason)> onSwitchFailed;
    // The output in use went away with its system (its JACK server quit): the organ plays on
    // through the built-in synthesizer, and this is told once, after the switch.
    std::function<void(const QString &device, const Problem &reason)> onOutputLost;
    void send(int status, int data1, int data2);
    // The same message on a handle other than moduleOut (a key's release goes where its
    // note-on went, even after moduleOut moved on).
    bool sendOn(MidiHandle handle, int status, int data1, int data2);

private:
    void onPortLost();

    MidiPorts *ports_;
    MidiHandle moduleOut_ = 0;
    std::optional<QString> chosenName_;
    QString currentName_;
    QString vanished_;
    // The chosen device that was told missing; not told again until it is back.
    std::optional<QString> missingTold_;
    bool fallingBack_ = false;
    std::optional<std::pair<QString, Problem>> reported_;
};

} // namespace kalidon::midi
