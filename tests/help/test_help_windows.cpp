/*
 * Tests the help, FAQ and credits windows on their own, using made-up pictures and a FakeOpener in
 * place of the organ, a browser or a mail program. They pin the list of hot spots and the exact
 * help wording, how pointer moves change the explanation, the section titles and link backgrounds
 * that light up, the address each link requests, and what the user is told when nothing answers.
 * They also cover the credits text, its scrolling and its tune stops, and readable contrast under
 * a dark palette. moveOver sends a synthetic mouse move straight to a widget, so hover behaviour
 * is tested without a visible window or a real cursor.
 */
#include "common/twips.h"
#include "help/credits_window.h"
#include "help/faq_window.h"
#include "help/help_window.h"
#include "shell/links.h"
#include "shell/look.h"
#include "test_main.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

using namespace kalidon;

class TestHelpWindows : public QObject
{
    Q_OBJECT

private slots:
    void everyHotSpotHasItsText();
    void textsKeepTheirExactSpacing_data();
    void textsKeepTheirExactSpacing();
    void hotSpotsAndBackground();
    void sectionTitlesLightOnEntering();
    void linkLabels();
    void linksRequestTheRightAddresses();
    void nothingAnswersShowsTheAddress();
    void faqLinks();
    void creditsNameEveryComponent();
    void soundFontCredit_data();
    void soundFontCredit();
    void creditsWrapInsideTheirBox();
    void creditsClimbAndStartAgain();
    void creditsStopTheTuneOnClose();
    void darkDesktopThemeLeavesTextReadable();
};

namespace {

// Sends w a move with no button held, at a point in w's own coordinates (2,2 by default), as if
// the pointer had entered there. On a null widget, QVERIFY fails the test and returns before the
// event is built.
void moveOver(QWidget *w, QPoint at = {2, 2})
{
    QVERIFY(w);
    QMouseEvent move(
            QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// Opens nothing; remembers what it was asked, and answers as told.
struct FakeOpener
{
    // asked holds every URL passed to the opener, and told holds every text passed to the second
    // callback. answers sets what the opener returns, so false makes it look as if nothing handles
    // the address.
    QList<QUrl> asked;
    QStringList told;
    bool answers = true;

    // Both lambdas capture this, so the returned Links must not outlive the FakeOpener.
    Links links()
    {
        return Links(
                [this](const QUrl &url) {
                    asked << url;
                    return answers;
                },
                [this](QWidget *, const QString &text) {
                    told << text;
                });
    }
};

// Every section gets a plain picture with two hot spots of its own.
HelpPictures testPictures()
{
    // A solid fill of the given size. The spot rectangles are in the picture's own pixels, so
    // scaled positions can be checked against them.
    const auto picture = [](QSize size, std::vector<std::pair<QString, QRect>> spots) {
        QPixmap p(size);
        p.fill(Qt::darkRed);
        return HelpPicture{p, std::move(spots)};
    };
    HelpPictures pictures;
    // The picture is 719 wide, with Label6 at x 370 and 24 wide: the numbers that
    // hotSpotsAndBackground scales.
    pictures.organ = picture({719, 249},
            {{QStringLiteral("Label6"), QRect(370, 14, 24, 24)},
                    {QStringLiteral("Label9"), QRect(104, 144, 580, 100)}});
    pictures.board = picture({283, 142}, {{QStringLiteral("Label25"), QRect(40, 20, 180, 60)}});
    pictures.mixer = picture({296, 136}, {{QStringLiteral("Label58"), QRect(40, 10, 100, 100)}});
    return pictures;
}

// A label that fills its background shows this palette colour.
QColor backgroundOf(const QWidget *w)
{
    return w->palette().color(QPalette::Window);
}

} // namespace

// HelpHotSpots must give exactly these names in this order, with 32, 33 and 46 after 61. Each must
// have non-blank text, while Label1 has none.
void TestHelpWindows::everyHotSpotHasItsText()
{
    QStringList expected;
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25,
                 26, 27, 28, 29, 30, 35, 36, 37, 44, 45, 47, 48, 49, 52, 53, 55, 56, 57, 58, 59, 60,
                 61, 32, 33, 46})
        expected << QStringLiteral("Label%1").arg(n);
    QStringList names;
    for (const QString &name : HelpHotSpots()) {
        names << name;
        QVERIFY2(!HelpText(name).trimmed().isEmpty(), qPrintable(name));
    }
    QCOMPARE(names, expected);
    QVERIFY(HelpText(QStringLiteral("Label1")).isEmpty());
    // The wording of our own: two lines where two are asked for, the addresses where named.
    QCOMPARE(HelpText(QStringLiteral("Label17")).count(u'\n'), 1);
    // Label33 is the help's maker-site link, so it shares Label14's text, which ends in a blank
    // line and the site address.
    QCOMPARE(HelpText(QStringLiteral("Label33")), HelpText(QStringLiteral("Label14")));
    QVERIFY(HelpText(QStringLiteral("Label14"))
                    .endsWith(QStringLiteral("\n\n") + Links::makerSiteUrl().toString()));
    QVERIFY(HelpText(QStringLiteral("Label27")).contains(QStringLiteral("\n\n")));
    QVERIFY(HelpText(QStringLiteral("Label27")).endsWith(Links::productPageUrl().toString()));
    // Two newlines mean three lines, the last ending in the product page address.
    QCOMPARE(HelpText(QStringLiteral("Label60")).count(u'\n'), 2);
    QVERIFY(HelpText(QStringLiteral("Label60")).endsWith(Links::productPageUrl().toString()));
}

