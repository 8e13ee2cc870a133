/*
 * Turns a notes sheet into melody lines of steps and follows the user through them key by key.
 * MelodySteps splits a line at blanks, keeps the tokens whose every character is a key caption,
 * and settles each "." by the plain keys nearest it. MelodyLines numbers every sheet line and
 * gives consecutive melody lines one melody number. PlayAlong::start builds those lines once and
 * begins near the cursor. Each press then moves through the steps, gathering chord keys in
 * played_, and at a line's end records a summary and goes on within the same melody or stops.
 */
#include "notes/play_along.h"

#include "common/key_table.h"

#include <algorithm>
#include <cstdlib>

namespace kalidon {

namespace {

// The keys that carry this caption: one, or two for ".", none for anything else.
std::vector<int> KeysCaptioned(QChar c)
{
    // The whole keyLetters table is scanned; a key matches when its caption equals the character's
    // UTF-16 unit.
    std::vector<int> keys;
    for (const KeyLetter &letter : keyLetters) {
        if (letter.caption == c.unicode())
            keys.push_back(letter.index);
    }
    // The key whose own computer key types the caption comes first: it is meant when
    // nothing around tells otherwise.
    std::stable_sort(keys.begin(), keys.end(), [](int a, int b) {
        const auto ownKey = [](int k) {
            // Looks the key up by its offset from firstLetteredKey, so this relies on the table's
            // order by key index.
            const KeyLetter &l = keyLetters[static_cast<std::size_t>(k - firstLetteredKey)];
            return l.caption == l.computerKey;
        };
        // Own-key candidates go before the rest; the stable sort keeps table order within each
        // group.
        return ownKey(a) && !ownKey(b);
    });
    return keys;
}

struct Token
{
    qsizetype column;
    qsizetype length;
    std::vector<std::vector<int>> letters; // each character's candidate keys
};

// The candidate nearest the keys already known around it.
int Nearest(const std::vector<int> &candidates, const std::vector<int> &around)
{
    if (around.empty())
        return candidates.front();
    int best = candidates.front();
    // Only a strictly nearer candidate replaces the current one, so on a tie the earlier candidate
    // wins and the own-key order decides.
    int bestDistance = keyCount;
    for (const int c : candidates) {
        for (const int k : around) {
            if (std::abs(c - k) < bestDistance) {
                bestDistance = std::abs(c - k);
                best = c;
            }
        }
    }
    return best;
}

// The keys of a token's own unambiguous letters.
std::vector<int> PlainKeys(const Token &token)
{
    std::vector<int> keys;
    for (const auto &letter : token.letters) {
        if (letter.size() == 1)
            keys.push_back(letter.front());
    }
    return keys;
}

} // namespace

std::vector<PlayStep> MelodySteps(QStringView line)
{
    std::vector<Token> notes;
    // Tokens that are not steps: words, bars and the like.
    int others = 0;
    for (qsizetype at = 0; at < line.size();) {
        if (line[at].isSpace()) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < line.size() && !line[end].isSpace())
            ++end;
        Token token{at, end - at, {}};
        // The loop stops at the first character with no key, because letters then falls behind i -
        // at. For "Zq", if q is printed on no key, one entry is gathered against a length of 2,
        // and the token counts as other.
        for (qsizetype i = at; i < end && token.letters.size() == static_cast<std::size_t>(i - at);
                ++i) {
            std::vector<int> keys = KeysCaptioned(line[i]);
            if (!keys.empty())
                token.letters.push_back(std::move(keys));
        }
        if (token.letters.size() == static_cast<std::size_t>(token.length))
            notes.push_back(std::move(token));
        else
            ++others;
        at = end;
    }
    // "Z Z B |" has three notes against one other and is a melody; "Z word" has one against one
    // and is not.
    if (notes.empty() || static_cast<int>(notes.size()) <= others)
        return {};

