// The help's explanations, one for each hot spot.
#include "help/help_window.h"
#include "shell/links.h"

namespace kalidon {

namespace {
// Rebuilds the whole table on each call as name and explanation pairs, in a fixed order that
// HelpHotSpots reports. The keys are object names given elsewhere. Label35, Label36, Label37,
// Label44 and Label47 are the drawn effects picture's hot spots. Label32, Label33 and Label46 are
// the help window's three links, which onLinkMoved looks up. No key appears twice.
std::vector<std::pair<QString, QString>> helpTable()
{
    // Four rows end with an address read from Links: Label14 and Label33 with the maker's site,
    // and Label27 and Label60 with the product page. Building them here keeps the shown address
    // the same as the one Links opens.
    const QString maker = Links::makerSiteUrl().toString();
    const QString product = Links::productPageUrl().toString();
    // Keys are narrow literals converted to QString and matched by exact, case-sensitive
    // comparison. Some rows share their text: Label14 and Label33 are identical, as are Label44
    // and Label57.
    return {
            {"Label2",
                    QStringLiteral("ברירת ערוצי שמע\n\nניתן לבחור אחד מ16 הערוצים השונים לניגון - "
                                   "ואף אפשר לבחור צליל אחר מתוך מיקסר-הצלילים")},
            {"Label3",
                    QStringLiteral(
                            "שלושה כפתורי כיונון - בסים, מהירות הקלטה, ווליום\n\nכיונון רמת הבס "
                            "מ-0 עד 65\nכיונון מהירות השמעת ההקלטה - Temp - להשמעה בקצב הניגון יש "
                            "לקבוע '1' - הכי תחתון\nעוצמת-שמע  -  כיונון מ0 עד 127")},
            {"Label4", QStringLiteral("'מטרונום' - נגינה - מחוון וויזואלי לפי קצב התוים המנוגנים")},
            {"Label5",
                    QStringLiteral("פתיחת תוים לניגון קבצי - TAV\nלקבלת הסבר על חלונית התוים - ראה "
                                   "הסבר מפורט למטה - 'לוח תוים'.\n\nניתן להפעיל את לוח התוים גם "
                                   "על ידי לחיצה על מקש הרווח SPACE")},
            {"Label6",
                    // Here the program comes back from the desktop's menu, and the button
                    // that minimises is "מזער".
                    QStringLiteral("כיבוי וסגירת תוכנת קלידון\nכדי להפעיל שוב את הקלידון יש "
                                   "לבחור 'קלידון' בתפריט היישומים של שולחן העבודה\nאם ברצונך רק "
                                   "למזער את התוכנה להפעלה מאוחרת יותר - יש ללחוץ על הכפתור "
                                   "'מזער'")},
            {"Label7",
                    QStringLiteral("מיזעור התוכנה לשם הפעלתה מאוחר יותר - על ידי לחיצה על תמונת "
                                   "\nהאורגן הקטן שבשורת המשימות ליד סמל השעון")},
            {"Label8",
                    QStringLiteral("12 מקצבי תופים הניתנים לניגון גם על ידי לחצני הפונקציות "
                                   "שבמקלדת F1-F12")},
            {"Label9",
                    QStringLiteral("קלידים - ניתן לנגן גם על ידי המקלדת לפי האותיות המסומנות על "
                                   "הקלידים\nבעת לחיצה על המקלדת על ידי אותיות ידלקו בהתאמה על "
                                   "הקלידים נורות.\nישנה אפשרות 'גרירת אצבע' כמו אורגן אמיתי על "
                                   "המקלדת.\n\nהערה : התוים פרוסים על מקלדת המחשב דומה מאוד "
                                   "למיקומם כאורגן רגיל על מנת להקל על הנגינה.")},
            {"Label11", QStringLiteral("הפעלת העזרה - המסך הנוכחי")},
            {"Label12", QStringLiteral("אודות קלידון")},
            {"Label13", QStringLiteral("אפשרויות מתקדמות - האפשרויות משתנות מכרטיס קול אחד לשני")},
            {"Label14",
                    QStringLiteral(
                            "כניסה לאתר התוכנות - כדי להוריד תוכנות בחינם ועידכוני תוכנה\n\n")
                            + maker},
            {"Label15",
                    QStringLiteral("שורת חיווי על מצב הנגינה - ישנם סימונים להפעלה / הקלטה / "
                                   "ווליום /ערוץ ..")},
            {"Label16", QStringLiteral("השתק/הפעל ווליום הניגון (הסמל ישונה בהתאם)")},
            {"Label17",
                    QStringLiteral("תפריט האפשרויות - עזרה ואודות\nגישה מהירה לעזרה - לחיצה על "
                                   "'עזרה' שבתפריט פותחת את המסך הנוכחי")},
            {"Label18", QStringLiteral("אפשר/הפסק ניגון ההקלטה הלולאה ממושכת")},
            {"Label19",
                    QStringLiteral("התחלת ההקלטה\nבעת לחיצה על הכפתור - ההקלטה מתחילה - וניתן "
                                   "להתחיל לנגן - כדי לעצור ההקלטה יש ללחוץ על STOP.\nאת מהירות "
                                   "הניגון אפשר לשנות על ידי כפתור הTEMP שליד כפתור הווליום.")},
            {"Label20", QStringLiteral("טעינת הניגון  מקובץ - לניגון \\ שמיעה על ידי האורגן")},
            {"Label21",
                    QStringLiteral("השמעת / הפסקת הניגון שהוקלט - את מהירות הניגון אפשר לשנות על "
                                   "ידי כפתור הTEMP שליד כפתור הווליום.")},
            {"Label22",
                    // No effects window belongs to this program: the icon only lights.
                    QStringLiteral("מטרונום האפקטים\nלחיצה על הסמל מדליקה ומכבה אותו - בגירסה "
                                   "זו אין חלונית אפקטים")},
            {"Label24", QStringLiteral("נעילת / אפשור עריכת תוים")},
            {"Label25", QStringLiteral("לוח התוים - אותיות התוים הינם לפי המצויין במקלדת הקלידון")},
            {"Label26", QStringLiteral(" טעינת קובץ תוים מסוג TAV ללוח התוים")},
            {"Label27",
                    QStringLiteral("הורדת קבצי תוים ועידכוני תוכנה בחינם מאתר התוכנה "
                                   "באינטרנט\n\nכתובת האתר : ")
                            + product},
            {"Label28", QStringLiteral("שמירת לוח התוים כקובץ תוים מסוג TAV - לשימוש מאוחר יותר")},
            {"Label29",
                    QStringLiteral("מחיקת לוח התוים על מנת ליצור קובץ תוים חדש\nהעריכה מאופשרת "
                                   "במצב אי-נעילה בלבד")},
            {"Label30", QStringLiteral("שם קובץ התוים הנוכחי")},
            {"Label35", QStringLiteral("אפקטים - מטרונום קצבי המראה את רמת המיקצב בזמן אמת")},
            {"Label36", QStringLiteral("אפקטים - 12 אפקטים - ניתן לנגנן בו זמנית על מקלדת האורגן")},
            {"Label37", QStringLiteral("אפקטים - מד / מחוון עוצמת האות המושמע")},
            {"Label44", QStringLiteral("חזרה לקלידון")},
            {"Label45", QStringLiteral("לוגו - קלידון")},
            {"Label47",
                    QStringLiteral("קובע האם האפקט יושמע בלולאה אינסופית או חד-פעמי (יעיל כנגינת "
                                   "רקע-מטרונום יחד עם נגינה על האורגן)")},
            {"Label48",
                    QStringLiteral("3 מנגינות דוגמא\n\nלעצירת השמעת המנגינה יש ללחוץ על אחד "
                                   "הקלידים שבקלידון")},
            {"Label49", QStringLiteral("שמירת הינגון שנגנת כקובץ - לשימוש מאוחר יותר")},
            {"Label52",
                    QStringLiteral("הפעלת מיקסר הערוצים\nלקבלת הסבר על חלונית המיקסר - ראה הסבר "
                                   "מפורט למטה - 'מיקסר'.")},
            {"Label53", QStringLiteral("השתק את הצליל המושמע כעת")},
            {"Label55",
                    QStringLiteral("אורגן קטן - ניתן להזיז מעלה -ומטה את סמן העכבר על גבי תמונת "
                                   "האורגן ובכך לנגן בצליל שנבחר.")},
            {"Label56",
                    QStringLiteral("עירבול צלילים - Mixer לקבלת אפקט העירבול יש להזיז מעלה - ומטה "
                                   "את המחוון בהתאם")},
            {"Label57", QStringLiteral("חזרה לקלידון")},
            {"Label58",
                    QStringLiteral("בחירת צליל מתוך 128 צלילים שונים\nלאחר בחירה ניתן אף לנגן "
                                   "במקלדת הקלידון לפי אותו הצליל")},
            {"Label59", QStringLiteral("3 מחוונים אשר מראים את עוצמת הווליום / הTemp / והבס")},
            {"Label60",
                    QStringLiteral("החלפת SKIN לאורגן - ניתן להשתמש ב4 סוגים קיימים או להביא "
                                   "נוספים\nסקינים נוספים ניתן להוריד מאתר התוכנה\nכתובת האתר : ")
                            + product},
            {"Label61",
                    QStringLiteral("הפסקת הד - במיקרה שקיים צליל הד ממושך, לחיצה על הכפתור - תגרום "
                                   "להשתקתו")},
            {"Label32", QStringLiteral("'שאלות ותשובות נפוצות' F.A.Q")},
            {"Label33",
                    QStringLiteral(
                            "כניסה לאתר התוכנות - כדי להוריד תוכנות בחינם ועידכוני תוכנה\n\n")
                            + maker},
            {"Label46", QStringLiteral("אודות 'קלידון'")},
    };
}
} // namespace

// Searches a freshly built table from the top. Each lookup pays for building every row, and the
// help window calls this on pointer moves over hot spots and links.
QString HelpText(const QString &hotSpot)
{
    for (const auto &[name, text] : helpTable()) {
        // Because keys are unique, the first match is the only one.
        if (name == hotSpot)
            return text;
    }
    // An empty QString for any name without a row, including one a picture lists but this table
    // lacks.
    return {};
}

// Reports every key in table order. The explanations are built as well, since the whole table is
// made before the loop runs.
std::vector<QString> HelpHotSpots()
{
    std::vector<QString> names;
    // Keeps only the name of each row and drops its text.
    for (const auto &row : helpTable())
        names.push_back(row.first);
    return names;
}

} // namespace kalidon
