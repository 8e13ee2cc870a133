/*
 * Turns each ProblemCode into the Hebrew message the user reads, filling placeholders from the
 * problem's details. problemText switches on the code and always computes a shortened path from
 * detail(0); further details carry figures or the system's own words. For write and sound-font
 * failures, causeText switches on the separate cause field to give the reason. withReason adds the
 * system's words in brackets when there are any. The list overload joins parts, and the Result
 * overload gives an empty string on success.
 */
#include "shell/problem_text.h"

#include "common/shown_path.h"

namespace kalidon {

namespace {
// "what (the system's words)", or just what when it said nothing.
QString withReason(const QString &what, const QString &reason)
{
    // withReason("a", "") gives "a"; withReason("a", "b") gives "a (b)".
    return reason.isEmpty() ? what : QStringLiteral("%1 (%2)").arg(what, reason);
}

// Why a write failed; the system's own words (details[1]) when we know no better.
QString causeText(const Problem &problem)
{
    // Switches on cause, not code, so one message such as WriteFailed can carry any of these
    // reasons.
    switch (problem.cause) {
    case ProblemCode::DiskFull:
        return QStringLiteral("הדיסק מלא");
    case ProblemCode::FileTooLarge:
        return QStringLiteral("הקובץ גדול מהמותר");
    case ProblemCode::NoWritePermission:
        return QStringLiteral("אין הרשאה לכתוב בתיקייה זו");
    case ProblemCode::ReadOnlyDisk:
        return QStringLiteral("הדיסק מוגן מפני כתיבה");
    case ProblemCode::NoSuchFolder:
        return QStringLiteral("התיקייה אינה קיימת");
    case ProblemCode::SoundFontNotChosen:
        return QStringLiteral("לא נבחר קובץ");
    case ProblemCode::SoundFontMissing:
        return QStringLiteral("הקובץ לא נמצא");
    case ProblemCode::SoundFontNoPermission:
        return QStringLiteral("אין רשות לקרוא אותו");
    case ProblemCode::SoundFontNotAFile:
        return QStringLiteral("זה אינו קובץ רגיל (תיקייה, צינור או התקן)");
    case ProblemCode::SoundFontNotSoundFont:
        return QStringLiteral("הוא אינו גופן צלילים (SoundFont)");
    case ProblemCode::SoundFontCutShort:
        // detail(1) fills the header's byte count and detail(2) the bytes found.
        return QStringLiteral("הקובץ קטוע: לפי הכותרת שלו יש בו %1 בתים, אבל נמצאו רק %2")
                .arg(problem.detail(1), problem.detail(2));
    case ProblemCode::SoundFontSizeMismatch:
        return QStringLiteral("גודל הקובץ אינו תואם את הכותרת שלו");
    case ProblemCode::SoundFontNotLoaded:
        return withReason(QStringLiteral("FluidSynth לא הצליח לטעון אותו"), problem.detail(1));
    default:
        // Unknown causes show the system's words, or a generic write error when those are empty.
        return problem.detail(1).isEmpty() ? QStringLiteral("שגיאת כתיבה") : problem.detail(1);
    }
}
} // namespace

QString problemText(const Problem &problem)
{
    // Computed for every code, though only cases with a path placeholder use it.
    const QString path = shownPath(problem.detail(0));
    switch (problem.code) {
    case ProblemCode::None:
        return {};
    case ProblemCode::DiskFull:
    case ProblemCode::FileTooLarge:
    case ProblemCode::NoWritePermission:
    case ProblemCode::ReadOnlyDisk:
    case ProblemCode::NoSuchFolder:
    case ProblemCode::SoundFontNotChosen:
    case ProblemCode::SoundFontMissing:
    case ProblemCode::SoundFontNoPermission:
    case ProblemCode::SoundFontNotAFile:
    case ProblemCode::SoundFontNotSoundFont:
    case ProblemCode::SoundFontCutShort:
    case ProblemCode::SoundFontSizeMismatch:
    case ProblemCode::SoundFontNotLoaded:
        // A code that is itself a cause is rebuilt with that code as cause and an empty string put
        // before its details. The caller's detail(0) then reads as causeText's detail(1):
        // SoundFontCutShort with details {"900", "512"} fills %1 with 900 and %2 with 512.
        return causeText(
                {ProblemCode::None, QStringList{QString()} + problem.details, problem.code});
    case ProblemCode::WriteFailed:
        return QStringLiteral("לא ניתן לכתוב את הקובץ %1: %2.").arg(path, causeText(problem));
    case ProblemCode::RecordingNotMirrored:
        return QStringLiteral("לא ניתן לכתוב את ההקלטה לקובץ %1: %2.\n"
                              "ההקלטה שמורה בזיכרון, ואפשר לשמור אותה בכפתור \"שמור\".")
                .arg(path, causeText(problem));
    case ProblemCode::RecordingNotSaved:
        return QStringLiteral("השמירה נכשלה: לא ניתן לכתוב את הקובץ %1: %2.")
                .arg(path, causeText(problem));
    case ProblemCode::RecordingNotAFile:
        return QStringLiteral(
                "קובץ הניגון לא נקרא: זהו אינו קובץ רגיל (אלא תיקייה, צינור או התקן).\n%1")
                .arg(path);
    case ProblemCode::RecordingUnreadable:
        return QStringLiteral("לא ניתן לקרוא את קובץ הניגון:\n%1\n%2").arg(path, problem.detail(1));
    case ProblemCode::SoundFileBusy:
        return QStringLiteral("קובץ השמע %1 עדיין נשמר; אפשר לשמור קובץ נוסף כשיסתיים.").arg(path);
    case ProblemCode::SoundFileNoSynth:
        return QStringLiteral("קובץ השמע %1 לא נוצר: הסינתיסייזר המובנה לא הופעל.").arg(path);
    case ProblemCode::SoundFileNoSoundFont:
        return QStringLiteral("קובץ השמע %1 לא נוצר: אין גופן צלילים לנגן בו.").arg(path);
    case ProblemCode::SoundFileSoundFontMissing:
    case ProblemCode::SoundFileSoundFontUnusable:
        // The sound font's own path comes from detail(1); which of the two codes it is picks the
        // ending.
        return QStringLiteral("קובץ השמע %1 לא נוצר: גופן הצלילים %2 %3.")
                .arg(path, shownPath(problem.detail(1)),
                        problem.code == ProblemCode::SoundFileSoundFontMissing
                                ? QStringLiteral("אינו נמצא")
                                : QStringLiteral("אינו שמיש"));
    case ProblemCode::SoundFileNotEncoded:
        return QStringLiteral("השמירה נכשלה: לא ניתן לקודד את קובץ השמע %1.").arg(path);
    case ProblemCode::NotesNotAFile:
        return QStringLiteral(
                "קובץ התוים לא נקרא: זהו אינו קובץ רגיל (אלא תיקייה, צינור או התקן).\n%1")
                .arg(path);
    case ProblemCode::NotesTooLarge:
        // The two limits come from detail(1) and detail(2), and the path goes last as %3.
        return QStringLiteral("קובץ התוים לא נקרא: הוא גדול מדי לקובץ תוים (יותר מ־%1 מגה־בייט "
                              "או מ־%2 שורות).\n%3")
                .arg(problem.detail(1), problem.detail(2), path);
    case ProblemCode::NotesUnreadable:
        return QStringLiteral("לא ניתן לקרוא את קובץ התוים:\n%1\n%2").arg(path, problem.detail(1));
    case ProblemCode::NotesInvalidUtf8:
    case ProblemCode::NotesInvalidBytes: {
        // Both encodings share one sentence. detail(1), detail(2) and detail(3) fill %1, %3 and
        // %4, what fills %2, and the path ends it on its own line.
        const QString what = problem.code == ProblemCode::NotesInvalidUtf8
                ? QStringLiteral("רצפים שאינם תקינים ב־UTF-8")
                : QStringLiteral("בתים שאינם תווים ב־Windows-1255");
        return QStringLiteral("בקובץ התוים יש %1 %2 (הראשון בשורה %3). בלוח הם מוצגים כ־%4, ויש "
                              "למחוק אותם לפני שמירה.\n%5")
                .arg(problem.detail(1), what, problem.detail(2), problem.detail(3), path);
    }
    case ProblemCode::SoundFontUnusable:
        return QStringLiteral("לא ניתן להשתמש בגופן הצלילים %1: %2.").arg(path, causeText(problem));
    case ProblemCode::SoundFontStandardPlays:
        // These three begin with a space and name no failure of their own. Through the list
        // overload they follow another part, such as SoundFontUnusable, in one sentence.
        return QStringLiteral(" הסינתיסייזר המובנה מנגן במקומו את גופן הצלילים הרגיל %1.")
                .arg(path);
    case ProblemCode::SoundFontStandardUnusable:
        return QStringLiteral(" גם גופן הצלילים הרגיל %1 אינו שמיש (%2), ולכן אין צליל.")
                .arg(path, causeText(problem));
    case ProblemCode::SoundFontNoOther:
        return QStringLiteral(" אין גופן צלילים אחר לנגן בו, ולכן אין צליל.");
    case ProblemCode::SoundFontRefused:
        return QStringLiteral("לא ניתן להשתמש בגופן הצלילים %1: %2").arg(path, causeText(problem));
    case ProblemCode::SoundFontLoadFailed:
        return withReason(
                QStringLiteral("לא ניתן לטעון את גופן הצלילים %1").arg(path), problem.detail(1));
    case ProblemCode::SynthNotStarted:
        return QStringLiteral("הסינתיסייזר המובנה לא הופעל");
    case ProblemCode::SoundStopped:
        return QStringLiteral("הצליל כבר הופסק");
    case ProblemCode::AudioGoesToFile:
        return QStringLiteral("בהפעלה זו הצליל נכתב לקובץ, ולא לכרטיס הקול");
    case ProblemCode::AudioSystemMissing:
        // Here detail(0) is a system name, not a path, so it is shown without shownPath.
        return QStringLiteral("מערכת השמע %1 אינה זמינה כאן").arg(problem.detail(0));
    case ProblemCode::BufferOutOfRange:
        // The value, then the lowest and highest allowed: details {"20000", "64", "8192"} read in
        // that order.
        return QStringLiteral("גודל החוצץ %1 מחוץ לתחום (%2 עד %3)")
                .arg(problem.detail(0), problem.detail(1), problem.detail(2));
    case ProblemCode::JackAudioNoServer:
        return QStringLiteral("לא ניתן לפתוח את מערכת השמע jack (שרת JACK אינו פועל)");
    case ProblemCode::AudioSystemNotOpened:
    case ProblemCode::AudioSystemNotOpenedNoSound: {
        const QString failed =
                withReason(QStringLiteral("לא ניתן לפתוח את מערכת השמע %1").arg(problem.detail(0)),
                        problem.detail(1));
        if (problem.code == ProblemCode::AudioSystemNotOpened)
            return failed;
        // Both codes share the opening failure; the NoSound code appends the second clause.
        return failed + QStringLiteral("; גם מערכת השמע הקודמת לא נפתחה שוב, ואין צליל");
    }
    case ProblemCode::SystemSaid:
    case ProblemCode::MidiFileNotMidi:
    case ProblemCode::MidiFileBroken:
        // These carry their message ready-made in detail(0).
        return problem.detail(0);
    case ProblemCode::PortGone:
        return QStringLiteral("היציאה כבר אינה קיימת במערכת");
    case ProblemCode::SourceGone:
        return QStringLiteral("המקור כבר אינו קיים במערכת");
    case ProblemCode::JackNotRunning:
        return QStringLiteral("שרת JACK אינו פועל");
    case ProblemCode::JackRefusedPort:
        return QStringLiteral("שרת JACK סירב לפתוח את היציאה");
    case ProblemCode::JackRefusedSource:
        return QStringLiteral("שרת JACK סירב לפתוח את הכניסה");
    case ProblemCode::JackServerClosed:
        return QStringLiteral("שרת JACK נסגר");
    case ProblemCode::AlsaSequencerMissing:
        return withReason(QStringLiteral("הסקוונסר של ALSA אינו זמין"), problem.detail(0));
    case ProblemCode::AlsaRefusedPort:
        return withReason(QStringLiteral("מערכת ALSA סירבה לפתוח את היציאה"), problem.detail(0));
    case ProblemCode::AlsaRefusedSource:
        return withReason(QStringLiteral("מערכת ALSA סירבה לפתוח את הכניסה"), problem.detail(0));
    case ProblemCode::SynthCannotSound:
        return QStringLiteral("הסינתיסייזר המובנה לא הצליח להפעיל את הצליל");
    case ProblemCode::DeviceNotOpened:
        return QStringLiteral("המערכת לא אפשרה לפתוח אותו");
    case ProblemCode::DeviceVanished:
        return QStringLiteral("ההתקן כבר אינו קיים במערכת");
    case ProblemCode::DeviceNotResponding:
        return QStringLiteral("ההתקן אינו מגיב");
    case ProblemCode::GainOutOfRange:
        return QStringLiteral("עוצמה %1 מחוץ לתחום (%2 עד %3)")
                .arg(problem.detail(0), problem.detail(1), problem.detail(2));
    }
    // Reached only for a code with no case above.
    return {};
}

QString problemText(const QList<Problem> &parts)
{
    QString text;
    // Parts are joined with nothing between them, so any spacing comes from the parts' own text.
    for (const Problem &part : parts)
        text += problemText(part);
    return text;
}

QString problemText(const Result<void> &done)
{
    return done ? QString() : problemText(done.problem());
}

} // namespace kalidon
