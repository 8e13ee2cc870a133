/*
 * Stores, applies and edits the built-in synthesizer's sound choices: SoundFont, audio driver,
 * buffer size and gain. LoadSoundChoice and SaveSoundChoice keep them in the settings group
 * "sound", and a save removes any key whose value is empty or not positive. SoundFixedBy marks
 * what the command line already decided, and ApplySoundChoice puts the stored choice into the
 * synth's start options only where it is not fixed. The panel shows the synth's live state. Each
 * user change goes to the synth, and settle saves the choice only when the synth reports no
 * failure, shows any failure text, then rebuilds the controls with refresh.
 */
#include "mixer/sound_settings_panel.h"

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

// These sizes are always offered; refresh adds the synth's own size when it is not among them.
constexpr int offeredBufferSizes[] = {64, 128, 256, 512, 1024, 2048};

// Known driver names get their usual capitalisation; any other name is shown as it stands.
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

// True when some entry has exactly name before its first '=', ignoring surrounding spaces: "
// audio.driver = x" matches "audio.driver", while "audio.drivers=x" does not.
bool setsName(const QStringList &settings, const QString &name)
{
    for (const QString &setting : settings) {
        if (setting.section(u'=', 0, 0).trimmed() == name)
            return true;
    }
    return false;
}

} // namespace

// Missing keys read as an empty string, 0 or 0.0, which are the same values SaveSoundChoice treats
// as no choice.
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
    // An empty or non-positive value removes its key, so an unset choice is never stored as an
    // empty or zero entry.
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

SoundFixed SoundFixedBy(
        const QString &soundFont, const QStringList &synthSettings, const QString &audioFile)
{
    SoundFixed fixed;
    fixed.soundFont = !soundFont.isEmpty();
    // Writing into a file, the sound card is not used at all this run.
    fixed.audioDriver = !audioFile.isEmpty() || setsName(synthSettings, u"audio.driver"_qs);
    // Either buffer setting on the command line, period-size or periods, fixes the buffer size.
    fixed.periodSize = !audioFile.isEmpty() || setsName(synthSettings, u"audio.period-size"_qs)
            || setsName(synthSettings, u"audio.periods"_qs);
    fixed.gain = setsName(synthSettings, u"synth.gain"_qs);
    return fixed;
}

void ApplySoundChoice(
        const SoundChoice &choice, const SoundFixed &fixed, midi::BuiltInSynth::Options &options)
{
    // A SoundFont since removed is passed over, so the system's own plays instead.
    if (!fixed.soundFont && !choice.soundFont.isEmpty() && QFileInfo(choice.soundFont).isFile())
        options.soundFont = choice.soundFont;
    // The stored driver is assigned even when it is empty.
    if (!fixed.audioDriver)
        options.preferredDriver = choice.audioDriver;
    // Put first, so a setting of the same name given later still wins.
    if (!fixed.periodSize && choice.periodSize > 0)
        options.settings.prepend(QStringLiteral("audio.period-size=%1").arg(choice.periodSize));
    // Gain is prepended after the period size, so it ends up first: ["synth.gain=1.5",
    // "audio.period-size=256", then the settings already present].
    if (!fixed.gain && choice.gain > 0.0)
        options.settings.prepend(QStringLiteral("synth.gain=%1").arg(choice.gain));
}

SoundSettingsPanel::SoundSettingsPanel(midi::BuiltInSynth &synth,
        QSettings &settings,
        SoundFixed fixed,
        DialogRunner runner,
        QWidget *parent)
    : QGroupBox(QStringLiteral("צליל"), parent),
      synth_(synth),
      settings_(settings),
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
    // Each entry's data is the size itself, which both findData and the activated handler rely on.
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
    status_->setStyleSheet(QStringLiteral("color: #b00000"));
    // Takes its row only while it has something to say.
    status_->hide();

    form->addRow(QStringLiteral("גופן צלילים:"), soundFonts_);
    form->addRow(QStringLiteral("מערכת שמע:"), audioSystems_);
    form->addRow(QStringLiteral("גודל חוצץ:"), bufferSizes_);
    form->addRow(latency_);
    form->addRow(QStringLiteral("עוצמה:"), gain_);
    // The note appears only when at least one choice is fixed for this run.
    if (fixed_.soundFont || fixed_.audioDriver || fixed_.periodSize || fixed_.gain) {
        auto *note = new QLabel(
                QStringLiteral("מה שנקבע בשורת הפקודה אינו ניתן לשינוי בהפעלה זו."), this);
        note->setObjectName(QStringLiteral("fixedNote"));
        note->setWordWrap(true);
        form->addRow(note);
    }
    form->addRow(status_);
    // Buffer size is not enabled or disabled here; refresh does that, because it also depends on
    // whether the running driver is JACK.
    soundFonts_->setEnabled(!fixed_.soundFont);
    audioSystems_->setEnabled(!fixed_.audioDriver);
    gain_->setEnabled(!fixed_.gain);

    connect(soundFonts_, &QComboBox::activated, this, [this](int index) {
        // activated fires only on user choices, not on refresh's setCurrentIndex. The last entry
        // carries no data, so an empty path opens the file dialog; choosing the font that already
        // plays does nothing, because refresh gave its entry the playing path.
        const QString path = soundFonts_->itemData(index).toString();
        if (path.isEmpty())
            chooseSoundFontFile();
        else if (path != synth_.soundFontPath())
            chooseSoundFont(path);
    });
    connect(audioSystems_, &QComboBox::activated, this, [this](int index) {
        // A new driver keeps the synth's present period size.
        chooseAudio(audioSystems_->itemData(index).toString(), synth_.periodSize());
    });
    connect(bufferSizes_, &QComboBox::activated, this, [this](int index) {
        // When the synth reports no running driver, the driver shown in the list is used with the
        // new size.
        const QString driver = synth_.audioDriver().isEmpty()
                ? audioSystems_->currentData().toString()
                : synth_.audioDriver();
        chooseAudio(driver, bufferSizes_->itemData(index).toInt());
    });
    connect(gain_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        // refresh sets the value with setValue, which emits valueChanged; refreshing_ stops that
        // from being taken as a user change.
        if (!refreshing_)
            chooseGain(value);
    });
    refresh();
}

