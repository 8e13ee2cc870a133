/*
 * Checks the organ window's controls through its widget tree: each is found by the object name
 * nameOf gives it, then its tooltip, caption, place inside the window's mask and freedom from
 * overlap are compared against fixed expectations. Clicks are traced to the one request signal
 * each control emits, and hover colours are read from widget palettes rather than from painted
 * pixels. The flashing link's timing is driven by calling displayTick directly, with no timer.
 * Other slots cover the effects picture pair and dragging the window by its background. Each slot
 * builds its own Rig, so no look or position carries over between slots.
 */
#include "controller_rig.h"
#include "find_control.h"
#include "midi/recording_ports.h"
#include "organ/organ_key.h"
#include "organ/organ_window.h"
#include "organ/organ_window_names.h"
#include "shell/links.h"
#include "test_main.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace kalidon;

class TestOrganLinks : public QObject
{
    Q_OBJECT

private slots:
    void controlsWithTheirNamesAndTips_data();
    void controlsWithTheirNamesAndTips();
    void newControlsFitAndOverlapNothing();
    void clicksReachTheirActions_data();
    void clicksReachTheirActions();
    void hoverLooksAndRest_data();
    void hoverLooksAndRest();
    void aKeyRestsOnlyTheSymbols();
    void linkFlashesNowAndThen();
    void effectsIconTwiceOpensNothing();
    void backgroundStillDragsTheWindow();
};

namespace {

// Adds lookups by OrganControl on top of the window rig; test::control does the search by object
// name on the rig's window w.
struct Rig : testing::WindowRig
{
    QWidget *control(OrganControl c) const { return test::control(w, nameOf(c)); }

    // The two-argument form names one member of a row of controls, such as Preset 0, which the
    // hover test uses as a neutral control.
    QWidget *control(OrganControl row, int index) const
    {
        return test::control(w, nameOf(row, index));
    }
};

// Sends a buttonless MouseMove straight to the widget, so hover handling runs without the window
// being shown. The default point (2,2) lies inside even small labels. QVERIFY returns only from
// this helper, so a null widget fails the test while the caller goes on.
void moveOver(QWidget *w, QPoint at = {2, 2})
{
    QVERIFY(w);
    QMouseEvent move(
            QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// Reads the palette role that the hover code sets, so the looks are compared as set values, not as
// rendered colour.
QColor textColour(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}

// The plate's look lives in its Window role, unlike the links' text colour.
QColor fill(const QWidget *w)
{
    return w->palette().color(QPalette::Window);
}

// A point of the organ's background, clear of every control.
QPoint backgroundPoint(const OrganWindow &w)
{
    // Scans a 3-pixel grid row by row and returns the first point with no child that also lies
    // inside the window's shape. If none is found it returns a default QPoint, which callers test
    // with isNull.
    for (int y = 0; y < w.height(); y += 3) {
        for (int x = 0; x < w.width(); x += 3) {
            // The mask test drops points cut away by the window's outline, where a mouse event
            // would not land on the organ.
            if (!w.childAt(x, y) && w.mask().contains(QPoint(x, y)))
                return {x, y};
        }
    }
    return {};
}

} // namespace

void TestOrganLinks::controlsWithTheirNamesAndTips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    // The maker link's caption is this host with its first four characters dropped by mid(4),
    // while the flashing link shows the whole host.
    const QString site = Links::makerSiteUrl().host();
    QTest::newRow("help") << nameOf(OrganControl::HelpLabel) << "?"
                          << "עזרה";
    QTest::newRow("about") << nameOf(OrganControl::AboutLabel) << "!"
                           << "אודות";
    QTest::newRow("advanced") << nameOf(OrganControl::OptionsLabel) << "+"
                              << "אפשרויות מתקדמות";
    QTest::newRow("maker") << nameOf(OrganControl::MakerLink) << site.mid(4)
                           << "להורדת תוכנות נוספות";
    QTest::newRow("flashing") << nameOf(OrganControl::FlashingLink) << site
                              << "!להורדת תוכנת נוספות - לחץ כאן";
    // The logo and the effects icons are pictures, so their expected caption is empty.
    QTest::newRow("logo") << nameOf(OrganControl::Logo) << ""
                          << "קלידון גירסה 4.0";
    QTest::newRow("web") << nameOf(OrganControl::WebButton) << "אינטרנט"
                         << "גלישה לאתר קלידון באינטרנט";
    QTest::newRow("effects") << nameOf(OrganControl::EffectsIcon) << ""
                             << "מטרונום האפקטים";
    QTest::newRow("effects on") << nameOf(OrganControl::EffectsOnIcon) << ""
                                << "מטרונום האפקטים";
    QTest::newRow("power") << nameOf(OrganControl::PowerButton) << ""
                           << "כיבוי";
    QTest::newRow("minimise") << nameOf(OrganControl::MinimiseButton) << "מזער"
                              << "מיזעור התוכנה";
    QTest::newRow("options") << nameOf(OrganControl::OptionsButton) << "אפשרויות"
                             << "אפשרויות, עזרה ואודות";
}

void TestOrganLinks::controlsWithTheirNamesAndTips()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    Rig r;
    const auto found = r.w.findChildren<QWidget *>(name);
    // Exactly one match: a duplicate object name would make the name-based lookups ambiguous.
    QCOMPARE(found.size(), 1);
    QWidget *c = found.front();
    QCOMPARE(c->toolTip(), tip);
    // Any control that is not a QLabel is read as a QPushButton for its caption.
    if (auto *label = qobject_cast<QLabel *>(c))
        QCOMPARE(label->text(), caption);
    else
        QCOMPARE(qobject_cast<QPushButton *>(c)->text(), caption);
    // The plate's name is fixed as it stands and is checked in every row, although it is not a
    // data column.
    QCOMPARE(nameOf(OrganControl::LinkPlate), QStringLiteral("Shape7"));
    QVERIFY(r.control(OrganControl::LinkPlate));
    // At start the first picture of each pair shows.
    QCOMPARE(r.control(OrganControl::EffectsIcon)->isHidden(), false);
    QCOMPARE(r.control(OrganControl::EffectsOnIcon)->isHidden(), true);
}

