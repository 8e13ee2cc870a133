// Play-along on the real organ window and notes board: real key and mouse events, the
// recording port for what sounds, a clock and a scheduler moved by hand.
#include "common/clock.h"
#include "find_control.h"
#include "midi/recording_ports.h"
#include "notes/notes_board.h"
#include "notes/notes_board_names.h"
#include "notes/play_me_colour.h"
#include "organ/organ_key.h"
#include "organ/organ_notes.h"
#include "organ/organ_window.h"
#include "organ/play_along_controller.h"
#include "recording/scheduler.h"
#include "test_main.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace kalidon;

namespace {

// The sheet the board opens with has a title in block 0 and lines of letters in blocks 1 and 2. A
// blank line comes before a second melody. The tests reach the chord "ZB" in block 2 as the
// melody's end, so the first melody runs only up to the blank line.
const QString sheet = QStringLiteral("כוכב קטן\nZ Z B\nX ZB\n\nשיר שני\nQ W\n");

// Builds the organ and its notes board over a temporary program folder. The tests move the clock
// and the scheduler by hand, and the port records what is sent, so every time and every MIDI
// message can be compared exactly.
struct Rig
{
    QTemporaryDir program;
    // The clock starts at 10000 ms, so port times are read through timed() relative to a start,
    // not compared raw.
    ManualClock clock{10000};
    ManualScheduler scheduler{clock};
    midi::RecordingMidiPorts ports{&clock};
    midi::MidiOutput out{ports};
    std::unique_ptr<OrganController> c;
    std::unique_ptr<OrganWindow> w;
    std::unique_ptr<NotesController> notes;
    // Found as a child of notes in the constructor, so notes owns it.
    PlayAlongController *along = nullptr;

    // The notes file must exist before the controller is built, and the board is then opened as if
    // its button were clicked. The port is cleared last, so each test starts with no messages left
    // from setting up.
    explicit Rig(const QString &text = sheet)
    {
        // The board opens with the default notes file of the program folder.
        QFile file(program.filePath(QStringLiteral("dvash.tav")));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the notes file");
        file.write("\xEF\xBB\xBF" + text.toUtf8());
        file.close();
        c = std::make_unique<OrganController>(
                out, clock, Folders{program.path(), Folders::locateData()}, &scheduler);
        w = std::make_unique<OrganWindow>(*c);
        notes = ConnectNotes(*w);
        // Without the play-along controller no test can work, so the run stops here instead of
        // failing later on a null pointer.
        along = notes->findChild<PlayAlongController *>();
        if (!along)
            qFatal("no play-along");
        notes->onNotesButtonClicked();
        ports.clear();
    }

    // The board is dropped before the window it was connected to, and the window before the
    // controller c, which goes with the remaining members.
    ~Rig()
    {
        notes.reset();
        w.reset();
    }

    Organ &organ() { return c->organ(); }

    NotesBoard &board() { return *notes->board(); }

    QPushButton *button(const char *name)
    {
        return test::control<QPushButton>(board(), QLatin1String(name));
    }

    QPlainTextEdit *text()
    {
        return test::control<QPlainTextEdit>(board(), notes_board_names::text);
    }

    // The event is sent straight to the target, so a test can aim keys at the organ window or at
    // the board's text edit alike.
    void key(QWidget *target, QEvent::Type type, int qtKey, const QString &typed = {})
    {
        QKeyEvent e(type, qtKey, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &e);
    }

    // A stroke on the organ window: down and up.
    void stroke(int qtKey, const QString &typed = {}, QWidget *target = nullptr)
    {
        // With no target the press and the release both go to the organ window, so the key is
        // never left held.
        key(target ? target : w.get(), QEvent::KeyPress, qtKey, typed);
        key(target ? target : w.get(), QEvent::KeyRelease, qtKey, typed);
    }

    // Low on a white key, clear of the black keys over its top.
    QPoint low(int index) const
    {
        const QWidget *k = w->key(index);
        // Half the key's width across and seven eighths down; on a key 20 wide and 80 high that is
        // (10, 70).
        return {k->width() / 2, k->height() * 7 / 8};
    }

