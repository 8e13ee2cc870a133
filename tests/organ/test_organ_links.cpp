#include "midi/recording_ports.h"
#include "organ/organ_key.h"
#include "organ/organ_window.h"
#include "organ/organ_window_names.h"
#include "shell/links.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

using namespace kalidon;
using midi::RecordingMidiPorts;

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

struct Rig
{
    ManualClock clock;
    RecordingMidiPorts ports{&clock};
    midi::MidiOutput out{ports};
    OrganWindow w{out, clock};

    QWidget *control(const char *name) const
    {
        return w.findChild<QWidget *>(QString::fromLatin1(name));
    }
};

void moveOver(QWidget *w, QPoint at = {2, 2})
{
    QVERIFY(w);
    QMouseEvent move(
            QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

QColor textColour(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}

QColor fill(const QWidget *w)
{
    return w->palette().color(QPalette::Window);
}

// A point of the organ's background, clear of every control.
QPoint backgroundPoint(const OrganWindow &w)
{
    for (int y = 0; y < w.height(); y += 3) {
        for (int x = 0; x < w.width(); x += 3) {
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
    const QString site = Links::makerSiteUrl().host();
    QTest::newRow("help") << "Label17"
                          << "?"
                          << "עזרה";
    QTest::newRow("about") << "Label18"
                           << "!"
                           << "אודות";
    QTest::newRow("advanced") << "Label19"
                              << "+"
                              << "אפשרויות מתקדמות";
    QTest::newRow("maker") << "Label21" << site.mid(4) << "להורדת תוכנות נוספות";
    QTest::newRow("flashing") << "Label28" << site << "!להורדת תוכנת נוספות - לחץ כאן";
    QTest::newRow("logo") << "logo"
                          << ""
                          << "קלידון גירסה 4.0";
    QTest::newRow("web") << "Command7"
                         << "אינטרנט"
                         << "גלישה לאתר קלידון באינטרנט";
    QTest::newRow("effects") << "Img3"
                             << ""
                             << "מטרונום האפקטים";
    QTest::newRow("effects on") << "Img4"
                                << ""
                                << "מטרונום האפקטים";
    QTest::newRow("power") << "Command6"
                           << ""
                           << "כיבוי";
    QTest::newRow("minimise") << "Command8"
                              << "מזער"
                              << "מיזעור התוכנה";
    QTest::newRow("options") << "Command15"
                             << "אפשרויות"
                             << "אפשרויות, עזרה ואודות";
}

void TestOrganLinks::controlsWithTheirNamesAndTips()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    Rig r;
    const auto found = r.w.findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    QWidget *c = found.front();
    QCOMPARE(c->toolTip(), tip);
    if (auto *label = qobject_cast<QLabel *>(c))
        QCOMPARE(label->text(), caption);
    else
        QCOMPARE(qobject_cast<QPushButton *>(c)->text(), caption);
    QCOMPARE(nameOf(OrganControl::LinkPlate), QStringLiteral("Shape7"));
    QVERIFY(r.control("Shape7"));
    // At start the first picture of each pair shows.
    QCOMPARE(r.control("Img3")->isHidden(), false);
    QCOMPARE(r.control("Img4")->isHidden(), true);
}

void TestOrganLinks::newControlsFitAndOverlapNothing()
{
    Rig r;
    const QStringList added{"Label17", "Label18", "Label19", "Label21", "Shape7", "logo",
            "Command7", "Img3", "Command6", "Command8", "Command15", "Image1"};
    const QRegion outline = r.w.mask();
    for (const QString &name : added) {
        QWidget *c = r.w.findChild<QWidget *>(name);
        const QRect place = c->geometry();
        QVERIFY2(outline.intersected(place) == QRegion(place), qPrintable(name));
        // Captions fit their controls whole.
        QString text;
        if (auto *label = qobject_cast<QLabel *>(c))
            text = label->text();
        else if (auto *button = qobject_cast<QPushButton *>(c))
            text = button->text();
        QVERIFY2(c->fontMetrics().horizontalAdvance(text) + 4 <= place.width(), qPrintable(name));
        for (QWidget *other : r.w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other == c || other->isHidden() || other->objectName() == QLatin1String("Label28")
                    || (name == QLatin1String("Shape7") && other->objectName() == "Label28"))
                continue;
            QVERIFY2(!place.intersects(other->geometry()),
                    qPrintable(name + QStringLiteral(" lies over ") + other->objectName()));
        }
    }
    // The flashing link lies on its plate.
    QVERIFY(r.control("Shape7")->geometry().contains(r.control("Label28")->geometry()));
}

void TestOrganLinks::clicksReachTheirActions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action");
    QTest::newRow("help") << "Label17"
                          << "help";
    QTest::newRow("about") << "Label18"
                           << "credits";
    QTest::newRow("advanced") << "Label19"
                              << "advanced";
    QTest::newRow("maker") << "Label21"
                           << "site";
    QTest::newRow("flashing") << "Label28"
                              << "site";
    QTest::newRow("logo") << "logo"
                          << "page";
    QTest::newRow("web") << "Command7"
                         << "page";
    QTest::newRow("power") << "Command6"
                           << "power";
    QTest::newRow("minimise") << "Command8"
                              << "minimise";
    QTest::newRow("options") << "Command15"
                             << "options";
}

void TestOrganLinks::clicksReachTheirActions()
{
    QFETCH(QString, name);
    QFETCH(QString, action);
    Rig r;
    QStringList done;
    const auto record = [&done](const char *what) {
        return [&done, what] {
            done << QString::fromLatin1(what);
        };
    };
    r.w.showHelp = record("help");
    r.w.showCredits = record("credits");
    r.w.showAdvancedOptions = record("advanced");
    r.w.openMakerSite = record("site");
    r.w.openProductPage = record("page");
    r.w.powerOff = record("power");
    r.w.minimise = record("minimise");
    r.w.showOptionsPopup = record("options");
    QTest::mouseClick(r.w.findChild<QWidget *>(name), Qt::LeftButton);
    QCOMPARE(done, QStringList{action});
    // Nothing wired: a click does nothing, and nothing breaks.
    Rig bare;
    QTest::mouseClick(bare.w.findChild<QWidget *>(name), Qt::LeftButton);
}

void TestOrganLinks::hoverLooksAndRest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("hover");
    QTest::addColumn<QColor>("resting");
    QTest::newRow("help") << "Label17" << QColor(0, 255, 255) << QColor(192, 192, 255);
    QTest::newRow("about") << "Label18" << QColor(0, 255, 0) << QColor(192, 192, 255);
    QTest::newRow("advanced") << "Label19" << QColor(255, 255, 0) << QColor(192, 192, 255);
    QTest::newRow("maker") << "Label21" << QColor(0, 0, 255) << QColor(0, 0, 128);
    QTest::newRow("flashing") << "Label28" << QColor(0, 0, 255) << QColor(255, 255, 192);
}

