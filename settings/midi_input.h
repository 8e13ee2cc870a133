#pragma once

#include "midi/midi_inputs.h"
#include "organ/midi_keys.h"
#include "shell/message_box.h"
#include "shell/problem_text.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QSettings;
class QWidget;

namespace kalidon {

class OrganController;

// The MIDI keyboard the organ is played from: the source chosen in the advanced options
// (remembered in the settings) or on the command line, wired to the organ's keys.
class MidiInput : public QObject
{
    Q_OBJECT

public:
    // owner: what a message box about the keyboard stands over.
    MidiInput(
            OrganController &organ, QSettings &settings, QWidget *owner, QObject *parent = nullptr);
    ~MidiInput() override;

    // The sources to choose from, without "none".
    QStringList sources() { return inputs_.list(); }

    // The source playing now; empty for none.
    QString chosen() const { return inputs_.openName(); }

    // The user's choice (empty: none): opened at once and remembered. A source that will not
    // open is told; the organ then has none.
    bool choose(const QString &name);

    // At start: the command line's source for this run, else the remembered one. Nothing is
    // shown when it is missing: the keyboard may simply be unplugged today. False with the
    // reason in lastError().
    bool start(const QString &commandLine);

    QString lastError() const { return problemText(inputs_.lastProblem()); }

    midi::MidiInputs &inputs() { return inputs_; }

    MidiKeys &keys() { return keys_; }

    // How a source that fails or goes away is told.
    ShowMessage showMessage;

private:
    void onGone(const QString &name);

    QSettings &settings_;
    QWidget *owner_;
    MidiKeys keys_;
    midi::MidiInputs inputs_;
    bool droppedTold_ = false;
};

} // namespace kalidon