    void click(int index)
    {
        QTest::mousePress(w->key(index), Qt::LeftButton, {}, low(index));
        QTest::mouseRelease(w->key(index), Qt::LeftButton, {}, low(index));
    }

    // The keys that wear a guide, as "24" or "26!" for a wrong one.
    QStringList guides()
    {
        QStringList lit;
        // Keys are listed in index order, so a guide on 24 and a flash on 26 read {"24", "26!"}. A
        // key with neither guide is left out.
        for (int i = 0; i < keyCount; ++i) {
            if (organ().guide(i) == KeyGuide::PlayMe)
                lit << QString::number(i);
            else if (organ().guide(i) == KeyGuide::Wrong)
                lit << QString::number(i) + u'!';
        }
        return lit;
    }

    // The letters marked on the board, with their line.
    QString marked()
    {
        const auto marks = text()->extraSelections();
        if (marks.isEmpty())
            return {};
        // Only the first extra selection is read. Blocks count from 0, so the sheet's first line
        // of letters reads as "1".
        const QTextCursor &m = marks.first().cursor;
        return QStringLiteral("%1:%2").arg(m.block().blockNumber()).arg(m.selectedText());
    }

    // Everything about the organ that play-along must leave as it found it.
    QString organState()
    {
        // The channel, the saved channel and the recording flag come first. Then each key gives
        // its pressed flag, light and guide as one entry, so a change to any of them gives a
        // different string.
        QStringList s;
        s << QString::number(organ().currentChannel()) << QString::number(organ().savedChannel())
          << QString::number(c->isRecording());
        for (int i = 0; i < keyCount; ++i) {
            s << QStringLiteral("%1%2%3")
                            .arg(organ().isPressed(i))
                            .arg(static_cast<int>(organ().light(i)))
                            .arg(static_cast<int>(organ().guide(i)));
        }
        return s.join(u',');
    }

    // Messages sent since the last call, each with its time from `from`.
    QStringList timed(std::int64_t from)
    {
        QStringList all;
        // Each time is taken from `from`: a message at 10600 with `from` 10000 reads "600 …".
        // Emptying the port means the next call sees only newer messages.
        for (const auto &s : ports.sent)
            all << QStringLiteral("%1 %2").arg(s.timeMs - from).arg(midi::formatShort(s.message));
        ports.clear();
        return all;
    }
};

} // namespace

class TestPlayAlongWindow : public QObject
{
    Q_OBJECT

private slots:
    void keysAndMouseFollowTheLine();
    void playMeIsAColourOfItsOwnOnEverySkin();
    void aLineEndsWithItsSummaryAndTheMelodyWithItsEnd();
    void endingLeavesTheOrganAsItWas_data();
    void endingLeavesTheOrganAsItWas();
    void lettersPlayAndNeverEditTheSheet();
    void noMelodyIsToldOnTheBoard();
    void listenPlaysTheLineThroughTheOrgan();
    void anyKeyStopsListeningWithNoNoteLeft();
};

