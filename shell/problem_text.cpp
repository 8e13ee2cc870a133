#include "shell/problem_text.h"

#include "common/shown_path.h"

namespace kalidon {

namespace {
// Why a write failed; the system's own words (details[1]) when we know no better.
QString causeText(const Problem &problem)
{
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
    default:
        return problem.detail(1).isEmpty() ? QStringLiteral("שגיאת כתיבה") : problem.detail(1);
    }
}
} // namespace

QString problemText(const Problem &problem)
{
    const QString path = shownPath(problem.detail(0));
    switch (problem.code) {
    case ProblemCode::None:
        return {};
    case ProblemCode::DiskFull:
    case ProblemCode::FileTooLarge:
    case ProblemCode::NoWritePermission:
    case ProblemCode::ReadOnlyDisk:
    case ProblemCode::NoSuchFolder:
        return causeText({ProblemCode::None, problem.details, problem.code});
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
    case ProblemCode::NotesNotAFile:
        return QStringLiteral(
                "קובץ התוים לא נקרא: זהו אינו קובץ רגיל (אלא תיקייה, צינור או התקן).\n%1")
                .arg(path);
    case ProblemCode::NotesTooLarge:
        return QStringLiteral("קובץ התוים לא נקרא: הוא גדול מדי לקובץ תוים (יותר מ־%1 מגה־בייט "
                              "או מ־%2 שורות).\n%3")
                .arg(problem.detail(1), problem.detail(2), path);
    case ProblemCode::NotesUnreadable:
        return QStringLiteral("לא ניתן לקרוא את קובץ התוים:\n%1\n%2").arg(path, problem.detail(1));
    case ProblemCode::NotesInvalidUtf8:
    case ProblemCode::NotesInvalidBytes: {
        const QString what = problem.code == ProblemCode::NotesInvalidUtf8
                ? QStringLiteral("רצפים שאינם תקינים ב־UTF-8")
                : QStringLiteral("בתים שאינם תווים ב־Windows-1255");
        return QStringLiteral("בקובץ התוים יש %1 %2 (הראשון בשורה %3). בלוח הם מוצגים כ־%4, ויש "
                              "למחוק אותם לפני שמירה.\n%5")
                .arg(problem.detail(1), what, problem.detail(2), problem.detail(3), path);
    }
    }
    return {};
}

} // namespace kalidon