void SoundSettingsPanel::refresh()
{
    // The combo boxes are silenced with QSignalBlocker until the function returns; the spin box is
    // guarded by refreshing_ instead.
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
    const QString current = synth_.soundFontPath();
    // The playing font is appended last, so a font chosen from elsewhere still gets an entry; when
    // it is one of the standard files, the duplicate check drops it.
    if (!current.isEmpty())
        paths.append(current);
    QStringList reals;
    int chosen = -1;
    for (const QString &path : paths) {
        const QString real = realFile(path);
        // Entries are keyed by real file: two paths to one file give one entry, holding the first
        // path seen.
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
    soundFonts_->addItem(QStringLiteral("קובץ אחר…"));
    // With no font playing, chosen stays -1 and nothing is selected.
    soundFonts_->setCurrentIndex(chosen);

    const QSignalBlocker systems(audioSystems_);
    audioSystems_->clear();
    QStringList drivers = midi::BuiltInSynth::audioDrivers();
    const QString driver = synth_.audioDriver();
    // A running driver that is missing from the offered list is added so it can still show as
    // selected; when findData finds nothing, the index is -1 and the placeholder shows.
    if (!driver.isEmpty() && !drivers.contains(driver))
        drivers.append(driver);
    for (const QString &name : drivers)
        audioSystems_->addItem(driverTitle(name), name);
    audioSystems_->setCurrentIndex(audioSystems_->findData(driver));

    const QSignalBlocker sizes(bufferSizes_);
    const int size = synth_.periodSize();
    // A size in use that is not offered is added; this list is never cleared, so sizes added this
    // way stay across refreshes. A size of 0 or less adds nothing and selects nothing.
    if (bufferSizes_->findData(size) < 0 && size > 0)
        bufferSizes_->addItem(QStringLiteral("%1 דגימות").arg(size), size);
    bufferSizes_->setCurrentIndex(bufferSizes_->findData(size));
    // Under JACK the server's period is the buffer; ours would be ignored.
    const bool jack = synth_.audioDriver() == u"jack";
    bufferSizes_->setEnabled(!fixed_.periodSize && !jack);
    // Latency is periods × size / rate in ms: 2 periods of 256 samples at 48000 Hz give 1000 × 2 ×
    // 256 / 48000 ≈ 10.7. A rate of 0 shows 0.0.
    const double ms =
            synth_.sampleRate() > 0 ? 1000.0 * synth_.periods() * size / synth_.sampleRate() : 0.0;
    latency_->setText(jack ? QStringLiteral("את גודל החוצץ ואת ההשהיה קובע שרת JACK")
                           : QStringLiteral("השהיה: %1 אלפיות שנייה (%2 חוצצים)")
                                     .arg(QString::number(ms, 'f', 1))
                                     .arg(synth_.periods()));

    gain_->setValue(synth_.gain());
    refreshing_ = false;
}

bool SoundSettingsPanel::settle(
        const QString &failure, const std::function<void(SoundChoice &)> &remember)
{
    // On success, the stored choice is loaded, changed by remember and saved back, so the other
    // keys keep their stored values; on failure, nothing is stored.
    if (failure.isEmpty()) {
        SoundChoice choice = LoadSoundChoice(settings_);
        remember(choice);
        SaveSoundChoice(settings_, choice);
    }
    // The failure text, which is empty on success, fills and shows or hides the status line, and
    // refresh then rebuilds the controls from the synth.
    status_->setText(failure);
    status_->setVisible(!failure.isEmpty());
    refresh();
    return failure.isEmpty();
}

bool SoundSettingsPanel::chooseSoundFont(const QString &path)
{
    // The path is remembered exactly as chosen, which may be a link rather than the real file.
    return settle(synth_.changeSoundFont(path), [&](SoundChoice &choice) {
        choice.soundFont = path;
    });
}

bool SoundSettingsPanel::chooseSoundFontFile()
{
    DialogSettings dialog;
    dialog.title = QStringLiteral("בחירת גופן צלילים");
    dialog.filter = QStringLiteral("גופן צלילים (*.sf2 *.sf3 *.dls)");
    // The dialog opens in the folder of the font that plays.
    dialog.initialFolder = QFileInfo(synth_.soundFontPath()).absolutePath();
    const Selection chosen = dialogs_.chooseFileToOpen(this, dialog);
    // A cancelled or empty choice still refreshes, which puts the combo box back on the playing
    // font instead of the data-less last entry.
    if (chosen.cancelled || chosen.names.isEmpty()) {
        refresh();
        return false;
    }
    // Only the first selected name is used, joined directly to the folder.
    return chooseSoundFont(chosen.folder + chosen.names.first());
}

bool SoundSettingsPanel::chooseAudio(const QString &driver, int periodSize)
{
    // On success, the driver and the period size are saved together.
    return settle(synth_.changeAudio(driver, periodSize), [&](SoundChoice &choice) {
        choice.audioDriver = driver;
        choice.periodSize = periodSize;
    });
}

bool SoundSettingsPanel::chooseGain(double gain)
{
    // Gain is saved only when the synth accepts it.
    return settle(synth_.changeGain(gain), [&](SoundChoice &choice) {
        choice.gain = gain;
    });
}

} // namespace kalidon
