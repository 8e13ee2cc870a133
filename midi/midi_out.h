#pragma once

#include "midi/midi_ports.h"

#include <QString>
#include <QVariant>

#include <concepts>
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
};

// The program-wide MIDI output: one handle, moduleOut, that every channel message uses.
class MIDI_OUT
{
public:
    explicit MIDI_OUT(MidiPorts &ports) : ports_(&ports) { }

    MidiHandle moduleOut() const { return moduleOut_; }

    MidiPorts &ports() const { return *ports_; }

    // Built-in synthesizer first, then the system's ports in their order; a device that
    // cannot tell its name is left out.
    template <DeviceListControl L>
    void ListMidiOutDevices(L &list)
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

    bool OpenMidiOut(int device);
    void CloseMidiOut();
    void SendMidiShort(int status, int data1, int data2);
    // The same message on a handle other than moduleOut (a key's release goes where its
    // note-on went, even after moduleOut moved on).
    bool SendMidiShortOn(MidiHandle handle, int status, int data1, int data2);

private:
    MidiPorts *ports_;
    MidiHandle moduleOut_ = 0;
};

} // namespace kalidon::midi