void TestPlayAlongWindow::keysAndMouseFollowTheLine()
{
    Rig r;
    QTest::mouseClick(r.button(notes_board_names::playAlongButton), Qt::LeftButton);
    QVERIFY(r.along->isRunning());
    // Starting play-along lights the first step's key and marks its letter: Z in block 1, on key
    // 24.
    QCOMPARE(r.guides(), QStringList{"24"});
    QCOMPARE(r.marked(), QStringLiteral("1:Z"));

    r.stroke(Qt::Key_Z, QStringLiteral("z"));
    // The stroke sends bank select 0 and program 0, a note on for 0x2C with velocity 0x64, and
    // then its note off. In every expectation here the note is the key index plus 20, so key 24
    // gives 0x2C (44).
    QCOMPARE(r.ports.bytes(), (QStringList{"B0 00 00", "C0 00 00", "90 2C 64", "80 2C 00"}));
    // The same letter again: the same key, struck anew.
    QCOMPARE(r.guides(), QStringList{"24"});
    QCOMPARE(r.along->playAlong().stepIndex(), 1);

    // A wrong key sounds and flashes, and the line waits on.
    r.ports.clear();
    r.stroke(Qt::Key_X, QStringLiteral("x"));
    QVERIFY(r.ports.bytes().contains(QStringLiteral("90 2E 64")));
    QCOMPARE(r.guides(), (QStringList{"24", "26!"}));
    QCOMPARE(r.along->playAlong().stepIndex(), 1);
    // The flash ends only once the scheduler passes wrongFlashMs, and the play-me guide on 24
    // stays lit through it.
    r.scheduler.advance(PlayAlongController::wrongFlashMs);
    QCOMPARE(r.guides(), QStringList{"24"});

    // The mouse plays along as the keys do.
    r.click(24);
    // The click matches the second Z, so the line moves on to B on key 31, and the mouse release
    // leaves key 24 unpressed.
    QCOMPARE(r.guides(), QStringList{"31"});
    QCOMPARE(r.marked(), QStringLiteral("1:B"));
    QVERIFY(!r.organ().isPressed(24));
}

void TestPlayAlongWindow::playMeIsAColourOfItsOwnOnEverySkin()
{
    Rig r;
    // Counts the grabbed window's pixels whose red, green and blue each lie within 50 of
    // playMeColour, so near shades count too.
    const auto wearing = [&r] {
        const QImage organ = r.w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < organ.height(); ++y) {
            for (int x = 0; x < organ.width(); ++x) {
                const QColor c = organ.pixelColor(x, y);
                if (std::abs(c.red() - playMeColour.red()) < 50
                        && std::abs(c.green() - playMeColour.green()) < 50
                        && std::abs(c.blue() - playMeColour.blue()) < 50)
                    ++n;
            }
        }
        return n;
    };
    // For each of four skins, every key first wears its ordinary light and no pixel may come near
    // the play-me colour. Two guided keys must then give more than 100 such pixels, and the lights
    // are put back before the next skin.
    for (int skin = 0; skin < 4; ++skin) {
        r.w->selectSkin(skin);
        for (int i = 0; i < keyCount; ++i)
            r.organ().setLight(i, LightOfKey(i));
        QVERIFY2(wearing() == 0, qPrintable(QStringLiteral("skin %1").arg(skin)));
        r.organ().setGuide(31, KeyGuide::PlayMe);
        r.organ().setGuide(32, KeyGuide::PlayMe);
        QVERIFY2(wearing() > 100, qPrintable(QStringLiteral("skin %1").arg(skin)));
        r.organ().setGuide(31, KeyGuide::None);
        r.organ().setGuide(32, KeyGuide::None);
        r.organ().restoreLights();
    }
}

