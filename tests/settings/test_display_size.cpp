// The windows' size: what is kept, the scale factor it becomes at start-up, the sizes that
// fit a screen, and the advanced options' section that chooses it.
#include "settings/display_size_panel.h"
#include "settings/options_names.h"
#include "shell/display_size.h"
#include "test_main.h"

#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace kalidon;

// The three pure functions are checked row by row from their _data tables; the last slot drives
// the panel itself against a settings file in a temporary folder.
class TestDisplaySize : public QObject
{
    Q_OBJECT

private slots:
    void keptSize_data();
    void keptSize();
    void scaleFactor_data();
    void scaleFactor();
    void fittingSize_data();
    void fittingSize();
    void sectionKeepsTheChoiceForTheNextStart();
};

// Only 100, 150 and 200 come back as stored; anything else, whether no key, an unoffered 175,
// 1000, text or a negative number, reads as 100.
void TestDisplaySize::keptSize_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("size");
    QTest::newRow("nothing kept") << QString() << 100;
    QTest::newRow("150") << "150" << 150;
    QTest::newRow("200") << "200" << 200;
    QTest::newRow("a size not offered") << "175" << 100;
    QTest::newRow("too big") << "1000" << 100;
    QTest::newRow("not a number") << "big" << 100;
    QTest::newRow("negative") << "-150" << 100;
}

void TestDisplaySize::keptSize()
{
    QFETCH(QString, stored);
    QFETCH(int, size);
    QTemporaryDir dir;
    // A file of its own in a fresh temporary folder, so each row starts with nothing kept.
    QSettings settings(dir.filePath(QStringLiteral("Kalidon.conf")), QSettings::IniFormat);
    // A null string marks the row that writes no key at all, which is not the same as an empty
    // value.
    if (!stored.isNull())
        settings.setValue(QStringLiteral("display/size"), stored);
    QCOMPARE(LoadDisplaySize(settings), size);
    // Whatever was read, a saved 150 must reach a second QSettings opened on the same file.
    SaveDisplaySize(settings, 150);
    QSettings again(dir.filePath(QStringLiteral("Kalidon.conf")), QSettings::IniFormat);
    QCOMPARE(LoadDisplaySize(again), 150);
}

void TestDisplaySize::scaleFactor_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("factor");
    // An empty result means no factor is set and Qt chooses. Otherwise the factor is size/100
    // times the user's own: 200 with 1.5 gives 2 × 1.5 = 3, while a user factor that is unreadable
    // or zero is dropped, so 150 gives 1.5 alone.
    QTest::newRow("100, nothing set: Qt's own") << 100 << QByteArray() << QByteArray();
    QTest::newRow("150") << 150 << QByteArray() << QByteArray("1.5");
    QTest::newRow("200") << 200 << QByteArray() << QByteArray("2");
    QTest::newRow("the user's factor stays at 100")
            << 100 << QByteArray("1.25") << QByteArray("1.25");
    QTest::newRow("the size multiplies the user's") << 200 << QByteArray("1.5") << QByteArray("3");
    QTest::newRow("a factor Qt cannot read counts as none")
            << 200 << QByteArray("big") << QByteArray("2");
    QTest::newRow("so does a factor of nothing") << 150 << QByteArray("0") << QByteArray("1.5");
    QTest::newRow("and at 100 it is left to Qt") << 100 << QByteArray("big") << QByteArray();
}

void TestDisplaySize::scaleFactor()
{
    QFETCH(int, size);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, factor);
    QCOMPARE(ScaleFactorFor(size, user), factor);
}

void TestDisplaySize::fittingSize_data()
{
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("applied");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<int>("fits");
    // available is measured at the size already applied: 960×525 at 200 is the same 1920×1050
    // screen, so both rows give 200. The result never exceeds wanted and drops to 150 or 100 when
    // the screen is too narrow or too low.
    QTest::newRow("full HD takes 200") << 200 << 100 << QSize(1920, 1050) << 200;
    QTest::newRow("full HD seen at 200") << 200 << 200 << QSize(960, 525) << 200;
    QTest::newRow("a small laptop takes 150") << 200 << 100 << QSize(1366, 740) << 150;
    QTest::newRow("the same laptop at 200 gives way") << 200 << 200 << QSize(683, 370) << 150;
    QTest::newRow("too narrow for 150") << 150 << 100 << QSize(1024, 740) << 100;
    QTest::newRow("too low for 200") << 200 << 100 << QSize(1600, 740) << 150;
    QTest::newRow("never more than wanted") << 100 << 100 << QSize(4000, 3000) << 100;
    QTest::newRow("a tiny screen keeps 100") << 200 << 100 << QSize(640, 480) << 100;
}

void TestDisplaySize::fittingSize()
{
    QFETCH(int, wanted);
    QFETCH(int, applied);
    QFETCH(QSize, available);
    QFETCH(int, fits);
    QCOMPARE(FittingDisplaySize(wanted, applied, available), fits);
}

void TestDisplaySize::sectionKeepsTheChoiceForTheNextStart()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kalidon.conf"));
    QSettings settings(file, QSettings::IniFormat);
    const QSize fullHd(1920, 1050);
    // Kept size 100 on a full HD screen; the clicks below show that choice 0 is 100 and choice 1
    // is 150.
    DisplaySizePanel panel(settings, 100, fullHd);
    QVERIFY(panel.choice(0)->isChecked());
    const QString now = panel.note()->text();
    QVERIFY(now.contains(QStringLiteral("בהפעלה הבאה")));

    panel.choice(1)->click();
    QVERIFY(panel.choice(1)->isChecked());
    QVERIFY(!panel.choice(0)->isChecked());
    // Kept at once, for the next start, which the section says.
    QCOMPARE(LoadDisplaySize(*std::make_unique<QSettings>(file, QSettings::IniFormat)), 150);
    // The note names the waiting size, and its wording is no longer the first one.
    QVERIFY(panel.note()->text().contains(QStringLiteral("150%")));
    QVERIFY(panel.note()->text() != now);
    QVERIFY(panel.note()->text().contains(QStringLiteral("מההפעלה הבאה")));

    // Back to the size in effect: nothing waits for the next start.
    panel.choice(0)->click();
    QCOMPARE(LoadDisplaySize(settings), 100);
    QCOMPARE(panel.note()->text(), now);

    // A section opened later shows what was kept.
    panel.choice(2)->click();
    // A second panel reads the kept choice when it is built.
    DisplaySizePanel later(settings, 100, fullHd);
    QVERIFY(later.choice(2)->isChecked());
    // The button carries the object name listed in options_names, so it can be found by name.
    QCOMPARE(later.findChild<QRadioButton *>(options_names::displaySizes[2]), later.choice(2));

    // On a small laptop 200 % would not fit: not offered, unless it is what is kept.
    panel.choice(0)->click();
    // 100 is kept again first: a kept 200 would still be offered even where it does not fit.
    DisplaySizePanel laptop(settings, 100, QSize(1366, 740));
    QVERIFY(laptop.choice(1)->isEnabled());
    QVERIFY(!laptop.choice(2)->isEnabled());
    // The disabled choice explains itself in a tooltip.
    QVERIFY(!laptop.choice(2)->toolTip().isEmpty());
}

KALIDON_TEST_MAIN(TestDisplaySize)
#include "test_display_size.moc"