void TestOrganLinks::newControlsFitAndOverlapNothing()
{
    Rig r;
    // EffectsOnIcon is left out because it starts hidden, and the flashing link because it is
    // meant to sit on its plate.
    const QStringList added{nameOf(OrganControl::HelpLabel), nameOf(OrganControl::AboutLabel),
            nameOf(OrganControl::OptionsLabel), nameOf(OrganControl::MakerLink),
            nameOf(OrganControl::LinkPlate), nameOf(OrganControl::Logo),
            nameOf(OrganControl::WebButton), nameOf(OrganControl::EffectsIcon),
            nameOf(OrganControl::PowerButton), nameOf(OrganControl::MinimiseButton),
            nameOf(OrganControl::OptionsButton), nameOf(OrganControl::MixerOpenIcon)};
    const QRegion outline = r.w.mask();
    for (const QString &name : added) {
        QWidget *c = test::control(r.w, name);
        const QRect place = c->geometry();
        // The intersection equals the whole rectangle only when the control lies entirely within
        // the window's outline.
        QVERIFY2(outline.intersected(place) == QRegion(place), qPrintable(name));
        // Captions fit their controls whole.
        QString text;
        if (auto *label = qobject_cast<QLabel *>(c))
            text = label->text();
        else if (auto *button = qobject_cast<QPushButton *>(c))
            text = button->text();
        // Leaves a 4-pixel margin; a picture control has empty text with advance 0, so for it this
        // only requires a width of at least 4.
        QVERIFY2(c->fontMetrics().horizontalAdvance(text) + 4 <= place.width(), qPrintable(name));
        // Compares only direct children of the window; hidden widgets and the flashing link are
        // skipped.
        for (QWidget *other : r.w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other == c || other->isHidden()
                    || other->objectName() == nameOf(OrganControl::FlashingLink)
                    || (name == nameOf(OrganControl::LinkPlate)
                            && other->objectName() == nameOf(OrganControl::FlashingLink)))
                continue;
            QVERIFY2(!place.intersects(other->geometry()),
                    qPrintable(name + QStringLiteral(" lies over ") + other->objectName()));
        }
    }
    // The flashing link lies on its plate.
    QVERIFY(r.control(OrganControl::LinkPlate)
                    ->geometry()
                    .contains(r.control(OrganControl::FlashingLink)->geometry()));
}

