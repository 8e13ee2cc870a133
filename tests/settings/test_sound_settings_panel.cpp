// The sound section of the advanced options: remembered choices, the command line winning
// for its run, and changes made on the running synthesizer from the panel.
#include "../synth/sound_probe.h"
#include "midi/recording_ports.h"
#include "settings/options_names.h"
#include "settings/options_window.h"
#include "settings/sound_settings_panel.h"
#include "test_main.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <semaphore>

using namespace kalidon;
using midi::BuiltInSynth;

namespace {

// True when the text holds at least one letter in the Hebrew range from alef to tav; used to check
// that a status line carries a Hebrew message.
bool isHebrew(const QString &text)
{
    return text.contains(QRegularExpression(QStringLiteral("[\u05D0-\u05EA]")));
}

// A sound card that is a file, so the panel has a card to change without one.
std::unique_ptr<BuiltInSynth> fileCard(const QTemporaryDir &dir)
{
    // The test options for a sound-card output, with the driver sent to a WAV file: 256 frames and
    // 3 periods give the panel a real buffer to show and change.
    BuiltInSynth::Options o = midi::testSynthOptions(BuiltInSynth::Output::SoundCard);
    o.settings = {QStringLiteral("audio.driver=file"),
            QStringLiteral("audio.file.name=%1").arg(dir.filePath(QStringLiteral("card.wav"))),
            QStringLiteral("audio.period-size=256"), QStringLiteral("audio.periods=3")};
    return BuiltInSynth::create(o);
}

} // namespace

class TestSoundSettingsPanel : public QObject
{
    Q_OBJECT

private slots:
    void choiceRoundTrip();
    void commandLineWins_data();
    void commandLineWins();
    void soundFontFromTheDialog();
    void oneEntryPerSoundFontFile();
    void bufferSizeShowsLatency();
    void wheelBurstIsMadeOnceOffTheWindowsThread();
    void fixedControlsAreDisabled();
    void longRefusalShowsWhole();
};

void TestSoundSettingsPanel::choiceRoundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    {
        QSettings settings(file, QSettings::IniFormat);
        // Written inside a scope, then read back through a second QSettings on the same file.
        SaveSoundChoice(settings, {midi::testSoundFont(), QStringLiteral("alsa"), 512, 1.5});
    }
    QSettings settings(file, QSettings::IniFormat);
    // The period size is stored under sound/periodSize as a plain number.
    QCOMPARE(settings.value(QStringLiteral("sound/periodSize")).toInt(), 512);
    const SoundChoice loaded = LoadSoundChoice(settings);
    QCOMPARE(loaded.soundFont, midi::testSoundFont());
    QCOMPARE(loaded.audioDriver, QStringLiteral("alsa"));
    QCOMPARE(loaded.periodSize, 512);
    QCOMPARE(loaded.gain, 1.5);

    // Nothing chosen leaves no key behind.
    SaveSoundChoice(settings, {});
    settings.beginGroup(QStringLiteral("sound"));
    QCOMPARE(settings.childKeys(), QStringList());
}

void TestSoundSettingsPanel::commandLineWins_data()
{
    QTest::addColumn<QString>("soundFont");
    QTest::addColumn<QStringList>("synthSettings");
    QTest::addColumn<QString>("audioFile");
    QTest::addColumn<QString>("expectedSoundFont"); // "saved": the remembered one
    QTest::addColumn<QString>("expectedDriver");
    QTest::addColumn<QStringList>("expectedSettings");

    // The remembered choice as synthesizer settings: gain and period size, while its driver alsa
    // arrives separately as the preferred driver.
    const QStringList saved = {
            QStringLiteral("synth.gain=1.5"), QStringLiteral("audio.period-size=512")};
    QTest::newRow("nothing given") << QString() << QStringList() << QString() << "saved"
                                   << "alsa" << saved;
    QTest::newRow("--soundfont") << "/x/other.sf2" << QStringList() << QString() << "/x/other.sf2"
                                 << "alsa" << saved;
    // Command-line settings win key by key: their gain replaces the remembered one and their
    // driver empties the preferred driver, while the remembered period size is kept, placed ahead
    // of the command line's own settings.
    QTest::newRow("--synth-setting gain and driver")
            << QString() << QStringList{"synth.gain=0.3", "audio.driver=pulseaudio"} << QString()
            << "saved" << QString()
            << QStringList{"audio.period-size=512", "synth.gain=0.3", "audio.driver=pulseaudio"};
    // Giving the number of periods also drops the remembered period size; the gain stays.
    QTest::newRow("--synth-setting periods")
            << QString() << QStringList{"audio.periods=8"} << QString() << "saved"
            << "alsa" << QStringList{"synth.gain=1.5", "audio.periods=8"};
    // An audio file takes the sound card out of play: no preferred driver and no period size, only
    // the gain.
    QTest::newRow("--audio-file") << QString() << QStringList() << "/x/out.wav"
                                  << "saved" << QString() << QStringList{"synth.gain=1.5"};
}

