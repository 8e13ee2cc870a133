/*
 * Connects the MIDI source callbacks to the organ's keys. Each message plays a key. A source that
 * disappears releases all keys and is reported. A burst of dropped messages is reported once for
 * each source chosen. The name is saved and synced before the source is opened.
 */
#include "settings/midi_input.h"

#include <QSettings>

namespace kalidon {

namespace {
const QString midiInSettingsKey = QStringLiteral("more/midiIn");
}

MidiInput::MidiInput(OrganController &organ, QSettings &settings, QWidget *owner, QObject *parent)
    : QObject(parent),
      settings_(settings),
      owner_(owner),
      keys_(organ)
{
    // showMessage is public and can be replaced; when it is null, nothing is shown.
    showMessage = &ShowNoticeBox;
    inputs_.onMessage = [this](std::uint32_t message) {
        keys_.play(message);
    };
    inputs_.onGone = [this](const QString &name) {
        onGone(name);
    };
    inputs_.onDropped = [this](std::uint64_t count) {
        // Once per source: a keyboard that floods goes on flooding.
        if (droppedTold_ || !showMessage)
            return;
        // Reset only in choose(), so start() keeps whatever state came before.
        droppedTold_ = true;
        showMessage(owner_,
                QStringLiteral("%1 הודעות מכניסת המידי \"%2\" הגיעו מהר יותר מכפי שהקלידון "
                               "יכול לקבל, ולא נוגנו ולא הוקלטו.")
                        .arg(count)
                        .arg(inputs_.openName()));
    };
}

MidiInput::~MidiInput()
{
    // The callbacks are cleared first, so closing cannot report a lost source or dropped messages
    // to an object being destroyed.
    inputs_.onGone = nullptr;
    inputs_.onDropped = nullptr;
    inputs_.close();
    keys_.releaseAll();
}

bool MidiInput::choose(const QString &name)
{
    droppedTold_ = false;
    // Closing and releasing come before opening, so keys held by the old source do not stay
    // sounding.
    inputs_.close();
    keys_.releaseAll();
    // Saved before the open is tried, so a source that fails now is tried again at the next start.
    settings_.setValue(midiInSettingsKey, name);
    settings_.sync();
    // An empty name means no source: it succeeds without opening anything.
    if (name.isEmpty() || inputs_.open(name))
        return true;
    if (showMessage)
        showMessage(owner_,
                QStringLiteral("לא ניתן לנגן מכניסת המידי \"%1\":\n%2.").arg(name, lastError()));
    return false;
}

bool MidiInput::start(const QString &commandLine)
{
    const QString name =
            commandLine.isEmpty() ? settings_.value(midiInSettingsKey).toString() : commandLine;
    // The command line's name is not saved, and a failure here shows no message.
    return name.isEmpty() || inputs_.open(name);
}

void MidiInput::onGone(const QString &name)
{
    keys_.releaseAll();
    if (showMessage)
        showMessage(owner_,
                QStringLiteral("כניסת המידי \"%1\" נותקה, והקלידים שניגנו ממנה שוחררו.\n"
                               "כשתחובר שוב, בחרו בה באפשרויות המתקדמות (+).")
                        .arg(name));
}

} // namespace kalidon
