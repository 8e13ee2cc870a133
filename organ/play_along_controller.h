#pragma once

#include "notes/play_along.h"
#include "recording/scheduler.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <map>
#include <vector>

namespace kalidon {

class NotesBoard;
class NotesController;
class OrganController;

// Play-along between the notes board and the organ: lights the key the melody line waits
// for, hears every key the organ is played with (computer keyboard, pointer, MIDI keyboard all
// end in the organ's press), marks a wrong one for a moment, and tells on the board how each
// line went. "האזן" plays the line once through the organ first. Esc, the board's button again
// or closing the board end it, and leave the organ as it was.
class PlayAlongController : public QObject
{
    Q_OBJECT

public:
    PlayAlongController(OrganController &organ, NotesController &notes, QObject *parent = nullptr);
    ~PlayAlongController() override;

    bool isRunning() const { return playAlong_.isRunning(); }

    bool isListening() const { return !listenSteps_.empty(); }

    const PlayAlong &playAlong() const { return playAlong_; }

    void onPlayAlongClicked(); // starts, or ends while running
    void onListenClicked(); // plays the line, or stops while it plays
    // Ends play-along and listening; the organ's keys as before them.
    void stop();

    // One step of "האזן": how long after the last, and how long its keys sound. Gentle and
    // steady, whatever the tempo slider says (that one is the recorder's).
    static constexpr std::int64_t listenStepMs = 600;
    static constexpr std::int64_t listenSoundMs = 480;
    // How long a wrong key shows as wrong.
    static constexpr std::int64_t wrongFlashMs = 350;
    // How long the note of a finished line stays; the melody's end stays till clicked.
    static constexpr std::int64_t lineNoteMs = 6000;

protected:
    // Esc ends it; while listening, any key stops the listening.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onKeyPlayed(int index);
    void showStep();
    void clearGuides();
    void flashWrong(int index);
    void unflash(int index);
    // Cancels the wrong keys' flashes still to end; their colour stays till the guides go.
    void dropFlashes();
    void listenTo(std::size_t step);
    void stopListening();
    void tell(const QString &text);
    NotesBoard *board() const;
    bool ownsWindow(const QObject *watched) const;

    OrganController &organ_;
    NotesController &notes_;
    // Gone already while the notes' controller, this one's parent, ends its children.
    QPointer<NotesController> notesAlive_;
    Scheduler &scheduler_;
    PlayAlong playAlong_;
    // A line's note goes after a while, or when the next line's comes.
    Scheduler::Ticket noteTicket_ = 0;

    // "האזן": the line's steps, when it began, the step that sounds and the next task.
    std::vector<PlayStep> listenSteps_;
    int listenLine_ = -1;
    std::int64_t listenStartMs_ = 0;
    std::size_t listenAt_ = 0;
    Scheduler::Ticket listenTicket_ = 0;
    std::map<int, Scheduler::Ticket> flashes_;
};

} // namespace kalidon