void TestSoundSettingsPanel::commandLineWins()
{
    QFETCH(QString, soundFont);
    QFETCH(QStringList, synthSettings);
    QFETCH(QString, audioFile);
    QFETCH(QString, expectedSoundFont);
    QFETCH(QString, expectedDriver);
    QFETCH(QStringList, expectedSettings);

    // The remembered choice is the same in every row; only what the command line fixes differs.
    const SoundChoice saved{midi::testSoundFont(), QStringLiteral("alsa"), 512, 1.5};
    BuiltInSynth::Options options;
    options.soundFont = soundFont;
    options.settings = synthSettings;
    // SoundFixedBy works out from the command line what the remembered choice may not touch, and
    // ApplySoundChoice fills options with the rest.
    ApplySoundChoice(saved, SoundFixedBy(soundFont, synthSettings, audioFile), options);
    QCOMPARE(options.soundFont,
            expectedSoundFont == u"saved" ? midi::testSoundFont() : expectedSoundFont);
    QCOMPARE(options.preferredDriver, expectedDriver);
    QCOMPARE(options.settings, expectedSettings);

    // A remembered SoundFont that has since gone is still asked for, so the synthesizer
    // can say it is gone when it falls back.
    QTemporaryDir dir;
    BuiltInSynth::Options without;
    SoundChoice gone;
    gone.soundFont = dir.filePath(QStringLiteral("gone.sf2"));
    // SoundFixed{} fixes nothing, so the remembered path passes through even though no such file
    // exists.
    ApplySoundChoice(gone, SoundFixed{}, without);
    QCOMPARE(without.soundFont, gone.soundFont);
}

// "default-GM.sf2" links to another file of the folder: each real file is offered once, the
// default marked, whatever the machine holds; the one playing is the one shown chosen.
void TestSoundSettingsPanel::oneEntryPerSoundFontFile()
{
    QTemporaryDir dir;
    auto synth = midi::offline();
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    SoundChanges changes(*synth, settings);
    SoundSettingsPanel panel(changes, {});
    QComboBox *fonts = panel.soundFonts();
    QStringList reals;
    int marked = 0;
    // The last entry opens the dialog and has no path, so the loop stops before it.
    for (int i = 0; i < fonts->count() - 1; ++i) {
        const QString path = fonts->itemData(i).toString();
        // canonicalFilePath resolves links, so default-GM.sf2 and the file it points to count as
        // one real file.
        const QString real = QFileInfo(path).canonicalFilePath();
        QVERIFY2(!reals.contains(real), qPrintable(fonts->itemText(i)));
        reals << real;
        QCOMPARE(fonts->itemData(i, Qt::ToolTipRole).toString(), real);
        if (fonts->itemText(i).endsWith(QStringLiteral(" (ברירת מחדל)"))) {
            ++marked;
            // The marked entry is named after the real file: the first word of its text is that
            // file's base name.
            QCOMPARE(fonts->itemText(i).section(u' ', 0, 0), QFileInfo(real).completeBaseName());
        }
    }
    // The default is present only on some machines: exactly one entry is marked where it exists,
    // none elsewhere.
    const bool hasDefault =
            QFileInfo::exists(QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"));
    QCOMPARE(marked, hasDefault ? 1 : 0);
    QCOMPARE(fonts->currentData().toString(), midi::testSoundFont());
    QCOMPARE(fonts->itemText(fonts->count() - 1), QStringLiteral("קובץ אחר…"));
}

// Other SoundFonts come through the open dialog; a bad one is refused with its reason and
// the one before plays on, and stays remembered.
void TestSoundSettingsPanel::soundFontFromTheDialog()
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.sf2"));
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a SoundFont");
    f.close();
    const QString copy = dir.filePath(QStringLiteral("copy.sf2"));
    // A copy at another path, so choosing it shows up as a change in soundFontPath.
    QVERIFY(QFile::copy(midi::testSoundFont(), copy));

    QString answer;
    auto synth = midi::offline();
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    SoundChanges changes(*synth, settings);
    // The dialog is replaced by a function that answers with the chosen path, or with no path when
    // answer is empty, as a cancel would.
    SoundSettingsPanel panel(changes, {}, [&answer](const DialogRequest &) {
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    });
    QCOMPARE(panel.soundFonts()->currentData().toString(), midi::testSoundFont());

    answer = bad;
    // true means a file was chosen; the load finishes later, so the test waits until the changes
    // are no longer busy.
    QVERIFY(panel.chooseSoundFontFile());
    QTRY_VERIFY(!changes.isBusy());
    QVERIFY2(isHebrew(panel.status()->text()), qPrintable(panel.status()->text()));
    QCOMPARE(synth->soundFontPath(), midi::testSoundFont());
    QCOMPARE(panel.soundFonts()->currentData().toString(), midi::testSoundFont());
    // Nothing was remembered before, and the refused file is not remembered either.
    QCOMPARE(LoadSoundChoice(settings).soundFont, QString());

    answer = copy;
    QVERIFY(panel.chooseSoundFontFile());
    QTRY_VERIFY(!changes.isBusy());
    QCOMPARE(panel.status()->text(), QString());
    QCOMPARE(synth->soundFontPath(), copy);
    QCOMPARE(panel.soundFonts()->currentData().toString(), copy);
    QCOMPARE(LoadSoundChoice(settings).soundFont, copy);

    // Cancelled: nothing changes.
    answer.clear();
    // false: the dialog gave no file.
    QVERIFY(!panel.chooseSoundFontFile());
    QCOMPARE(synth->soundFontPath(), copy);
}

