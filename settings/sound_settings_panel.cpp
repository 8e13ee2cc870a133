/*
 * Keeps the user's sound choice in the settings' "sound" group, works out which parts the command
 * line fixed for this run, and puts the rest into the synthesizer's options at start. It also
 * builds the options window's sound section. Its controls hand SoundFont and audio requests to
 * SoundChanges, which makes them later, and gain changes, which it makes at once. refresh rebuilds
 * every control from what is wanted or playing now, and runs again after each request and each
 * settled signal. A status row shows the change under way, or why one failed.
 */
#include "settings/sound_settings_panel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>

#include <cmath>

namespace kalidon {

namespace {

const QString group = QStringLiteral("sound");
const QString soundFontKey = QStringLiteral("soundFont");
const QString audioDriverKey = QStringLiteral("audioDriver");
const QString periodSizeKey = QStringLiteral("periodSize");
const QString gainKey = QStringLiteral("gain");

// The sizes the buffer box starts with; refresh adds any other size in use or asked for, so the
// box can still show it.
constexpr int offeredBufferSizes[] = {64, 128, 256, 512, 1024, 2048};

// Gives the four known driver names their usual spelling; any other name is shown as it comes.
QString driverTitle(const QString &name)
{
    if (name == u"pipewire")
        return QStringLiteral("PipeWire");
    if (name == u"pulseaudio")
        return QStringLiteral("PulseAudio");
    if (name == u"jack")
        return QStringLiteral("JACK");
    if (name == u"alsa")
        return QStringLiteral("ALSA");
    return name;
}

// Compares the text before the first '=', trimmed, so " audio.driver = alsa" counts too; an entry
// with no '=' is compared whole.
bool setsName(const QStringList &settings, const QString &name)
{
    for (const QString &setting : settings) {
        if (setting.section(u'=', 0, 0).trimmed() == name)
            return true;
    }
    return false;
}

} // namespace

// A missing key reads as empty or zero, which SoundChoice takes as not chosen.
SoundChoice LoadSoundChoice(QSettings &settings)
{
    settings.beginGroup(group);
    SoundChoice choice;
    choice.soundFont = settings.value(soundFontKey).toString();
    choice.audioDriver = settings.value(audioDriverKey).toString();
    choice.periodSize = settings.value(periodSizeKey).toInt();
    choice.gain = settings.value(gainKey).toDouble();
    settings.endGroup();
    return choice;
}

void SaveSoundChoice(QSettings &settings, const SoundChoice &choice)
{
    settings.beginGroup(group);
    // A value meaning "not chosen" removes its key instead of being stored, so loading it again
    // gives the same choice.
    const auto keep = [&](const QString &key, const QVariant &value, bool chosen) {
        if (chosen)
            settings.setValue(key, value);
        else
            settings.remove(key);
    };
    keep(soundFontKey, choice.soundFont, !choice.soundFont.isEmpty());
    keep(audioDriverKey, choice.audioDriver, !choice.audioDriver.isEmpty());
    keep(periodSizeKey, choice.periodSize, choice.periodSize > 0);
    keep(gainKey, choice.gain, choice.gain > 0.0);
    settings.endGroup();
}

// A part is fixed by a setting of its own name. An audio file fixes both the driver and the buffer
// size, and "audio.periods" fixes the buffer size as well as "audio.period-size" does.
SoundFixed SoundFixedBy(
        const QString &soundFont, const QStringList &synthSettings, const QString &audioFile)
{
    SoundFixed fixed;
    fixed.soundFont = !soundFont.isEmpty();
    // Writing into a file, the sound card is not used at all this run.
    fixed.audioDriver = !audioFile.isEmpty() || setsName(synthSettings, u"audio.driver"_qs);
    fixed.periodSize = !audioFile.isEmpty() || setsName(synthSettings, u"audio.period-size"_qs)
            || setsName(synthSettings, u"audio.periods"_qs);
    fixed.gain = setsName(synthSettings, u"synth.gain"_qs);
    return fixed;
}

void ApplySoundChoice(
        const SoundChoice &choice, const SoundFixed &fixed, midi::BuiltInSynth::Options &options)
{
    // One since removed or spoilt is still asked for: the synthesizer falls back to the
    // standard one and the user is told which could not be used.
    if (!fixed.soundFont && !choice.soundFont.isEmpty())
        options.soundFont = choice.soundFont;
    // Assigned even when empty, so with no saved driver preferredDriver is set empty.
    if (!fixed.audioDriver)
        options.preferredDriver = choice.audioDriver;
    // Put first, so a setting of the same name given later still wins.
    if (!fixed.periodSize && choice.periodSize > 0)
        options.settings.prepend(QStringLiteral("audio.period-size=%1").arg(choice.periodSize));
    // Prepended after the period size, so it ends up first. With 256 and 1.5, options.settings
    // begins "synth.gain=1.5", "audio.period-size=256", then the command line's own.
    if (!fixed.gain && choice.gain > 0.0)
        options.settings.prepend(QStringLiteral("synth.gain=%1").arg(choice.gain));
}

// Builds the rows, greys out each control the command line fixed, connects the controls and
// SoundChanges, then fills everything through refresh.
SoundSettingsPanel::SoundSettingsPanel(
        SoundChanges &changes, SoundFixed fixed, DialogRunner runner, QWidget *parent)
    : QGroupBox(QStringLiteral("צליל"), parent),
      changes_(changes),
      synth_(changes.synth()),
      fixed_(fixed),
      dialogs_(std::move(runner))
{
    setObjectName(QStringLiteral("soundSettings"));
    setLayoutDirection(Qt::RightToLeft);
    auto *form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    soundFonts_ = new QComboBox(this);
    soundFonts_->setObjectName(QStringLiteral("soundFont"));
    audioSystems_ = new QComboBox(this);
    audioSystems_->setObjectName(QStringLiteral("audioSystem"));
    // Shown while no audio system of FluidSynth's plays: none could be opened, or the command
    // line sent the sound elsewhere (an audio file).
    audioSystems_->setPlaceholderText(fixed.audioDriver ? QStringLiteral("נקבעה בשורת הפקודה")
                                                        : QStringLiteral("אין (ללא צליל)"));
    bufferSizes_ = new QComboBox(this);
    bufferSizes_->setObjectName(QStringLiteral("bufferSize"));
    // Each item's data holds the size in samples; the handlers and refresh find entries by it.
    for (const int size : offeredBufferSizes)
        bufferSizes_->addItem(QStringLiteral("%1 דגימות").arg(size), size);
    latency_ = new QLabel(this);
    latency_->setObjectName(QStringLiteral("latency"));
    latency_->setWordWrap(true);
    gain_ = new QDoubleSpinBox(this);
    gain_->setObjectName(QStringLiteral("gain"));
    gain_->setRange(0.1, 5.0);
    gain_->setSingleStep(0.1);
    gain_->setDecimals(1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("soundStatus"));
    status_->setWordWrap(true);
    // Takes its row only while it has something to say.
    status_->hide();

    form->addRow(QStringLiteral("גופן צלילים:"), soundFonts_);
    form->addRow(QStringLiteral("מערכת שמע:"), audioSystems_);
    form->addRow(QStringLiteral("גודל חוצץ:"), bufferSizes_);
    form->addRow(latency_);
    form->addRow(QStringLiteral("עוצמה:"), gain_);
    // The note row is added only when at least one part is fixed.
    if (fixed_.soundFont || fixed_.audioDriver || fixed_.periodSize || fixed_.gain) {
        auto *note = new QLabel(
                QStringLiteral("מה שנקבע בשורת הפקודה אינו ניתן לשינוי בהפעלה זו."), this);
        note->setObjectName(QStringLiteral("fixedNote"));
        note->setWordWrap(true);
        form->addRow(note);
    }
    form->addRow(status_);
    // The buffer box is enabled in refresh instead, since it also depends on whether JACK plays.
    soundFonts_->setEnabled(!fixed_.soundFont);
    audioSystems_->setEnabled(!fixed_.audioDriver);
    gain_->setEnabled(!fixed_.gain);

    // Only the closing "other file" entry has no data, so picking it opens the file dialog;
    // picking the entry whose path already plays asks for nothing.
    connect(soundFonts_, &QComboBox::activated, this, [this](int index) {
        const QString path = soundFonts_->itemData(index).toString();
        if (path.isEmpty())
            chooseSoundFontFile();
        else if (path != synth_.soundFontPath())
            chooseSoundFont(path);
    });
    // With no buffer entry current, the data reads 0 and the synthesizer's own size is sent.
    connect(audioSystems_, &QComboBox::activated, this, [this](int index) {
        // The size shown, which may be one still on its way in.
        const int size = bufferSizes_->currentData().toInt();
        chooseAudio(
                audioSystems_->itemData(index).toString(), size > 0 ? size : synth_.periodSize());
    });
    // With no audio system current (the placeholder shows), the data is empty and the
    // synthesizer's own driver is sent.
    connect(bufferSizes_, &QComboBox::activated, this, [this](int index) {
        const QString shown = audioSystems_->currentData().toString();
        chooseAudio(shown.isEmpty() ? synth_.audioDriver() : shown,
                bufferSizes_->itemData(index).toInt());
    });
    // refresh sets the spin box from the synthesizer without blocking its signals; the flag keeps
    // that from being sent back as a new gain.
    connect(gain_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (!refreshing_)
            chooseGain(value);
    });
    connect(&changes_, &SoundChanges::started, this, [this] {
        showStatus(QStringLiteral("מחיל את השינוי; הנגינה נמשכת בינתיים…"), false);
    });
    connect(&changes_, &SoundChanges::settled, this, &SoundSettingsPanel::settled);
    // A change may already run when the panel is built, after its started signal went out; its
    // status is shown here.
    if (changes_.isBusy())
        showStatus(QStringLiteral("מחיל את השינוי; הנגינה נמשכת בינתיים…"), false);
    refresh();
}