void TestOrganLinks::clicksReachTheirActions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action");
    QTest::newRow("help") << nameOf(OrganControl::HelpLabel) << "help";
    QTest::newRow("about") << nameOf(OrganControl::AboutLabel) << "credits";
    QTest::newRow("advanced") << nameOf(OrganControl::OptionsLabel) << "advanced";
    QTest::newRow("maker") << nameOf(OrganControl::MakerLink) << "site";
    QTest::newRow("flashing") << nameOf(OrganControl::FlashingLink) << "site";
    QTest::newRow("logo") << nameOf(OrganControl::Logo) << "page";
    QTest::newRow("web") << nameOf(OrganControl::WebButton) << "page";
    QTest::newRow("power") << nameOf(OrganControl::PowerButton) << "power";
    QTest::newRow("minimise") << nameOf(OrganControl::MinimiseButton) << "minimise";
    QTest::newRow("options") << nameOf(OrganControl::OptionsButton) << "options";
}

void TestOrganLinks::clicksReachTheirActions()
{
    QFETCH(QString, name);
    QFETCH(QString, action);
    Rig r;
    QStringList done;
    // Connects a request signal to a lambda that appends its tag, so the list shows which signals
    // a click emitted and how often.
    const auto record = [&](void (OrganWindow::*request)(), const char *what) {
        QObject::connect(&r.w, request, &r.w, [&done, what] {
            done << QString::fromLatin1(what);
        });
    };
    record(&OrganWindow::helpRequested, "help");
    record(&OrganWindow::creditsRequested, "credits");
    record(&OrganWindow::advancedOptionsRequested, "advanced");
    record(&OrganWindow::makerSiteRequested, "site");
    record(&OrganWindow::productPageRequested, "page");
    record(&OrganWindow::powerOffRequested, "power");
    record(&OrganWindow::minimiseRequested, "minimise");
    record(&OrganWindow::optionsPopupRequested, "options");
    QTest::mouseClick(test::control(r.w, name), Qt::LeftButton);
    // A single entry proves the click emitted its own signal once and no other; logo and web share
    // "page", maker and flashing links share "site".
    QCOMPARE(done, QStringList{action});
    // Nothing wired: a click does nothing, and nothing breaks.
    Rig bare;
    // This window has no connections; the row passes as long as the click completes.
    QTest::mouseClick(test::control(bare.w, name), Qt::LeftButton);
}

void TestOrganLinks::hoverLooksAndRest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("hover");
    QTest::addColumn<QColor>("resting");
    // The three symbol labels share one resting colour but each has its own hover colour.
    QTest::newRow("help") << nameOf(OrganControl::HelpLabel) << QColor(0, 255, 255)
                          << QColor(192, 192, 255);
    QTest::newRow("about") << nameOf(OrganControl::AboutLabel) << QColor(0, 255, 0)
                           << QColor(192, 192, 255);
    QTest::newRow("advanced") << nameOf(OrganControl::OptionsLabel) << QColor(255, 255, 0)
                              << QColor(192, 192, 255);
    QTest::newRow("maker") << nameOf(OrganControl::MakerLink) << QColor(0, 0, 255)
                           << QColor(0, 0, 128);
    QTest::newRow("flashing") << nameOf(OrganControl::FlashingLink) << QColor(0, 0, 255)
                              << QColor(255, 255, 192);
}

void TestOrganLinks::hoverLooksAndRest()
{
    QFETCH(QString, name);
    QFETCH(QColor, hover);
    QFETCH(QColor, resting);
    Rig r;
    QWidget *c = test::control(r.w, name);
    QWidget *plate = r.control(OrganControl::LinkPlate);
    QCOMPARE(textColour(c), resting);
    moveOver(c);
    QCOMPARE(textColour(c), hover);
    // The look stays while the pointer is on other controls...
    moveOver(r.control(OrganControl::Preset, 0));
    QCOMPARE(textColour(c), hover);
    if (name == nameOf(OrganControl::MakerLink))
        QVERIFY(c->font().underline());
    // The flashing link's hover also fills its plate cyan.
    if (name == nameOf(OrganControl::FlashingLink))
        QCOMPARE(fill(plate), QColor(0, 255, 255));
    // ...until it crosses the organ's background.
    const QPoint background = backgroundPoint(r.w);
    QVERIFY(!background.isNull());
    moveOver(&r.w, background);
    QCOMPARE(textColour(c), resting);
    QVERIFY(!c->font().underline());
    // Checked for every row, so a move over the background leaves the plate grey even when this
    // control never touched it.
    QCOMPARE(fill(plate), QColor(128, 128, 128));
}

