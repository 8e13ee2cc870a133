#pragma once

#include "common/clock.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace kalidon {

// One thing to play in a melody line: a key, or a chord of keys written together ("ZB"), and
// where its letters stand in the line.
struct PlayStep
{
    std::vector<int> keys; // organ keys, ascending, each once
    qsizetype column = 0;
    qsizetype length = 0;

    bool operator==(const PlayStep &) const = default;
};

// The steps of one line of a notes sheet, empty when it is no melody line. A token (letters
// between blanks) is a step when each of its characters is printed on an organ key; a line is
// a melody line when such tokens outnumber the others, which are passed over ("Z Z B |",
// a Hebrew word beside the notes). Titles, words and empty lines have none. The "." is printed
// on two keys: it is the one nearer the notes around it, the full-stop key when alone.
std::vector<PlayStep> MelodySteps(QStringView line);

// A melody line of a sheet: its number among the sheet's lines, and which melody it belongs
// to (lines with nothing between them make one melody).
struct MelodyLine
{
    int line = 0;
    int melody = 0;
    std::vector<PlayStep> steps;
};

// Every melody line of a sheet, lines separated by '\n'.
std::vector<MelodyLine> MelodyLines(QStringView sheet);

// Playing along a notes sheet: which step waits, what a press of a key does to it, and how
// the line went. No widgets; the clock is the caller's, so a test can move it by hand.
class PlayAlong
{
public:
    explicit PlayAlong(const Clock &clock) : clock_(clock) { }

    enum class Press {
        Right, // the step is played and the next waits
        ChordPart, // a key of the waiting chord; the rest of it still waits
        Wrong, // not a key of the waiting step: nothing moves
        LineDone, // the line's last step: its summary is ready, the next line waits
        MelodyDone, // the melody's last step: its summary is ready, and play-along ends
    };

    // How a line went: steps played right at the first try, out of all, and the time from
    // the line's first key to its last.
    struct Summary
    {
        int rightFirstTime = 0;
        int steps = 0;
        std::int64_t ms = 0;
    };

    // Starts on the melody line at cursorLine, else the next one below it, else the sheet's
    // first; false (and not running) when the sheet has none.
    bool start(QStringView sheet, int cursorLine);
    void stop();

    bool isRunning() const { return running_; }

    // While running: the line and step that wait.
    const MelodyLine &line() const { return lines_[lineAt_]; }

    const PlayStep &step() const { return line().steps[stepAt_]; }

    int stepIndex() const { return static_cast<int>(stepAt_); }

    // The keys of the waiting step not yet played.
    std::vector<int> waitingKeys() const;

    // A key of the organ was played (pressed afresh).
    Press press(int key);

    // The line finished last.
    const Summary &summary() const { return summary_; }

private:
    void beginLine(std::size_t line);

    const Clock &clock_;
    std::vector<MelodyLine> lines_;
    std::size_t lineAt_ = 0;
    std::size_t stepAt_ = 0;
    bool running_ = false;
    std::vector<int> played_; // keys of the waiting chord already played
    bool stepMissed_ = false;
    int rightFirstTime_ = 0;
    std::int64_t firstPressMs_ = -1;
    Summary summary_;
};

} // namespace kalidon
