// Play-along's reading of a notes sheet and its rules, on a clock moved by hand.
#include "common/clock.h"
#include "notes/play_along.h"
#include "test_main.h"

#include <QTest>

using namespace kalidon;

using Keys = std::vector<std::vector<int>>;
// Registers the list-of-chords type with Qt's meta-type system, which QTest needs before Keys can
// be a data column and a QFETCH type.
Q_DECLARE_METATYPE(Keys)

namespace {
// Keeps only the keys of each step, so the data rows compare chords and ignore where each step
// stands in the line.
Keys KeysOf(const std::vector<PlayStep> &steps)
{
    Keys keys;
    for (const PlayStep &s : steps)
        keys.push_back(s.keys);
    return keys;
}

// Renders keys for failure messages, with chords joined by '+' and steps by spaces, so {{24, 31},
// {33}} shows as "24+31 33". qstrdup allocates with new[], which QTest frees after printing.
char *Shown(const Keys &keys)
{
    QStringList steps;
    for (const auto &step : keys) {
        QStringList k;
        for (const int key : step)
            k << QString::number(key);
        steps << k.join(u'+');
    }
    return qstrdup(qPrintable(steps.join(u' ')));
}
} // namespace

namespace QTest {
// QCOMPARE prints two differing Keys values through this specialisation.
template <>
char *toString(const Keys &keys)
{
    return Shown(keys);
}
} // namespace QTest

class TestPlayAlong : public QObject
{
    Q_OBJECT

private slots:
    void sheetLines_data();
    void sheetLines();
    void stepsKnowWhereTheirLettersStand();
    void melodiesAreTheLinesBetweenOthers();
    void startsAtTheCursorsMelodyLine();
    void playingALineCountsRightFirstTime();
};

void TestPlayAlong::sheetLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Keys>("keys");
    // Each capital letter standing alone is a one-key step, and repeated letters give repeated
    // steps.
    QTest::newRow("melody") << QStringLiteral("Z Z B B N N B")
                            << Keys{{24}, {24}, {31}, {31}, {33}, {33}, {31}};
    QTest::newRow("empty") << QString() << Keys{};
    QTest::newRow("blanks only") << QStringLiteral("  \t ") << Keys{};
    QTest::newRow("Hebrew title") << QStringLiteral("כוכב קטן - עממי") << Keys{};
    // Capitals inside ordinary words make no notes, so the words stay text.
    QTest::newRow("Latin title") << QStringLiteral("Ode to Joy") << Keys{};
    QTest::newRow("any blanks between") << QStringLiteral("\tZ  X   C ") << Keys{{24}, {26}, {28}};
    QTest::newRow("top row and digits") << QStringLiteral(
            "U 7 U 7 U R Y T E") << Keys{{52}, {51}, {52}, {51}, {52}, {47}, {50}, {48}, {45}};
    QTest::newRow("comma and slash") << QStringLiteral(", / E R") << Keys{{36}, {40}, {45}, {47}};
    // The key that carries the caption, not the computer key that types it.
    QTest::newRow("the three captions")
            << QStringLiteral("; ' . /") << Keys{{37}, {39}, {38}, {40}};
    QTest::newRow("L is no caption") << QStringLiteral("L L") << Keys{};
    QTest::newRow("minus is no caption") << QStringLiteral("- -") << Keys{};
    // Among top-row letters the dot gives 58, between P's 57 and ['s 59, while on its own it gives
    // 38.
    QTest::newRow("dot among the top row")
            << QStringLiteral("O P . [ ]") << Keys{{55}, {57}, {58}, {59}, {60}};
    QTest::newRow("dot alone") << QStringLiteral(".") << Keys{{38}};
    // A dot joined to a letter follows that letter's row: after P it is 58, after M it is 38.
    QTest::newRow("dot in a chord") << QStringLiteral("P. M.") << Keys{{57, 58}, {35, 38}};
    QTest::newRow("chords") << QStringLiteral("ZB N BZ") << Keys{{24, 31}, {33}, {24, 31}};
    // A chord holds each key once.
    QTest::newRow("a letter twice in a chord") << QStringLiteral("ZZ") << Keys{{24}};
    QTest::newRow("lower case is text") << QStringLiteral("z z b") << Keys{};
    // Four notes beside one word still make a melody line, and the word is dropped.
    QTest::newRow("Hebrew word after the notes")
            << QStringLiteral("Z Z B B פעמיים") << Keys{{24}, {24}, {31}, {31}};
    QTest::newRow("Hebrew sentence with one capital") << QStringLiteral("פרק I") << Keys{};
    QTest::newRow("bar lines") << QStringLiteral("Z Z | B B |") << Keys{{24}, {24}, {31}, {31}};
    // A token containing a letter that is no key is skipped, and the notes around it are kept.
    QTest::newRow("a token with a non-key letter")
            << QStringLiteral("Z Z B x2") << Keys{{24}, {24}, {31}};
    // With two notes and two words the line counts as text and gives no steps.
    QTest::newRow("as many words as notes") << QStringLiteral("Z B שיר שני") << Keys{};
}

void TestPlayAlong::sheetLines()
{
    QFETCH(QString, line);
    QFETCH(Keys, keys);
    QCOMPARE(KeysOf(MelodySteps(line)), keys);
}