void TestPlayAlongWindow::aLineEndsWithItsSummaryAndTheMelodyWithItsEnd()
{
    Rig r;
    QTest::mouseClick(r.button(notes_board_names::playAlongButton), Qt::LeftButton);
    r.clock.advance(4000); // looking for the first key is not counted
    r.stroke(Qt::Key_Z, QStringLiteral("z"));
    r.clock.advance(900);
    r.stroke(Qt::Key_M, QStringLiteral("m")); // wrong
    r.stroke(Qt::Key_Z, QStringLiteral("z"));
    r.clock.advance(1600);
    r.click(31);
    // The first Z is right at once, the second comes after the wrong M, and clicking 31 plays B
    // right, so 2 of 3 are right the first time. The time counts 900 + 1600 = 2500 ms; the 4000 ms
    // spent before the first key are left out.
    QCOMPARE(r.board().playNote(), QStringLiteral("נכונים בפעם הראשונה: 2 מתוך 3\nזמן: 2.5 שניות"));

    // On to the next line of the melody; the note goes after a while.
    QCOMPARE(r.guides(), QStringList{"26"});
    QCOMPARE(r.marked(), QStringLiteral("2:X"));
    r.stroke(Qt::Key_X, QStringLiteral("x"));
    // A line's note stays until lineNoteMs has passed on the scheduler. One millisecond short it
    // is still shown, and it clears at the exact end.
    r.scheduler.advance(PlayAlongController::lineNoteMs - 1);
    QVERIFY(!r.board().playNote().isEmpty());
    r.scheduler.advance(1);
    QVERIFY(r.board().playNote().isEmpty());
    // A chord: both keys lit, held together or one after the other.
    QCOMPARE(r.guides(), (QStringList{"24", "31"}));
    QCOMPARE(r.marked(), QStringLiteral("2:ZB"));
    // Pressing B alone takes its guide off and leaves Z waiting. The chord counts once Z is down
    // as well, with B still held.
    r.key(r.w.get(), QEvent::KeyPress, Qt::Key_B, QStringLiteral("b"));
    QCOMPARE(r.guides(), QStringList{"24"});
    r.clock.advance(300);
    r.key(r.w.get(), QEvent::KeyPress, Qt::Key_Z, QStringLiteral("z"));
    // The chord is the melody's last step, so play-along stops on the press itself, before any
    // release.
    QVERIFY(!r.along->isRunning());
    r.scheduler.advance(PlayAlongController::lineNoteMs * 10); // it stays
    // The end note counts only the second line, 2 of 2. Unlike a line's note, it is still there
    // after ten times lineNoteMs.
    QCOMPARE(r.board().playNote(),
            QStringLiteral(
                    "סוף המנגינה, כל הכבוד!\nנכונים בפעם הראשונה: 2 מתוך 2\nזמן: 6.3 שניות"));
    QCOMPARE(r.guides(), QStringList{});
    QVERIFY(!r.board().isPlayingAlong());
    // The releases come after play-along has ended, and they must still free both keys.
    r.key(r.w.get(), QEvent::KeyRelease, Qt::Key_Z);
    r.key(r.w.get(), QEvent::KeyRelease, Qt::Key_B);
    QVERIFY(!r.organ().isPressed(24));
    QVERIFY(!r.organ().isPressed(31));
}

void TestPlayAlongWindow::endingLeavesTheOrganAsItWas_data()
{
    // Each row names one way to end play-along, read by the test below.
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc on the organ") << QStringLiteral("esc organ");
    QTest::newRow("Esc on the board") << QStringLiteral("esc board");
    QTest::newRow("the button again") << QStringLiteral("button");
    QTest::newRow("closing the board") << QStringLiteral("close");
    QTest::newRow("space on the organ") << QStringLiteral("space");
}

void TestPlayAlongWindow::endingLeavesTheOrganAsItWas()
{
    QFETCH(QString, how);
    Rig r;
    // A preset and a running recording make the snapshot hold more than the defaults, so
    // play-along touching the channel or the recording would show.
    r.c->selectPreset(5);
    r.c->startRecording();
    const QString before = r.organState();
    QVERIFY(!r.board().isLocked());

    QTest::mouseClick(r.button(notes_board_names::playAlongButton), Qt::LeftButton);
    // M is wrong, so its flash is still pending on the scheduler when play-along ends.
    r.stroke(Qt::Key_M, QStringLiteral("m")); // a wrong key, flashing
    r.key(r.w.get(), QEvent::KeyPress, Qt::Key_Z, QStringLiteral("z")); // held
    // Play-along locks the board against editing while it runs.
    QVERIFY(r.board().isLocked());
    r.key(r.w.get(), QEvent::KeyRelease, Qt::Key_Z);

    // Each branch ends play-along its own way. Space on the organ also closes the board, as the
    // check in that branch shows.
    if (how == QLatin1String("esc organ")) {
        r.stroke(Qt::Key_Escape);
    } else if (how == QLatin1String("esc board")) {
        r.stroke(Qt::Key_Escape, {}, r.text());
    } else if (how == QLatin1String("button")) {
        QTest::mouseClick(r.button(notes_board_names::playAlongButton), Qt::LeftButton);
    } else if (how == QLatin1String("close")) {
        r.notes->onNotesButtonClicked();
    } else {
        r.stroke(Qt::Key_Space, QStringLiteral(" "));
        QVERIFY(!r.notes->isBoardOpen());
    }
    QVERIFY(!r.along->isRunning());
    QCOMPARE(r.organState(), before);
    r.scheduler.advance(5000); // the flash's end finds nothing to put back
    QCOMPARE(r.organState(), before);
    // The lock and the marks can only be read if the board stayed open. Ending must unlock the
    // board and clear the marked letters.
    if (r.notes->isBoardOpen()) {
        QVERIFY(!r.board().isLocked());
        QVERIFY(r.marked().isEmpty());
    }
    // What was played is recorded as ever.
    QVERIFY(r.c->recorder().text().contains("\r\n5\r\n35\r\n"));
    QVERIFY(r.c->recorder().text().contains("\r\n5\r\n24\r\n"));
}

