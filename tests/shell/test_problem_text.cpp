/*
 * Checks that problemText turns each Problem, made of a code, its argument strings and an optional
 * cause, into the exact Hebrew text the user sees. Each case is one data row, and every path in
 * the expected text is wrapped in left-to-right marks. A second test checks that a list of
 * problems reads as one joined sentence, and that a default Result<void> gives no text at all.
 */
#include "shell/problem_text.h"
#include "test_main.h"

#include <QTest>

using namespace kalidon;

// Registers Problem as a metatype so it can serve as a column of test data in words_data.
Q_DECLARE_METATYPE(kalidon::Problem)

// The words of the problems that no window test reads whole: as they were written before the
// lower folders gave up their texts. A path comes with its left-to-right marks.
class TestProblemText : public QObject
{
    Q_OBJECT

private slots:
    void words_data();
    void words();
    void sentenceOfParts();
};

namespace {
// U+200E, the left-to-right mark that wraps every expected path, so a path keeps its order inside
// right-to-left text.
const QString lrm(QChar(0x200E));

QString shown(const QString &path)
{
    return lrm + path + lrm;
}
} // namespace

void TestProblemText::words_data()
{
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<QString>("text");
    using C = ProblemCode;
    // An empty Problem gives an empty string, not a placeholder sentence.
    QTest::newRow("none") << Problem{} << QString();
    // With cause DiskFull the text ends in a fixed phrase, and the second argument, the system's
    // own words, does not appear.
    QTest::newRow("save on a full disk")
            << Problem{C::RecordingNotSaved, {"/m/a.rec", "No space"}, C::DiskFull}
            << "השמירה נכשלה: לא ניתן לכתוב את הקובץ " + shown("/m/a.rec") + ": הדיסק מלא.";
    // With cause WriteFailed and a second argument, that argument is quoted unchanged and followed
    // by a full stop.
    QTest::newRow("a cause we do not know: the system's words")
            << Problem{C::RecordingNotSaved, {"/m/a.rec", "Broken pipe"}, C::WriteFailed}
            << "השמירה נכשלה: לא ניתן לכתוב את הקובץ " + shown("/m/a.rec") + ": Broken pipe.";
    // Only the path is given, so the cause's fixed phrase is used instead, and this code adds a
    // second line after a newline.
    QTest::newRow("no words at all")
            << Problem{C::RecordingNotMirrored, {"/p/midi.rec"}, C::WriteFailed}
            << "לא ניתן לכתוב את ההקלטה לקובץ " + shown("/p/midi.rec")
                    + ": שגיאת כתיבה.\nההקלטה שמורה בזיכרון, ואפשר לשמור אותה בכפתור \"שמור\".";
    // Arguments fill in order: the limits 1 and 20000 go inside the sentence, and the path stands
    // alone on the last line.
    QTest::newRow("notes too large")
            << Problem{C::NotesTooLarge, {"/n.tav", "1", "20000"}}
            << "קובץ התוים לא נקרא: הוא גדול מדי לקובץ תוים (יותר מ־1 מגה־בייט או מ־20000 "
               "שורות).\n"
                    + shown("/n.tav");
    // Sizes are inserted as given: the header's 900 first, the found 100 second.
    QTest::newRow("SoundFont cut short")
            << Problem{C::SoundFontRefused, {"/s.sf2", "900", "100"}, C::SoundFontCutShort}
            << "לא ניתן להשתמש בגופן הצלילים " + shown("/s.sf2")
                    + ": הקובץ קטוע: לפי הכותרת שלו יש בו 900 בתים, אבל נמצאו רק 100";
    QTest::newRow("SoundFont FluidSynth refused")
            << Problem{C::SoundFontRefused, {"/s.sf2", "bad chunk"}, C::SoundFontNotLoaded}
            << "לא ניתן להשתמש בגופן הצלילים " + shown("/s.sf2")
                    + ": FluidSynth לא הצליח לטעון אותו (bad chunk)";
    QTest::newRow("SoundFont not loaded, no words") << Problem{C::SoundFontLoadFailed,
            {"/s.sf2"}} << "לא ניתן לטעון את גופן הצלילים " + shown("/s.sf2");
    // Value, lowest, highest: {"1", "64", "8192"} reads as 1 outside 64 to 8192, with no path and
    // so no marks.
    QTest::newRow("buffer") << Problem{C::BufferOutOfRange, {"1", "64", "8192"}}
                            << QStringLiteral("גודל החוצץ 1 מחוץ לתחום (64 עד 8192)");
    QTest::newRow("audio system lost with the one before")
            << Problem{C::AudioSystemNotOpenedNoSound, {"jack", "no server"}}
            << QStringLiteral("לא ניתן לפתוח את מערכת השמע jack (no server); גם מערכת השמע "
                              "הקודמת לא נפתחה שוב, ואין צליל");
    QTest::newRow("gain") << Problem{C::GainOutOfRange, {"-1", "0", "10"}}
                          << QStringLiteral("עוצמה -1 מחוץ לתחום (0 עד 10)");
    QTest::newRow("ALSA refused a source, with its words") << Problem{C::AlsaRefusedSource,
            {"busy"}} << QStringLiteral("מערכת ALSA סירבה לפתוח את הכניסה (busy)");
    // An empty argument list still yields a whole sentence.
    QTest::newRow("ALSA sequencer, no words")
            << Problem{C::AlsaSequencerMissing, {}} << QStringLiteral("הסקוונסר של ALSA אינו זמין");
    // SystemSaid passes its single argument through unchanged, with no marks or punctuation added.
    QTest::newRow("the system's words alone")
            << Problem{C::SystemSaid, {"RtMidi: no"}} << QStringLiteral("RtMidi: no");
}

void TestProblemText::words()
{
    QFETCH(Problem, problem);
    QFETCH(QString, text);
    QCOMPARE(problemText(problem), text);
}

// The start-up notice is one sentence: what failed, then what plays instead.
void TestProblemText::sentenceOfParts()
{
    using C = ProblemCode;
    // Two parts, the chosen SoundFont failing and then the standard one too; their texts are
    // joined into one sentence that ends by saying there is no sound.
    const QList<Problem> notice{{C::SoundFontUnusable, {"/x.sf2"}, C::SoundFontNotAFile},
            {C::SoundFontStandardUnusable, {"/d.sf2"}, C::SoundFontMissing}};
    QCOMPARE(problemText(notice),
            "לא ניתן להשתמש בגופן הצלילים " + shown("/x.sf2")
                    + ": זה אינו קובץ רגיל (תיקייה, צינור או התקן). גם גופן הצלילים הרגיל "
                    + shown("/d.sf2") + " אינו שמיש (הקובץ לא נמצא), ולכן אין צליל.");
    // A default Result<void> gives an empty string.
    QCOMPARE(problemText(Result<void>()), QString());
}

KALIDON_TEST_MAIN(TestProblemText)
#include "test_problem_text.moc"
