/*
 * Runs play-along and listening between the notes board and the organ. Play-along hands the
 * board's text and cursor line to a PlayAlong, lights the keys it waits for as guides, and feeds
 * it every key the organ reports, turning each verdict into guides, wrong-key flashes or a note on
 * the board. Listening copies one line's steps and plays them on a fixed schedule through the
 * scheduler, pressing and releasing the keys itself. A non-empty listenSteps_ alone marks
 * listening; an application-wide key filter ends listening on a fresh key press and both modes on
 * Esc.
 */
#include "organ/play_along_controller.h"

#include "notes/notes_controller.h"
#include "organ/organ_controller.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace kalidon {

namespace {

QString Seconds(std::int64_t ms)
{
    // Milliseconds as seconds with one decimal: 12345 gives "12.3".
    return QString::number(static_cast<double>(ms) / 1000.0, 'f', 1);
}

QString LineSummary(const PlayAlong::Summary &s)
{
    return QStringLiteral("נכונים בפעם הראשונה: %1 מתוך %2\nזמן: %3 שניות")
            .arg(s.rightFirstTime)
            .arg(s.steps)
            .arg(Seconds(s.ms));
}

const QString noMelody = QStringLiteral("אין בלוח שורת תווים לנגינה: שורה של אותיות הקלידים, "
                                        "כמו Z Z B B N N B");

} // namespace

PlayAlongController::PlayAlongController(
        OrganController &organ, NotesController &notes, QObject *parent)
    : QObject(parent),
      organ_(organ),
      notes_(notes),
      notesAlive_(&notes),
      scheduler_(organ.scheduler()),
      playAlong_(organ.organ().noteTimer().clock())
{
    connect(&notes_, &NotesController::playAlongRequested, this,
            &PlayAlongController::onPlayAlongClicked);
    connect(&notes_, &NotesController::listenRequested, this,
            &PlayAlongController::onListenClicked);
    // A closed board, or a text that changed under the line, ends it.
    connect(&notes_, &NotesController::boardOpenChanged, this, [this](bool open) {
        if (!open)
            stop();
    });
    connect(&notes_, &NotesController::boardNotesChanged, this, &PlayAlongController::stop);
    // Every key the organ reports, whatever played it, arrives through keyPlayed.
    connect(&organ_.organ(), &Organ::keyPlayed, this, &PlayAlongController::onKeyPlayed);
    // After the organ's keyboard, so this hears a key first.
    qApp->installEventFilter(this);
}

PlayAlongController::~PlayAlongController()
{
    qApp->removeEventFilter(this);
    stop();
}

NotesBoard *PlayAlongController::board() const
{
    // notesAlive_ goes null once the notes controller is gone, so nothing reaches notes_ after
    // that; a closed board also gives null, and callers then skip all board work.
    return notesAlive_ && notes_.isBoardOpen() ? notes_.board() : nullptr;
}

void PlayAlongController::tell(const QString &text)
{
    // A pending removal of an earlier line's note is cancelled, since the new text replaces it; an
    // empty text clears the note.
    scheduler_.cancel(noteTicket_);
    noteTicket_ = 0;
    if (NotesBoard *b = board())
        b->showPlayNote(text);
}

void PlayAlongController::onPlayAlongClicked()
{
    if (isRunning()) {
        stop();
        return;
    }
    NotesBoard *b = board();
    if (!b)
        return;
    stopListening();
    // A false start means no melody line was found at the cursor, and the board is told so.
    if (!playAlong_.start(b->notesText(), b->cursorLine())) {
        tell(noMelody);
        return;
    }
    tell(QString());
    b->setPlayingAlong(true);
    showStep();
    // Focus goes to the organ so the computer keyboard plays it at once.
    emit notes_.organFocusWanted();
}

void PlayAlongController::stop()
{
    stopListening();
    playAlong_.stop();
    dropFlashes();
    clearGuides();
    // Only a line's timed note is cleared here; the melody's final note has no ticket and stays.
    if (noteTicket_)
        tell(QString());
    if (NotesBoard *b = board())
        b->setPlayingAlong(false);
}

void PlayAlongController::clearGuides()
{
    Organ &organ = organ_.organ();
    for (int i = 0; i < keyCount; ++i)
        organ.setGuide(i, KeyGuide::None);
}

void PlayAlongController::showStep()
{
    clearGuides();
    // Guides are cleared first so the previous step's keys lose their light even when play-along
    // has ended.
    if (!isRunning())
        return;
    // Every waiting key lights, so each key of a chord shows.
    for (const int key : playAlong_.waitingKeys())
        organ_.organ().setGuide(key, KeyGuide::PlayMe);
    const PlayStep &step = playAlong_.step();
    if (NotesBoard *b = board())
        b->markStep(playAlong_.line().line, step.column, step.length);
}

void PlayAlongController::onKeyPlayed(int index)
{
    // A recording played back is not the user's playing.
    if (organ_.isPlaying())
        return;
    // Any key the user plays ends listening before it is judged.
    stopListening();
    if (!isRunning())
        return;
    switch (playAlong_.press(index)) {
    case PlayAlong::Press::Wrong:
        flashWrong(index);
        break;
    case PlayAlong::Press::Right:
    case PlayAlong::Press::ChordPart:
        // Right and ChordPart both redraw the guides from the keys still waited for.
        showStep();
        break;
    case PlayAlong::Press::LineDone:
        tell(LineSummary(playAlong_.summary()));
        // The line's summary stays lineNoteMs, 6 seconds; the callback zeroes noteTicket_ before
        // clearing so stop() no longer sees a timed note.
        noteTicket_ = scheduler_.callAt(scheduler_.nowMs() + lineNoteMs, [this] {
            noteTicket_ = 0;
            tell(QString());
        });
        showStep();
        break;
    case PlayAlong::Press::MelodyDone: {
        // The summary is read before stop(), which ends playAlong_, and told after it, since
        // stop() clears a timed note; with no ticket this one stays.
        const QString summary = LineSummary(playAlong_.summary());
        stop();
        tell(QStringLiteral("סוף המנגינה, כל הכבוד!\n") + summary);
        break;
    }
    }
}