void TestPlayAlongWindow::lettersPlayAndNeverEditTheSheet()
{
    Rig r;
    const QString notes = r.board().notesText();
    // Focus moves to the text edit so that the letter below reaches it, as it would for a user
    // typing into the board.
    r.text()->setFocus();
    QTest::mouseClick(r.button(notes_board_names::playAlongButton), Qt::LeftButton);
    // Typed into the board's text, a letter plays the organ.
    r.stroke(Qt::Key_Z, QStringLiteral("z"), r.text());
    QCOMPARE(r.along->playAlong().stepIndex(), 1);
    // The whole sheet text is compared before and after, so even one inserted letter would fail
    // the test.
    QCOMPARE(r.board().notesText(), notes);
    // Unlocking to write ends play-along first.
    r.board().onUnlockClicked();
    QVERIFY(!r.along->isRunning());
    QVERIFY(!r.board().isLocked());
    QCOMPARE(r.guides(), QStringList{});
}

void TestPlayAlongWindow::noMelodyIsToldOnTheBoard()
{
    // A title, a blank line and words, with no line of letters.
    Rig r(QStringLiteral("רק מילים\n\nואין תווים"));
    QTest::mouseClick(r.button(notes_board_names::playAlongButton), Qt::LeftButton);
    QVERIFY(!r.along->isRunning());
    // Only the opening of the board's message is checked.
    QVERIFY(r.board().playNote().startsWith(QStringLiteral("אין בלוח שורת תווים")));
    QTest::mouseClick(r.button(notes_board_names::listenButton), Qt::LeftButton);
    QVERIFY(!r.along->isListening());
    // Listening is refused as well, and nothing at all reaches the port.
    QVERIFY(r.ports.sent.empty());
}

void TestPlayAlongWindow::listenPlaysTheLineThroughTheOrgan()
{
    // One line of two steps: Z on key 24, then "." on key 38, as the guides below show.
    Rig r(QStringLiteral("Z .\n"));
    r.c->selectPreset(5);
    r.c->startRecording();
    // A drum pad last: the melody still sounds with the preset, and the drums keep their channel.
    r.c->strikeDrum(0);
    r.c->releaseDrum(0);
    r.ports.clear(); // the recorder's start silences every channel
    const QByteArray recorded = r.c->recorder().text();
    const std::int64_t t0 = r.clock.nowMs();
    // t0 is taken before the click, so the first note reads as time 0.
    QTest::mouseClick(r.button(notes_board_names::listenButton), Qt::LeftButton);
    QVERIFY(r.along->isListening());
    // While listening, the listen button is styled red; the style goes once listening ends.
    QVERIFY(r.button(notes_board_names::listenButton)->styleSheet().contains("rgb(255,0,0)"));
    QCOMPARE(r.guides(), QStringList{"24"});
    // Listening presses the key itself, so the key shows down as well as guided.
    QVERIFY(r.organ().isPressed(24));
    QCOMPARE(r.marked(), QStringLiteral("0:Z"));
    r.scheduler.advance(PlayAlongController::listenStepMs);
    QCOMPARE(r.guides(), QStringList{"38"});
    r.scheduler.advance(5000);
    QVERIFY(!r.along->isListening());
    QVERIFY(!r.button(notes_board_names::listenButton)->styleSheet().contains("rgb(255,0,0)"));
    // Each step sends bank 0 and program 0x19 on channel 0, the preset's sound, and then its note.
    // Z sounds from 0 to 480 and "." from 600 to 1080, so each note lasts 480 ms and the steps are
    // 600 ms apart.
    QCOMPARE(r.timed(t0),
            (QStringList{"0 B0 00 00", "0 C0 19 00", "0 90 2C 64", "480 80 2C 00", "600 B0 00 00",
                    "600 C0 19 00", "600 90 3A 64", "1080 80 3A 00"}));
    // The percussion channel left by the drum pad is current again afterwards.
    QCOMPARE(r.organ().currentChannel(), percussionChannel);
    QCOMPARE(r.guides(), QStringList{});
    QVERIFY(r.marked().isEmpty());
    // The organ showed the melody; the user played nothing to record.
    QCOMPARE(r.c->recorder().text(), recorded);

    // Listening during play-along plays the waiting line, then lights its key again.
    QTest::mouseClick(r.button(notes_board_names::playAlongButton), Qt::LeftButton);
    r.stroke(Qt::Key_Z, QStringLiteral("z"));
    QTest::mouseClick(r.button(notes_board_names::listenButton), Qt::LeftButton);
    // Listening starts the line again from Z, though play-along is waiting on its second step.
    // When listening ends, the guide returns to 38 and the step index is unchanged.
    QCOMPARE(r.guides(), QStringList{"24"});
    r.scheduler.advance(5000);
    QCOMPARE(r.guides(), QStringList{"38"});
    QCOMPARE(r.along->playAlong().stepIndex(), 1);
}