// Moving onto a key rests the symbol labels but leaves the maker link lit, blue rather than its
// resting (0, 0, 128).
void TestOrganLinks::aKeyRestsOnlyTheSymbols()
{
    Rig r;
    moveOver(r.control(OrganControl::HelpLabel));
    moveOver(r.control(OrganControl::MakerLink));
    OrganKey *key = r.w.key(30);
    moveOver(key, key->rect().center());
    QCOMPARE(textColour(r.control(OrganControl::HelpLabel)), QColor(192, 192, 255));
    QCOMPARE(textColour(r.control(OrganControl::MakerLink)), QColor(0, 0, 255));
}

void TestOrganLinks::linkFlashesNowAndThen()
{
    Rig r;
    QWidget *link = r.control(OrganControl::FlashingLink);
    QWidget *plate = r.control(OrganControl::LinkPlate);
    // Every 500 ms tick; lit from the 150th to the 154th, then dark for 150 more.
    QList<int> litTicks;
    QList<int> plateLitTicks;
    // 310 ticks cover two flashes: ticks 150 to 154 lit, ticks 155 to 304 dark (150 ticks), so the
    // next flash starts at 305.
    for (int tick = 1; tick <= 310; ++tick) {
        r.w.controller().displayTick();
        if (textColour(link) == QColor(0, 0, 255))
            litTicks << tick;
        if (fill(plate) == QColor(0, 255, 255))
            plateLitTicks << tick;
    }
    QCOMPARE(litTicks, (QList<int>{150, 151, 152, 153, 154, 305, 306, 307, 308, 309}));
    // The plate fill and the link's text colour light on exactly the same ticks.
    QCOMPARE(plateLitTicks, litTicks);
}

void TestOrganLinks::effectsIconTwiceOpensNothing()
{
    Rig r;
    // Shown so the count of top-level widgets is taken with the organ already counted; an equal
    // count afterwards means neither click opened a window.
    r.w.show();
    const auto windows = QApplication::topLevelWidgets().size();
    QTest::mouseClick(r.control(OrganControl::EffectsIcon), Qt::LeftButton);
    QVERIFY(r.w.isEffectsIconOn());
    QVERIFY(r.control(OrganControl::EffectsIcon)->isHidden()
            && !r.control(OrganControl::EffectsOnIcon)->isHidden());
    QTest::mouseClick(r.control(OrganControl::EffectsOnIcon), Qt::LeftButton);
    QVERIFY(!r.w.isEffectsIconOn());
    QVERIFY(!r.control(OrganControl::EffectsIcon)->isHidden()
            && r.control(OrganControl::EffectsOnIcon)->isHidden());
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);

    // Restoring the organ puts both pairs back to their first pictures.
    QTest::mouseClick(r.control(OrganControl::EffectsIcon), Qt::LeftButton);
    r.w.showMixerOpen(true);
    r.w.resetPictureButtons();
    QVERIFY(!r.control(OrganControl::EffectsIcon)->isHidden()
            && r.control(OrganControl::EffectsOnIcon)->isHidden());
    QVERIFY(!r.control(OrganControl::MixerOpenIcon)->isHidden()
            && r.control(OrganControl::MixerCloseIcon)->isHidden());
}

void TestOrganLinks::backgroundStillDragsTheWindow()
{
    Rig r;
    // Mouse tracking lets buttonless moves reach the window, which is how a background move rests
    // the looks.
    QVERIFY(r.w.hasMouseTracking());
    r.w.move(100, 100);
    const QPoint grab = backgroundPoint(r.w);
    // Moves with no button held only rest the looks.
    moveOver(&r.w, grab + QPoint(20, 0));
    // A move with no button held must not shift the window.
    QCOMPARE(r.w.pos(), QPoint(100, 100));
    QTest::mousePress(&r.w, Qt::LeftButton, {}, grab);
    QVERIFY(r.w.isDraggingWindow());
    // Move events carry Qt::NoButton as their trigger and the held button in buttons; the (30, 10)
    // offset takes the window from (100, 100) to (130, 110).
    QMouseEvent drag(QEvent::MouseMove, grab + QPoint(30, 10),
            r.w.mapToGlobal(grab + QPoint(30, 10)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&r.w, &drag);
    QCOMPARE(r.w.pos(), QPoint(130, 110));
    QTest::mouseRelease(&r.w, Qt::LeftButton, {}, grab);
    // After the release the drag has ended, so the next move leaves the window where it is.
    QVERIFY(!r.w.isDraggingWindow());
    moveOver(&r.w, grab + QPoint(5, 5));
    QCOMPARE(r.w.pos(), QPoint(130, 110));
}

// The full main rather than the guiless one, since these tests create widgets and need an
// application object.
KALIDON_TEST_MAIN(TestOrganLinks)
#include "test_organ_links.moc"
