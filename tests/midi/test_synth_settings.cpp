// Which --synth-setting values FluidSynth takes, decided before the synthesizer starts.
#include "midi/builtin_synth.h"
#include "test_main.h"

#include <QTest>

using kalidon::midi::BuiltInSynth;

// Each row gives a NAME=VALUE string and the fragment its refusal must contain, or an empty
// fragment when it is accepted.
class TestSynthSettings : public QObject
{
    Q_OBJECT

private slots:
    void checkSetting_data();
    void checkSetting();
};

void TestSynthSettings::checkSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("refusal"); // a part of the answer; empty: taken
    // Accepted rows cover numbers, a driver name, toggles written as words or digits, and free
    // strings.
    QTest::newRow("gain") << "synth.gain=0.5"
                          << "";
    QTest::newRow("period size") << "audio.period-size=256"
                                 << "";
    QTest::newRow("driver") << "audio.driver=alsa"
                            << "";
    QTest::newRow("toggle in words") << "synth.reverb.active=no"
                                     << "";
    QTest::newRow("toggle as number") << "synth.chorus.active=1"
                                      << "";
    QTest::newRow("any string") << "audio.file.name=out.wav"
                                << "";
    // Blanks around the name and around the value are accepted.
    QTest::newRow("blanks around") << " synth.gain = 1.5 "
                                   << "";

    // Refusals for a range include the bounds, such as 0 to 10 for gain and 64 to 8192 for the
    // period size.
    QTest::newRow("gain too high") << "synth.gain=99"
                                   << "out of range (0 to 10)";
    QTest::newRow("gain below zero") << "synth.gain=-1"
                                     << "out of range";
    QTest::newRow("period too small") << "audio.period-size=8"
                                      << "out of range (64 to 8192)";
    QTest::newRow("not a number") << "synth.gain=loud"
                                  << "not a valid value";
    QTest::newRow("toggle not a word it knows") << "synth.reverb.active=maybe"
                                                << "not a valid value";
    QTest::newRow("unknown name") << "synth.bogus=1"
                                  << "no such FluidSynth setting";
    // A driver that is not available gets a refusal that offers the choices.
    QTest::newRow("driver it lacks") << "audio.driver=nonesuch"
                                     << "choose one of";
    // Turning this setting off is refused, even though 0 is a valid toggle value.
    QTest::newRow("must stay on") << "synth.threadsafe-api=0"
                                  << "must stay on";
    // Both a missing value and a missing name are refused with the expected form.
    QTest::newRow("no value") << "synth.gain"
                              << "NAME=VALUE";
    QTest::newRow("no name") << "=1"
                             << "NAME=VALUE";
}

void TestSynthSettings::checkSetting()
{
    QFETCH(QString, setting);
    QFETCH(QString, refusal);
    // The check is static, so it runs without starting a synthesizer.
    const QString answer = BuiltInSynth::checkSetting(setting);
    if (refusal.isEmpty()) {
        QVERIFY2(answer.isEmpty(), qPrintable(answer));
        return;
    }
    // Only the expected fragment is matched, which leaves the rest of the wording free.
    QVERIFY2(answer.contains(refusal), qPrintable(answer));
    // Each refusal must fit on one line.
    QVERIFY(!answer.contains(QLatin1Char('\n')));
}

KALIDON_TEST_MAIN(TestSynthSettings)
#include "test_synth_settings.moc"