void TestPlayAlongWindow::anyKeyStopsListeningWithNoNoteLeft()
{
    Rig r(QStringLiteral("Z X C V\n"));
    // Stopped by a key that plays nothing, by the key it holds, and by the mouse.
    for (const int how : {0, 1, 2}) {
        const std::int64_t t0 = r.clock.nowMs();
        // Each round listens from Z again. After 100 ms its first note is still sounding.
        QTest::mouseClick(r.button(notes_board_names::listenButton), Qt::LeftButton);
        r.scheduler.advance(100);
        if (how == 0)
            r.stroke(Qt::Key_A, QStringLiteral("a"));
        else if (how == 1)
            r.key(r.w.get(), QEvent::KeyPress, Qt::Key_Z, QStringLiteral("z"));
        else
            QTest::mousePress(r.w->key(35), Qt::LeftButton, {}, r.low(35));
        QVERIFY(!r.along->isListening());
        // Running 5000 ms past the stop shows that no later step of the line is played.
        r.scheduler.advance(5000);
        // Every round starts with Z's note on at 0. Then A, which plays nothing, only stops Z at
        // 100. Pressing Z stops the listened note and strikes Z anew. The mouse on key 35 sounds
        // 0x37 before Z's note is stopped.
        QStringList expected{"0 B0 00 00", "0 C0 00 00", "0 90 2C 64"};
        if (how == 0)
            expected << "100 80 2C 00";
        else if (how == 1)
            expected << "100 80 2C 00"
                     << "100 B0 00 00"
                     << "100 C0 00 00"
                     << "100 90 2C 64";
        else
            expected << "100 B0 00 00"
                     << "100 C0 00 00"
                     << "100 90 37 64"
                     << "100 80 2C 00";
        QCOMPARE(r.timed(t0), expected);
        // The key and the mouse button are let go only after the check. No key may stay pressed
        // and no guide stay lit before the next round.
        if (how == 1)
            r.key(r.w.get(), QEvent::KeyRelease, Qt::Key_Z);
        if (how == 2)
            QTest::mouseRelease(r.w->key(35), Qt::LeftButton, {}, r.low(35));
        for (int i = 0; i < keyCount; ++i)
            QVERIFY(!r.organ().isPressed(i));
        QCOMPARE(r.guides(), QStringList{});
        // Emptying the port keeps the releases' messages out of the next round.
        r.ports.clear();
    }
}

KALIDON_TEST_MAIN(TestPlayAlongWindow)
#include "test_play_along_window.moc"