void TestPlayAlong::stepsKnowWhereTheirLettersStand()
{
    // Columns are character offsets in the line. ZB starts after two blanks (column 2, length 2),
    // and N comes after those, ZB and two more blanks (2 + 2 + 2 = 6). The Hebrew word adds no
    // step.
    const std::vector<PlayStep> steps = MelodySteps(u"  ZB  N פעם");
    QCOMPARE(steps.size(), std::size_t(2));
    QCOMPARE(steps[0].column, 2);
    QCOMPARE(steps[0].length, 2);
    QCOMPARE(steps[1].column, 6);
    QCOMPARE(steps[1].length, 1);
}

void TestPlayAlong::melodiesAreTheLinesBetweenOthers()
{
    // Sheet rows count from 0: the title is row 0, Z X and C V are rows 1 and 2, the blank is 3,
    // the second title is 4, then come rows 5 and 6.
    const std::vector<MelodyLine> lines = MelodyLines(u"כותרת\nZ X\nC V\n\nשיר שני\nB N\nM\n");
    QCOMPARE(lines.size(), std::size_t(4));
    QCOMPARE(lines[0].line, 1);
    QCOMPARE(lines[1].line, 2);
    QCOMPARE(lines[2].line, 5);
    QCOMPARE(lines[3].line, 6);
    // The blank row and the title between them start a new melody, so rows 1 and 2 share one
    // melody and rows 5 and 6 share another.
    QCOMPARE(lines[0].melody, lines[1].melody);
    QVERIFY(lines[2].melody != lines[1].melody);
    QCOMPARE(lines[2].melody, lines[3].melody);
}

void TestPlayAlong::startsAtTheCursorsMelodyLine()
{
    ManualClock clock;
    PlayAlong p(clock);
    // Titles sit at rows 0 and 3, melodies at rows 1 and 4, and a blank at row 2.
    const QString sheet = QStringLiteral("כותרת\nZ X\n\nשיר\nQ W\n");
    QVERIFY(p.start(sheet, 4));
    QCOMPARE(p.line().line, 4);
    // On a title: the melody under it.
    QVERIFY(p.start(sheet, 3));
    QCOMPARE(p.line().line, 4);
    // From the first title, the melody line below it, row 1, is chosen.
    QVERIFY(p.start(sheet, 0));
    QCOMPARE(p.line().line, 1);
    // Below the last melody line: the sheet's first.
    QVERIFY(p.start(sheet, 9));
    QCOMPARE(p.line().line, 1);
    // A sheet with no melody line does not start, and play-along stays stopped.
    QVERIFY(!p.start(QStringLiteral("כותרת\n\nמילים בלבד"), 0));
    QVERIFY(!p.isRunning());
}

void TestPlayAlong::playingALineCountsRightFirstTime()
{
    // The clock starts at 5000 ms, so the durations below are differences, not absolute times.
    ManualClock clock(5000);
    PlayAlong p(clock);
    QVERIFY(p.start(QStringLiteral("Z Z B\nBZ N\n\nQ\n"), 0));
    // The first step is the lone Z, key 24.
    QCOMPARE(p.waitingKeys(), std::vector<int>{24});

    clock.advance(3000); // reading the line first is not counted
    QCOMPARE(p.press(24), PlayAlong::Press::Right);
    clock.advance(500);
    // A key not in the waiting step is Wrong and marks that step as not right first time.
    QCOMPARE(p.press(26), PlayAlong::Press::Wrong);
    QCOMPARE(p.stepIndex(), 1); // a wrong key does not move on
    QCOMPARE(p.press(24), PlayAlong::Press::Right); // the same key again
    clock.advance(700);
    QCOMPARE(p.press(31), PlayAlong::Press::LineDone);
    // Steps one and three were right first time, while the second took a wrong key first.
    QCOMPARE(p.summary().rightFirstTime, 2);
    QCOMPARE(p.summary().steps, 3);
    // Timing starts at the first right key, so the 3000 ms of reading is left out: 500 + 700 =
    // 1200.
    QCOMPARE(p.summary().ms, 1200);

    // The chord waits for both its keys, in any order; its own key again changes nothing.
    QCOMPARE(p.line().line, 1);
    clock.advance(10000);
    // The first key of the chord BZ gives ChordPart, and only the other key, 24, is still waited
    // for.
    QCOMPARE(p.press(31), PlayAlong::Press::ChordPart);
    QCOMPARE(p.waitingKeys(), std::vector<int>{24});
    QCOMPARE(p.press(31), PlayAlong::Press::ChordPart);
    clock.advance(250);
    QCOMPARE(p.press(24), PlayAlong::Press::Right);
    QCOMPARE(p.press(35), PlayAlong::Press::Wrong);
    QCOMPARE(p.press(36), PlayAlong::Press::Wrong); // still one missed step
    clock.advance(250);
    // The last step of a line followed by a blank line ends the melody, not just the line.
    QCOMPARE(p.press(33), PlayAlong::Press::MelodyDone);
    QCOMPARE(p.summary().rightFirstTime, 1);
    QCOMPARE(p.summary().steps, 2);
    // Again the 10000 ms before the first key is not counted: 250 + 250 = 500.
    QCOMPARE(p.summary().ms, 500);
    // The melody ends at the empty line; the next melody is not begun.
    QVERIFY(!p.isRunning());
    // Once play-along has stopped, any key is Wrong.
    QCOMPARE(p.press(41), PlayAlong::Press::Wrong);
}

KALIDON_TEST_GUILESS_MAIN(TestPlayAlong)
#include "test_play_along.moc"