// Each row pins one text character for character. The row names say which spacing is at stake:
// doubled blanks, trailing and leading blanks, a backslash, quotes, and line counts.
void TestHelpWindows::textsKeepTheirExactSpacing_data()
{
    QTest::addColumn<QString>("hotSpot");
    QTest::addColumn<QString>("text");
    QTest::newRow("blank lines") << "Label2"
                                 << "ברירת ערוצי שמע\n\nניתן לבחור אחד מ16 הערוצים השונים לניגון - "
                                    "ואף אפשר לבחור צליל אחר מתוך מיקסר-הצלילים";
    QTest::newRow("two blanks around the dash")
            << "Label3"
            << "שלושה כפתורי כיונון - בסים, מהירות הקלטה, ווליום\n\nכיונון רמת הבס מ-0 עד 65\n"
               "כיונון מהירות השמעת ההקלטה - Temp - להשמעה בקצב הניגון יש לקבוע '1' - הכי תחתון\n"
               "עוצמת-שמע  -  כיונון מ0 עד 127";
    QTest::newRow("trailing blank") << "Label7"
                                    << "מיזעור התוכנה לשם הפעלתה מאוחר יותר - על ידי לחיצה על "
                                       "תמונת \nהאורגן הקטן שבשורת המשימות ליד סמל השעון";
    QTest::newRow("backslash") << "Label20"
                               << "טעינת הניגון  מקובץ - לניגון \\ שמיעה על ידי האורגן";
    QTest::newRow("leading blank") << "Label26"
                                   << " טעינת קובץ תוים מסוג TAV ללוח התוים";
    QTest::newRow("quotes") << "Label46"
                            << "אודות 'קלידון'";
    QTest::newRow("link") << "Label32"
                          << "'שאלות ותשובות נפוצות' F.A.Q";
    // Told what is true here: the desktop's menu, not a start menu; "מזער", not a
    // "STANDBY" button.
    QTest::newRow("three lines")
            << "Label6"
            << "כיבוי וסגירת תוכנת קלידון\nכדי להפעיל שוב את הקלידון יש לבחור 'קלידון' בתפריט "
               "היישומים של שולחן העבודה\nאם ברצונך רק למזער את התוכנה להפעלה מאוחרת יותר - יש "
               "ללחוץ על הכפתור 'מזער'";
}

void TestHelpWindows::textsKeepTheirExactSpacing()
{
    QFETCH(QString, hotSpot);
    QFETCH(QString, text);
    // One extra or missing space is enough to fail a row.
    QCOMPARE(HelpText(hotSpot), text);
}