// A failure is shown in red; empty text hides the row, taking its space with it.
void SoundSettingsPanel::showStatus(const QString &text, bool failure)
{
    status_->setStyleSheet(failure ? QStringLiteral("color: #b00000") : QString());
    status_->setText(text);
    status_->setVisible(!text.isEmpty());
}

// After a change that took, the status clears only when nothing else waits or runs, so the
// "applying" message stays for the next one. A failure shows its reason even while more wait.
void SoundSettingsPanel::settled(const QString &failure)
{
    if (!failure.isEmpty())
        showStatus(failure, true);
    else if (!changes_.isBusy())
        showStatus({}, false);
    refresh();
}

// Rebuilds the three boxes with their signals blocked and sets the gain under refreshing_, so
// nothing done here counts as the user's choice.
void SoundSettingsPanel::refresh()
{
    refreshing_ = true;
    const QSignalBlocker fonts(soundFonts_);
    soundFonts_->clear();
    // "default-GM.sf2" is a link to one of the other files: one entry per real file, the
    // default's under its real name and marked as such.
    const auto realFile = [](const QString &path) {
        const QString real = QFileInfo(path).canonicalFilePath();
        return real.isEmpty() ? path : real;
    };
    QStringList paths = midi::BuiltInSynth::standardSoundFonts();
    // A SoundFont on its way in shows already; one that fails goes back.
    const QString wanted = changes_.wantedSoundFont();
    const QString current = wanted.isEmpty() ? synth_.soundFontPath() : wanted;
    if (!current.isEmpty())
        paths.append(current);
    QStringList reals;
    int chosen = -1;
    for (const QString &path : paths) {
        const QString real = realFile(path);
        if (!reals.contains(real)) {
            reals.append(real);
            // Without ".sf2", so the mark fits beside the name; the tooltip has the path.
            QString name = QFileInfo(real).completeBaseName();
            if (QFileInfo(path).fileName() == u"default-GM.sf2")
                name += QStringLiteral(" (ברירת מחדל)");
            soundFonts_->addItem(name, path);
            soundFonts_->setItemData(soundFonts_->count() - 1, real, Qt::ToolTipRole);
        }
        if (path == current)
            chosen = static_cast<int>(reals.indexOf(real));
    }
    // The entry of the file that plays holds the path it plays by, so it reads as chosen.
    if (chosen >= 0)
        soundFonts_->setItemData(chosen, current);
    // Added without data, which the activated handler reads as a request for the file dialog.
    soundFonts_->addItem(QStringLiteral("קובץ אחר…"));
    // With chosen -1 (nothing plays or is wanted) no entry shows as chosen.
    soundFonts_->setCurrentIndex(chosen);

    const QSignalBlocker systems(audioSystems_);
    audioSystems_->clear();
    QStringList drivers = midi::BuiltInSynth::audioDrivers();
    const auto wantedAudio = changes_.wantedAudio();
    const QString driver = wantedAudio ? wantedAudio->first : synth_.audioDriver();
    // A driver in use or asked for that is not among those listed is added, so the box can show
    // it.
    if (!driver.isEmpty() && !drivers.contains(driver))
        drivers.append(driver);
    for (const QString &name : drivers)
        audioSystems_->addItem(driverTitle(name), name);
    // An empty driver is not found (-1), leaving the placeholder shown.
    audioSystems_->setCurrentIndex(audioSystems_->findData(driver));

    const QSignalBlocker sizes(bufferSizes_);
    const int size = wantedAudio ? wantedAudio->second : synth_.periodSize();
    // A size of 0 or less gets no entry; findData gives -1 and the box shows nothing.
    if (bufferSizes_->findData(size) < 0 && size > 0)
        bufferSizes_->addItem(QStringLiteral("%1 דגימות").arg(size), size);
    bufferSizes_->setCurrentIndex(bufferSizes_->findData(size));
    // Under JACK the server's period is the buffer; ours would be ignored.
    const bool jack = driver == u"jack";
    bufferSizes_->setEnabled(!fixed_.periodSize && !jack);
    // Latency is periods × size ÷ sample rate: 2 periods of 256 samples at 48000 Hz give 1000 × 2
    // × 256 ÷ 48000 = 10.7 ms. It is 0 while the rate is unknown.
    const double ms =
            synth_.sampleRate() > 0 ? 1000.0 * synth_.periods() * size / synth_.sampleRate() : 0.0;
    latency_->setText(jack ? QStringLiteral("את גודל החוצץ ואת ההשהיה קובע שרת JACK")
                           : QStringLiteral("השהיה: %1 אלפיות שנייה (%2 חוצצים)")
                                     .arg(QString::number(ms, 'f', 1))
                                     .arg(synth_.periods()));

    // Also puts the box back to the playing gain after a refused one; the spin box keeps it within
    // 0.1–5.0.
    gain_->setValue(synth_.gain());
    refreshing_ = false;
}