void TestSoundSettingsPanel::bufferSizeShowsLatency()
{
    QTemporaryDir dir;
    auto synth = fileCard(dir);
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    SoundChanges changes(*synth, settings);
    SoundSettingsPanel panel(changes, {});
    // The list starts at the card's 256 frames.
    QCOMPARE(panel.bufferSizes()->currentData().toInt(), 256);
    // 3 × 256 / 44100 s
    QVERIFY2(panel.latency()->text().contains(QStringLiteral("17.4")),
            qPrintable(panel.latency()->text()));

    const int index = panel.bufferSizes()->findData(1024);
    QVERIFY(index >= 0);
    // Emitted as a user's pick would be; the change completes later, hence the wait.
    panel.bufferSizes()->activated(index);
    QTRY_VERIFY(!changes.isBusy());
    QCOMPARE(synth->periodSize(), 1024);
    // Reopening the card keeps the file driver.
    QCOMPARE(synth->audioDriver(), QStringLiteral("file"));
    // 3 × 1024 / 44100 s is 69.66 ms, shown as 69.7, four times the 17.41 ms at 256.
    QVERIFY2(panel.latency()->text().contains(QStringLiteral("69.7")),
            qPrintable(panel.latency()->text()));
    const SoundChoice saved = LoadSoundChoice(settings);
    QCOMPARE(saved.periodSize, 1024);
    QCOMPARE(saved.audioDriver, QStringLiteral("file"));

    // The gain reaches the running synthesizer at once, with no wait, and is remembered.
    panel.gainBox()->setValue(1.2);
    QVERIFY(std::abs(synth->gain() - 1.2) < 1e-6);
    QCOMPARE(LoadSoundChoice(settings).gain, 1.2);
}