void TestOrganLinks::hoverLooksAndRest()
{
    QFETCH(QString, name);
    QFETCH(QColor, hover);
    QFETCH(QColor, resting);
    Rig r;
    QWidget *c = r.w.findChild<QWidget *>(name);
    QWidget *plate = r.control("Shape7");
    QCOMPARE(textColour(c), resting);
    moveOver(c);
    QCOMPARE(textColour(c), hover);
    // The look stays while the pointer is on other controls...
    moveOver(r.control("Command1(0)"));
    QCOMPARE(textColour(c), hover);
    if (name == QLatin1String("Label21"))
        QVERIFY(c->font().underline());
    if (name == QLatin1String("Label28"))
        QCOMPARE(fill(plate), QColor(0, 255, 255));
    // ...until it crosses the organ's background.
    const QPoint background = backgroundPoint(r.w);
    QVERIFY(!background.isNull());
    moveOver(&r.w, background);
    QCOMPARE(textColour(c), resting);
    QVERIFY(!c->font().underline());
    QCOMPARE(fill(plate), QColor(128, 128, 128));
}

void TestOrganLinks::aKeyRestsOnlyTheSymbols()
{
    Rig r;
    moveOver(r.control("Label17"));
    moveOver(r.control("Label21"));
    OrganKey *key = r.w.key(30);
    moveOver(key, key->rect().center());
    QCOMPARE(textColour(r.control("Label17")), QColor(192, 192, 255));
    QCOMPARE(textColour(r.control("Label21")), QColor(0, 0, 255));
}

void TestOrganLinks::linkFlashesNowAndThen()
{
    Rig r;
    QWidget *link = r.control("Label28");
    QWidget *plate = r.control("Shape7");
    // Every 500 ms tick; lit from the 150th to the 154th, then dark for 150 more.
    QList<int> litTicks;
    QList<int> plateLitTicks;
    for (int tick = 1; tick <= 310; ++tick) {
        r.w.controller().displayTick();
        if (textColour(link) == QColor(0, 0, 255))
            litTicks << tick;
        if (fill(plate) == QColor(0, 255, 255))
            plateLitTicks << tick;
    }
    QCOMPARE(litTicks, (QList<int>{150, 151, 152, 153, 154, 305, 306, 307, 308, 309}));
    QCOMPARE(plateLitTicks, litTicks);
}

void TestOrganLinks::effectsIconTwiceOpensNothing()
{
    Rig r;
    r.w.show();
    const auto windows = QApplication::topLevelWidgets().size();
    QTest::mouseClick(r.control("Img3"), Qt::LeftButton);
    QVERIFY(r.w.isEffectsIconOn());
    QVERIFY(r.control("Img3")->isHidden() && !r.control("Img4")->isHidden());
    QTest::mouseClick(r.control("Img4"), Qt::LeftButton);
    QVERIFY(!r.w.isEffectsIconOn());
    QVERIFY(!r.control("Img3")->isHidden() && r.control("Img4")->isHidden());
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);

    // Restoring the organ puts both pairs back to their first pictures.
    QTest::mouseClick(r.control("Img3"), Qt::LeftButton);
    r.w.showMixerOpen(true);
    r.w.resetPictureButtons();
    QVERIFY(!r.control("Img3")->isHidden() && r.control("Img4")->isHidden());
    QVERIFY(!r.control("Image1")->isHidden() && r.control("Image2")->isHidden());
}

void TestOrganLinks::backgroundStillDragsTheWindow()
{
    Rig r;
    QVERIFY(r.w.hasMouseTracking());
    r.w.move(100, 100);
    const QPoint grab = backgroundPoint(r.w);
    // Moves with no button held only rest the looks.
    moveOver(&r.w, grab + QPoint(20, 0));
    QCOMPARE(r.w.pos(), QPoint(100, 100));
    QTest::mousePress(&r.w, Qt::LeftButton, {}, grab);
    QVERIFY(r.w.isDraggingWindow());
    QMouseEvent drag(QEvent::MouseMove, grab + QPoint(30, 10),
            r.w.mapToGlobal(grab + QPoint(30, 10)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&r.w, &drag);
    QCOMPARE(r.w.pos(), QPoint(130, 110));
    QTest::mouseRelease(&r.w, Qt::LeftButton, {}, grab);
    QVERIFY(!r.w.isDraggingWindow());
    moveOver(&r.w, grab + QPoint(5, 5));
    QCOMPARE(r.w.pos(), QPoint(130, 110));
}

QTEST_MAIN(TestOrganLinks)
#include "test_organ_links.moc"