void TestHelpWindows::hotSpotsAndBackground()
{
    HelpWindow help(testPictures());
    // Sizes are written in twips and turned into pixels by px.
    QCOMPARE(help.size(), QSize(px(9060), px(7770)));
    // At rest the explanation is the prompt plus a newline. Once the pointer leaves a hot spot for
    // the background it is the bare prompt, so the two states can be told apart.
    QCOMPARE(help.explanation(), HelpWindow::prompt() + QStringLiteral("\n"));

    auto *power = help.findChild<QLabel *>(QStringLiteral("Label6"));
    moveOver(power);
    QCOMPARE(help.explanation(), HelpText(QStringLiteral("Label6")));
    // The window's own background, at the left edge halfway down, lies outside every hot spot.
    moveOver(&help, QPoint(2, help.height() / 2));
    QCOMPARE(help.explanation(), HelpWindow::prompt());
    moveOver(help.findChild<QLabel *>(QStringLiteral("Label58")));
    QCOMPARE(help.explanation(), HelpText(QStringLiteral("Label58")));
    // Hot spots sit over their controls' places, scaled with the picture.
    const QRect picture = help.findChild<QLabel *>(QStringLiteral("Image1"))->geometry();
    // Shown width over the picture's 719 pixels. For example, a 575-pixel label gives about 0.8,
    // which puts Label6 about 296 pixels past the picture's left edge and about 19 wide, each
    // checked to within a pixel.
    const qreal scale = picture.width() / 719.0;
    QVERIFY(qAbs(power->x() - (picture.x() + 370 * scale)) <= 1);
    QVERIFY(qAbs(power->width() - 24 * scale) <= 1);
}

void TestHelpWindows::sectionTitlesLightOnEntering()
{
    HelpWindow help(testPictures());
    const auto area = [&](const char *name) {
        return help.findChild<QLabel *>(QString::fromLatin1(name));
    };
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    // Backgrounds of the four section titles in the order organ, effects, board, mixer. Red marks
    // a lit title and blue a dark one.
    const auto titles = [&] {
        QList<QColor> colours;
        for (const char *t : {"Label41", "Label43", "Label42", "Label50"})
            colours << backgroundOf(area(t));
        return colours;
    };
    using S = HelpSection;
    // At the start every section is armed and no title is lit.
    for (S s : {S::Organ, S::Effects, S::Board, S::Mixer}) {
        QVERIFY(help.isArmed(s));
        QVERIFY(!help.isTitleLit(s));
    }

    // The organ entered and left again stays dark. Entering the mixer lights it and disarms it
    // until the pointer crosses the background, which re-arms it and darkens its title.
    moveOver(area("Label38")); // into the organ
    moveOver(&help, QPoint(2, 2)); // and out
    moveOver(area("Label51")); // from the background into the mixer
    QCOMPARE(titles(), (QList<QColor>{blue, blue, blue, red}));
    QVERIFY(!help.isArmed(S::Mixer));
    moveOver(&help, QPoint(2, 2));
    QCOMPARE(titles(), (QList<QColor>{blue, blue, blue, blue}));
    QVERIFY(help.isArmed(S::Mixer));

    // Straight from one section into another and back: the first stays dark until the
    // pointer has crossed the background.
    moveOver(area("Label51"));
    moveOver(area("Label40"));
    QCOMPARE(titles(), (QList<QColor>{blue, blue, red, blue}));
    // All four are dark: the board goes out on leaving, and the mixer, still disarmed, cannot
    // light.
    moveOver(area("Label51"));
    QCOMPARE(titles(), (QList<QColor>{blue, blue, blue, blue}));
    moveOver(&help, QPoint(2, 2));
    moveOver(area("Label51"));
    QCOMPARE(titles(), (QList<QColor>{blue, blue, blue, red}));

    // The board's and the effects' own titles, and the effects' metronome, light their
    // section without dimming the others.
    moveOver(&help, QPoint(2, 2));
    // Label42 is the board's title and lights the board. Label35 then lights the effects, while
    // the board stays lit and the explanation becomes Label35's text.
    moveOver(area("Label42"));
    moveOver(area("Label35"));
    QCOMPARE(titles(), (QList<QColor>{blue, red, red, blue}));
    QCOMPARE(help.explanation(), HelpText(QStringLiteral("Label35")));
}