// The mouse wheel over the buffer size steps through four sizes: the sound card is opened
// again once, at the last, and on another thread: the window goes on answering meanwhile.
void TestSoundSettingsPanel::wheelBurstIsMadeOnceOffTheWindowsThread()
{
    QTemporaryDir dir;
    auto synth = fileCard(dir);
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    SoundChanges changes(*synth, settings);
    // Each change blocks in beforeEachChange until released, so the test can look at the panel
    // while a change is held.
    std::counting_semaphore<8> release(0);
    changes.beforeEachChange = [&release] {
        release.acquire();
    };
    // A failed check leaves this test before the change is let go.
    const std::unique_ptr<void, std::function<void(void *)>> letGo(&release, [&release](void *) {
        release.release(8);
    });
    SoundSettingsPanel panel(changes, {});
    QComboBox *sizes = panel.bufferSizes();
    for (int step = 0; step < 4; ++step) {
        const QPointF at = sizes->rect().center();
        // Downwards: to the larger sizes.
        QWheelEvent wheel(at, sizes->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
        QApplication::sendEvent(sizes, &wheel);
    }
    // After four notches the list shows 2048 while the synthesizer still plays at 256: no change
    // has been made yet.
    QCOMPARE(sizes->currentData().toInt(), 2048);
    QCOMPARE(synth->periodSize(), 256);
    QVERIFY(changes.isBusy());

    // The change has started and is held on its own thread; this one is free: a timer
    // fires, a note goes to the synthesizer, and the panel says a change is being made.
    QTRY_VERIFY(!panel.status()->isHidden());
    QVERIFY(isHebrew(panel.status()->text()));
    bool ticked = false;
    // A zero-delay timer firing shows the windows' thread still runs its event loop while the
    // change is held.
    QTimer::singleShot(0, [&ticked] {
        ticked = true;
    });
    QTRY_VERIFY(ticked);
    // Notes still reach the synthesizer while the change waits.
    synth->send(midi::packShort(0x90, 60, 100));
    synth->send(midi::packShort(0x80, 60, 0));
    QVERIFY(changes.isBusy());
    QCOMPARE(sizes->currentData().toInt(), 2048);

    // A single release is enough, as the four steps became a single change.
    release.release();
    QTRY_VERIFY(!changes.isBusy());
    // One change for four wheel steps: only the last size was applied.
    QCOMPARE(changes.made(), 1);
    QCOMPARE(synth->periodSize(), 2048);
    QCOMPARE(synth->audioDriver(), QStringLiteral("file"));
    // The card was reopened and can sound.
    QVERIFY(synth->canSound());
    QCOMPARE(LoadSoundChoice(settings).periodSize, 2048);
    QVERIFY(panel.status()->isHidden());
    QCOMPARE(sizes->currentData().toInt(), 2048);
}

void TestSoundSettingsPanel::fixedControlsAreDisabled()
{
    QTemporaryDir dir;
    auto synth = midi::offline();
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    SoundChanges changes(*synth, settings);
    SoundSettingsPanel panel(changes,
            SoundFixedBy(midi::testSoundFont(), {QStringLiteral("synth.gain=1")}, QString()));
    QVERIFY(!panel.soundFonts()->isEnabled());
    QVERIFY(!panel.gainBox()->isEnabled());
    QVERIFY(panel.audioSystems()->isEnabled());
    QVERIFY(panel.findChild<QLabel *>(QStringLiteral("fixedNote")));
}

// A refusal that wraps over several lines shows whole: the options window grows with the
// section and the return button stays below it; the window shrinks back once it is gone.
void TestSoundSettingsPanel::longRefusalShowsWhole()
{
    QTemporaryDir dir;
    // A name of 120 x's, so that the refusal is long enough to pass the wrapped-height check
    // below.
    const QString bad = dir.filePath(QString(120, QLatin1Char('x')) + QStringLiteral(".sf2"));
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a SoundFont");
    f.close();

    midi::RecordingMidiPorts ports;
    midi::MidiOutput out(ports);
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // A window on recording ports, to which the sound panel is then added as a section.
    OptionsWindow window(out, settings);
    auto synth = midi::offline();
    SoundChanges changes(*synth, settings);
    QString answer = bad;
    auto *panel = new SoundSettingsPanel(changes, {}, [&answer](const DialogRequest &) {
        return QStringList{answer};
    });
    window.addSection(panel);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int before = window.height();
    auto *back = window.findChild<QPushButton *>(options_names::back);

    auto showsWhole = [&] {
        const QLabel *status = panel->status();
        // The status counts as whole when hidden, or when it ends inside the panel at no less than
        // the height its text needs at its width.
        const bool statusWhole = status->isHidden()
                || (status->geometry().bottom() < panel->height()
                        && status->height() >= status->heightForWidth(status->width()));
        // The panel must also end above the return button, and the button inside the window.
        return statusWhole && panel->geometry().bottom() < back->y()
                && back->geometry().bottom() < window.height();
    };
    QVERIFY(panel->chooseSoundFontFile());
    QTRY_VERIFY(!changes.isBusy());
    // More than two lines' height at its width, so the refusal really wraps.
    QVERIFY(panel->status()->heightForWidth(panel->status()->width())
            > 2 * panel->status()->fontMetrics().height());
    QTRY_VERIFY(showsWhole());
    QVERIFY(panel->status()->isVisible());
    QVERIFY(window.height() > before);

    answer = midi::testSoundFont();
    QVERIFY(panel->chooseSoundFontFile());
    QTRY_VERIFY(!changes.isBusy());
    // A good SoundFont clears the refusal, and the window returns to its first height.
    QTRY_COMPARE(window.height(), before);
    QVERIFY(panel->status()->isHidden());
    QVERIFY(showsWhole());
}

KALIDON_TEST_MAIN(TestSoundSettingsPanel)
#include "test_sound_settings_panel.moc"