// The refresh right after shows the wanted SoundFont at once, before it takes.
void SoundSettingsPanel::chooseSoundFont(const QString &path)
{
    changes_.chooseSoundFont(path);
    refresh();
}

// Opens at the folder of the playing SoundFont. On cancel the refresh matters: the box was left on
// "other file", and refresh puts it back on the one that plays.
bool SoundSettingsPanel::chooseSoundFontFile()
{
    DialogSettings dialog;
    dialog.title = QStringLiteral("בחירת גופן צלילים");
    dialog.filter = QStringLiteral("גופן צלילים (*.sf2 *.sf3 *.dls)");
    dialog.initialFolder = QFileInfo(synth_.soundFontPath()).absolutePath();
    const Selection chosen = dialogs_.chooseFileToOpen(this, dialog);
    if (chosen.cancelled || chosen.names.isEmpty()) {
        refresh();
        return false;
    }
    // With one file chosen, Selection's folder ends in '/', so the two join into a full path.
    chooseSoundFont(chosen.folder + chosen.names.first());
    return true;
}

void SoundSettingsPanel::chooseAudio(const QString &driver, int periodSize)
{
    changes_.chooseAudio(driver, periodSize);
    refresh();
}

// A refused gain is shown in red at once, and refresh puts the box back to what plays.
bool SoundSettingsPanel::chooseGain(double gain)
{
    const QString failure = changes_.chooseGain(gain);
    if (!failure.isEmpty())
        showStatus(failure, true);
    else if (!changes_.isBusy())
        showStatus({}, false);
    refresh();
    return failure.isEmpty();
}

} // namespace kalidon