void TestHelpWindows::linkLabels()
{
    QStringList done;
    HelpWindow help(testPictures());
    QObject::connect(&help, &HelpWindow::faqRequested, [&] {
        done << "faq";
    });
    QObject::connect(&help, &HelpWindow::makerSiteRequested, [&] {
        done << "site";
    });
    QObject::connect(&help, &HelpWindow::creditsRequested, [&] {
        done << "credits";
    });
    // The three links in click order: FAQ, maker site, credits.
    const QList<QLabel *> links{help.findChild<QLabel *>(QStringLiteral("Label32")),
            help.findChild<QLabel *>(QStringLiteral("Label33")),
            help.findChild<QLabel *>(QStringLiteral("Label46"))};
    // The maker link shows only the host of the site address, while its explanation is Label14's
    // text.
    QCOMPARE(links[1]->text(), Links::makerSiteUrl().host());
    moveOver(links[1]);
    QCOMPARE(help.explanation(), HelpText(QStringLiteral("Label14")));
    // A resting link is grey 192 and the link under the pointer is grey 224. The highlight follows
    // the pointer and clears over the background.
    QCOMPARE(backgroundOf(links[0]), QColor(192, 192, 192));
    QCOMPARE(backgroundOf(links[1]), QColor(224, 224, 224));
    moveOver(links[2]);
    QCOMPARE(backgroundOf(links[1]), QColor(192, 192, 192));
    QCOMPARE(backgroundOf(links[2]), QColor(224, 224, 224));
    moveOver(&help, QPoint(2, 2));
    QCOMPARE(backgroundOf(links[2]), QColor(192, 192, 192));

    // Each click emits its own link's signal once, in order.
    for (QLabel *link : links)
        QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(done, (QStringList{"faq", "site", "credits"}));

    // Shown first, so the Command1 click has something to hide.
    help.show();
    QTest::mouseClick(help.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(!help.isVisible());
}

void TestHelpWindows::linksRequestTheRightAddresses()
{
    // The opener answers true, so every request lands in asked and none in told.
    FakeOpener opener;
    const Links links = opener.links();
    links.openMakerSite(nullptr);
    links.openProductPage(nullptr);
    links.writeToSupport(nullptr);
    links.openFile(nullptr, QStringLiteral("/tmp/a b/!קרא-אותי.txt"));
    // The mail link adds a subject to the raw support address. A file path with a space and
    // non-Latin characters still becomes a file URL.
    QCOMPARE(opener.asked,
            (QList<QUrl>{QUrl(QString::fromLatin1(webAddresses.makerSite)),
                    QUrl(QString::fromLatin1(webAddresses.productPage)),
                    QUrl(QStringLiteral("mailto:%1?subject=קלידון")
                                    .arg(QLatin1String(webAddresses.supportMail))),
                    QUrl::fromLocalFile(QStringLiteral("/tmp/a b/!קרא-אותי.txt"))}));
    QVERIFY(opener.told.isEmpty());
    // As the mail program gets it: the subject percent-encoded in UTF-8.
    QCOMPARE(opener.asked.at(2).toEncoded(),
            QByteArray("mailto:") + webAddresses.supportMail
                    + "?subject=%D7%A7%D7%9C%D7%99%D7%93%D7%95%D7%9F");
}

void TestHelpWindows::nothingAnswersShowsTheAddress()
{
    FakeOpener opener;
    // With answers false, each request falls back to telling the user. The site message contains
    // the full URL, and the mail message ends in the bare address.
    opener.answers = false;
    const Links links = opener.links();
    links.openMakerSite(nullptr);
    links.writeToSupport(nullptr);
    QCOMPARE(opener.told.size(), 2);
    QVERIFY(opener.told[0].contains(Links::makerSiteUrl().toString()));
    // The bare address, to paste into whatever mail program there is.
    QVERIFY(opener.told[1].endsWith(QString::fromLatin1(webAddresses.supportMail)));
    QVERIFY(!opener.told[1].contains(QLatin1String("mailto:")));
}

void TestHelpWindows::faqLinks()
{
    QTemporaryDir folder;
    const QString readMe = folder.filePath(FaqWindow::readMeName());
    FakeOpener opener;
    const Links links = opener.links();
    {
        // The read-me path is given at construction. Here no file exists at it yet.
        FaqWindow faq(links, readMe);
        QCOMPARE(faq.size(), QSize(px(5745), px(6225)));
        // No read-me there: nothing opens and nothing is said.
        QTest::mouseClick(faq.findChild<QLabel *>(QStringLiteral("Label13")), Qt::LeftButton);
        QVERIFY(opener.asked.isEmpty() && opener.told.isEmpty());
    }
    // An empty file is enough. It exists before the second window is built, so Label13 opens it
    // there.
    QFile file(readMe);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    FaqWindow faq(links, readMe);
    // Label3, Label13 and Label8 ask in turn for the product page, the read-me as a file URL, and
    // the support mail.
    for (const char *name : {"Label3", "Label13", "Label8"})
        QTest::mouseClick(faq.findChild<QLabel *>(QString::fromLatin1(name)), Qt::LeftButton);
    QCOMPARE(opener.asked,
            (QList<QUrl>{Links::productPageUrl(), QUrl::fromLocalFile(readMe),
                    Links::supportMailUrl()}));
    auto *readMeLink = faq.findChild<QLabel *>(QStringLiteral("Label13"));
    QCOMPARE(readMeLink->text(), QStringLiteral("!קרא-אותי.txt"));
    // Laid out as the label lays it out, the name reads in its own order: "!" at the left
    // end, ".txt" at the right, not "txt.קרא-אותי!".
    QTextLayout layout(readMeLink->text(), readMeLink->font());
    QTextOption option;
    // The label's own layout direction, so the layout orders the text as the label would.
    option.setTextDirection(readMeLink->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QString name = readMeLink->text();
    // cursorToX gives the x of a character position. The "!" position, the dot's position and the
    // end must increase left to right.
    const qreal bang = layout.lineAt(0).cursorToX(0);
    const qreal dot = layout.lineAt(0).cursorToX(name.indexOf(u'.'));
    const qreal end = layout.lineAt(0).cursorToX(name.size());
    QVERIFY2(bang < dot && dot < end,
            qPrintable(QStringLiteral("%1 %2 %3").arg(bang).arg(dot).arg(end)));
}

void TestHelpWindows::creditsNameEveryComponent()
{
    // Given the bundled font's path, the text must name every component and licence. A failure
    // message names the missing part.
    const QString text = CreditsText(QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"));
    for (const char *part : {"צוות קלידון", "GPL-3.0", "LICENSE", "Qt ", "LGPLv3", "FluidSynth",
                 "LGPL-2.1", "RtMidi", "MIT", "TimGM6mb", "GPL-2"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);
}

void TestHelpWindows::soundFontCredit_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("linkedAs");
    QTest::addColumn<QString>("expected");
    // Rows: a known font by its file name; a symbolic link named after its target; an unknown file
    // keeping its full name.
    QTest::newRow("TimGM6mb") << "TimGM6mb.sf2"
                              << ""
                              << "TimGM6mb - רישיון GPL-2";
    QTest::newRow("through the system's link") << "FluidR3_GM.sf2"
                                               << "default-GM.sf2"
                                               << "FluidR3_GM - רישיון MIT";
    QTest::newRow("the user's own") << "organ.sf2"
                                    << ""
                                    << "organ.sf2 - לפי הרישיון של הקובץ עצמו";
}

void TestHelpWindows::soundFontCredit()
{
    QFETCH(QString, file);
    QFETCH(QString, linkedAs);
    QFETCH(QString, expected);
    // Empty files suffice, since only names and link targets matter.
    QTemporaryDir folder;
    QFile f(folder.filePath(file));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QString path = f.fileName();
    // On this platform QFile::link makes a symbolic link, so SoundFontCredit must resolve it to
    // name FluidR3_GM.
    if (!linkedAs.isEmpty()) {
        QVERIFY(QFile::link(path, folder.filePath(linkedAs)));
        path = folder.filePath(linkedAs);
    }
    QCOMPARE(SoundFontCredit(path), expected);
    // A missing path gets its own fixed text.
    QCOMPARE(SoundFontCredit(QString()), QStringLiteral("ללא גופן צלילים"));
}

void TestHelpWindows::creditsWrapInsideTheirBox()
{
    FakeOpener opener;
    const Links links = opener.links();
    CreditsWindow credits(links, QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"));
    QLabel &text = credits.text();
    // A 264 by 189 pixel box. The text label matches its width and wraps.
    QCOMPARE(credits.box().size(), QSize(264, 189));
    QVERIFY(text.wordWrap());
    QCOMPARE(text.width(), credits.box().width());
    // Tall enough for every line, wrapped ones too: nothing is cut off below.
    QCOMPARE(text.height(), text.heightForWidth(text.width()));
    // Lower bound on height: one line per newline, plus one, before any wrapping.
    const int lines = CreditsText(QString()).count(u'\n') + 1;
    QVERIFY(text.height() >= lines * text.fontMetrics().lineSpacing());
    // No single word may be wider than the label, since word wrap cannot break inside a word.
    for (const QString &line : text.text().split(u'\n')) {
        for (const QString &word : line.split(u' '))
            QVERIFY2(text.fontMetrics().horizontalAdvance(word) <= text.width(), qPrintable(word));
    }
}

void TestHelpWindows::creditsClimbAndStartAgain()
{
    FakeOpener opener;
    const Links links = opener.links();
    CreditsWindow credits(links, QString());
    // Position is kept in twips, with the box's bottom edge as the start. The minimum is minus the
    // text's whole height, where the text sits fully above the box.
    const int top = credits.box().height() * twipsPerPixel;
    QCOMPARE(credits.maximum(), top);
    QCOMPARE(credits.minimum(), -credits.text().height() * twipsPerPixel);
    QCOMPARE(credits.position(), top);
    // Timer1 ticks every 55 ms and runs from construction on.
    QCOMPARE(credits.findChild<QTimer *>(QStringLiteral("Timer1"))->interval(), 55);
    QVERIFY(credits.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());

    // Each tick climbs 25 twips, and the label's y follows as px of the position.
    credits.tick();
    QCOMPARE(credits.position(), top - 25);
    QCOMPARE(credits.text().y(), px(top - 25));
    int ticks = 1;
    // Ticks until the position drops below minimum + 30. The counter bounds the loop at 100000
    // ticks.
    while (credits.position() >= credits.minimum() + 30) {
        credits.tick();
        QVERIFY(++ticks < 100000);
    }
    // Found below the end: back at the box's bottom edge, and climbing on from there.
    credits.tick();
    QCOMPARE(credits.position(), top);
    // px maps the top back exactly to the box height in pixels.
    QCOMPARE(credits.text().y(), credits.box().height());
    credits.tick();
    QCOMPARE(credits.position(), top - 25);
}

void TestHelpWindows::creditsStopTheTuneOnClose()
{
    FakeOpener opener;
    const Links links = opener.links();
    // Counts tuneStopWanted emissions across both windows.
    int stops = 0;
    const auto stopTune = [&stops] {
        ++stops;
    };
    {
        CreditsWindow credits(links, QString());
        QObject::connect(&credits, &CreditsWindow::tuneStopWanted, stopTune);
        credits.show();
        QCOMPARE(stops, 0);
        // Command3 asks for the maker site and for one tune stop. Command1, labelled with a
        // trailing double blank, closes the window and asks again.
        QTest::mouseClick(
                credits.findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
        QCOMPARE(opener.asked, QList<QUrl>{Links::makerSiteUrl()});
        QCOMPARE(stops, 1);
        QCOMPARE(credits.findChild<QPushButton *>(QStringLiteral("Command1"))->text(),
                QStringLiteral("חזרה  "));
        QTest::mouseClick(
                credits.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(stops, 2);
        QVERIFY(!credits.isVisible());
    }
    CreditsWindow credits(links, QString());
    QObject::connect(&credits, &CreditsWindow::tuneStopWanted, stopTune);
    credits.show();
    // Escape closes the window too and counts as the third stop.
    QTest::keyClick(&credits, Qt::Key_Escape);
    QCOMPARE(stops, 3);
}

// A dark desktop theme gave white text on the help's lavender and dark blue links on black.
void TestHelpWindows::darkDesktopThemeLeavesTextReadable()
{
    // Near-black grounds with near-white text, set app-wide before UseKalidonLook runs, so the
    // look has to overcome them.
    QPalette dark;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        dark.setColor(role, QColor(30, 30, 30));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(235, 235, 235));
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark);
    kalidon::UseKalidonLook(*qApp);
    const auto lightness = [](const QColor &c) {
        return c.toHsl().lightness();
    };
    QTemporaryDir folder;
    FakeOpener opener;
    HelpWindow help(testPictures());
    FaqWindow faq(opener.links(), folder.filePath(FaqWindow::readMeName()));
    for (QWidget *window : {static_cast<QWidget *>(&help), static_cast<QWidget *>(&faq)}) {
        // Only labels with text are checked. The HSL lightness of the text and of its ground, each
        // 0 to 255, must differ by at least 100.
        for (const QLabel *label : window->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            // What the label's text stands on: its own background, or the nearest one below.
            const QWidget *under = label;
            // Climbs until a widget fills its own background or the top window is reached.
            while (under->parentWidget() && !under->autoFillBackground())
                under = under->parentWidget();
            const int text = lightness(label->palette().color(label->foregroundRole()));
            const int ground = lightness(under->palette().color(under->backgroundRole()));
            QVERIFY2(std::abs(text - ground) >= 100,
                    qPrintable(QStringLiteral("%1 in %2: text %3 on %4")
                                       .arg(label->objectName(), window->objectName())
                                       .arg(text)
                                       .arg(ground)));
        }
    }
    // Puts back the original application palette for the tests that follow.
    QApplication::setPalette(before);
}

KALIDON_TEST_MAIN(TestHelpWindows)
#include "test_help_windows.moc"