void PlayAlongController::flashWrong(int index)
{
    organ_.organ().setGuide(index, KeyGuide::Wrong);
    // A repeated wrong press cancels the earlier un-flash, so the red lasts 350 ms from the latest
    // press.
    if (const auto earlier = flashes_.find(index); earlier != flashes_.end())
        scheduler_.cancel(earlier->second);
    flashes_[index] = scheduler_.callAt(scheduler_.nowMs() + wrongFlashMs, [this, index] {
        unflash(index);
    });
}

void PlayAlongController::dropFlashes()
{
    for (const auto &[key, ticket] : flashes_)
        scheduler_.cancel(ticket);
    flashes_.clear();
}

void PlayAlongController::unflash(int index)
{
    flashes_.erase(index);
    const std::vector<int> waiting = playAlong_.waitingKeys();
    const bool waited = std::find(waiting.begin(), waiting.end(), index) != waiting.end();
    // When the flash ends, the key returns to its play-me light if the melody still waits for it,
    // else to none.
    organ_.organ().setGuide(index, waited ? KeyGuide::PlayMe : KeyGuide::None);
}

void PlayAlongController::onListenClicked()
{
    if (isListening()) {
        stopListening();
        return;
    }
    NotesBoard *b = board();
    if (!b)
        return;
    PlayAlong found(organ_.organ().noteTimer().clock());
    // While play-along runs, listening plays its current line; otherwise a local PlayAlong finds
    // the line at the cursor.
    const PlayAlong &line = isRunning() ? playAlong_ : found;
    if (!isRunning() && !found.start(b->notesText(), b->cursorLine())) {
        tell(noMelody);
        return;
    }
    if (!isRunning())
        tell(QString());
    // The steps are copied into listenSteps_, so the local PlayAlong may end with this call.
    listenSteps_ = line.line().steps;
    listenLine_ = line.line().line;
    listenStartMs_ = scheduler_.nowMs();
    dropFlashes();
    // Flashes and guides are cleared so only the listening's keys light.
    clearGuides();
    b->setListening(true);
    emit notes_.organFocusWanted();
    listenTo(0);
}

void PlayAlongController::listenTo(std::size_t step)
{
    listenAt_ = step;
    const PlayStep &s = listenSteps_[step];
    Organ &organ = organ_.organ();
    for (const int key : s.keys) {
        organ.setGuide(key, KeyGuide::PlayMe);
        organ.pressKeyToShow(key);
    }
    if (NotesBoard *b = board())
        b->markStep(listenLine_, s.column, s.length);
    // Every time is counted from listenStartMs_, not chained, so delays do not add up: step 2
    // begins at 1200 ms, its keys release at 1680 ms and step 3 begins at 1800 ms.
    const std::int64_t began = listenStartMs_ + static_cast<std::int64_t>(step) * listenStepMs;
    listenTicket_ = scheduler_.callAt(began + listenSoundMs, [this, step] {
        Organ &organ = organ_.organ();
        for (const int key : listenSteps_[step].keys) {
            if (organ.isShown(key))
                organ.releaseKey(key);
            organ.setGuide(key, KeyGuide::None);
        }
        // After the last step's keys go, listening ends by itself.
        if (step + 1 >= listenSteps_.size()) {
            listenTicket_ = 0;
            stopListening();
            return;
        }
        listenTicket_ = scheduler_.callAt(
                listenStartMs_ + static_cast<std::int64_t>(step + 1) * listenStepMs, [this, step] {
                    listenTo(step + 1);
                });
    });
}

void PlayAlongController::stopListening()
{
    // Empty steps mean no listening, so the call does nothing and callers may make it freely.
    if (listenSteps_.empty())
        return;
    scheduler_.cancel(listenTicket_);
    listenTicket_ = 0;
    Organ &organ = organ_.organ();
    // Whatever it holds stops with it: no note of the listening goes on sounding.
    for (const int key : listenSteps_[listenAt_].keys) {
        if (organ.isShown(key))
            organ.releaseKey(key);
    }
    listenSteps_.clear();
    listenLine_ = -1;
    if (NotesBoard *b = board())
        b->setListening(false);
    // Play-along's guides and mark come back while it runs; otherwise the guides go and
    // markStep(-1, 0, 0) removes the mark.
    if (isRunning()) {
        showStep();
    } else {
        clearGuides();
        if (NotesBoard *b = board())
            b->markStep(-1, 0, 0);
    }
}

bool PlayAlongController::ownsWindow(const QObject *watched) const
{
    const auto *w = qobject_cast<const QWidget *>(watched);
    if (!w)
        return false;
    const QWidget *window = w->window();
    const NotesBoard *b = board();
    // Only key presses in the board's own window or the window holding it count.
    return b && (window == b || window == b->parentWidget());
}

bool PlayAlongController::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses matter, and only while one of the two modes runs.
    if (event->type() != QEvent::KeyPress || (!isRunning() && !isListening()))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // A dialog over the organ keeps its own Esc.
    if (!ownsWindow(watched))
        return false;
    if (key->key() == Qt::Key_Escape) {
        stop();
        // Esc is consumed; every other key goes on to the organ.
        return true;
    }
    // A held key's auto-repeat leaves listening alone; only a fresh press stops it.
    if (!key->isAutoRepeat())
        stopListening();
    return false;
}

} // namespace kalidon