    std::vector<PlayStep> steps;
    for (std::size_t n = 0; n < notes.size(); ++n) {
        // A "." goes with the chord's other keys, else with the nearest notes before or after.
        std::vector<int> around = PlainKeys(notes[n]);
        // Widens the distance d, looking before and then after, until some token has plain keys or
        // both ends of the line are passed.
        for (std::size_t d = 1; around.empty() && (d <= n || n + d < notes.size()); ++d) {
            if (d <= n)
                around = PlainKeys(notes[n - d]);
            if (around.empty() && n + d < notes.size())
                around = PlainKeys(notes[n + d]);
        }
        PlayStep step{{}, notes[n].column, notes[n].length};
        for (const auto &letter : notes[n].letters)
            step.keys.push_back(Nearest(letter, around));
        // Sorting and removing duplicates makes "ZZ" a single key, which keeps PlayStep's
        // ascending, unique rule.
        std::sort(step.keys.begin(), step.keys.end());
        step.keys.erase(std::unique(step.keys.begin(), step.keys.end()), step.keys.end());
        steps.push_back(std::move(step));
    }
    return steps;
}

std::vector<MelodyLine> MelodyLines(QStringView sheet)
{
    std::vector<MelodyLine> lines;
    int number = 0;
    int melody = 0;
    bool inMelody = false;
    // Splitting keeps empty parts, so number stays the 0-based index of the text line that
    // cursorLine is compared with.
    for (const QStringView line : sheet.split(u'\n')) {
        std::vector<PlayStep> steps = MelodySteps(line);
        if (steps.empty()) {
            // A run of several non-melody lines still raises melody by only one.
            if (inMelody)
                ++melody;
            inMelody = false;
        } else {
            lines.push_back({number, melody, std::move(steps)});
            inMelody = true;
        }
        ++number;
    }
    return lines;
}

bool PlayAlong::start(QStringView sheet, int cursorLine)
{
    // Stopping first means a sheet without melody lines leaves play-along not running.
    stop();
    lines_ = MelodyLines(sheet);
    if (lines_.empty())
        return false;
    std::size_t from = 0;
    // When no melody line lies at or below the cursor, from stays 0, the sheet's first.
    const auto below =
            std::find_if(lines_.begin(), lines_.end(), [cursorLine](const MelodyLine &l) {
                return l.line >= cursorLine;
            });
    if (below != lines_.end())
        from = static_cast<std::size_t>(below - lines_.begin());
    running_ = true;
    beginLine(from);
    return true;
}

void PlayAlong::stop()
{
    running_ = false;
    played_.clear();
}

void PlayAlong::beginLine(std::size_t line)
{
    lineAt_ = line;
    stepAt_ = 0;
    played_.clear();
    stepMissed_ = false;
    rightFirstTime_ = 0;
    firstPressMs_ = -1;
}

std::vector<int> PlayAlong::waitingKeys() const
{
    std::vector<int> keys;
    if (!running_)
        return keys;
    for (const int k : step().keys) {
        if (std::find(played_.begin(), played_.end(), k) == played_.end())
            keys.push_back(k);
    }
    return keys;
}

PlayAlong::Press PlayAlong::press(int key)
{
    if (!running_)
        return Press::Wrong;
    // Any first press of the line, right or wrong, starts its timing.
    if (firstPressMs_ < 0)
        firstPressMs_ = clock_.nowMs();
    const std::vector<int> &keys = step().keys;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        // A step with a miss still advances once it is completed, but it no longer counts as right
        // the first time.
        stepMissed_ = true;
        return Press::Wrong;
    }
    // Pressing a chord key again does not count it twice.
    if (std::find(played_.begin(), played_.end(), key) == played_.end())
        played_.push_back(key);
    if (played_.size() < keys.size())
        return Press::ChordPart;

    if (!stepMissed_)
        ++rightFirstTime_;
    played_.clear();
    stepMissed_ = false;
    if (++stepAt_ < line().steps.size())
        return Press::Right;

    // The summary is taken before beginLine clears the counters it reads.
    summary_ = {
            rightFirstTime_, static_cast<int>(line().steps.size()), clock_.nowMs() - firstPressMs_};
    const std::size_t next = lineAt_ + 1;
    if (next < lines_.size() && lines_[next].melody == line().melody) {
        beginLine(next);
        return Press::LineDone;
    }
    stop();
    return Press::MelodyDone;
}

} // namespace kalidon
