/*
 * Wraps one FluidSynth synthesizer that plays MIDI messages to a sound card, into a WAV file paced
 * to real time on its own thread, or offline through render(). create() applies the user's
 * NAME=VALUE settings before the program's defaults, creates the synthesizer, loads the SoundFont
 * now or on a loader thread, and opens the output; failures become text for problem() and coded
 * notices. During a background load, send() and silence() queue at a gate that the loader drains
 * in order; finishOutput() closes it for good. Creation, setting checks and loads share
 * FluidSynth's last logged error under createMutex, while SoundFont and driver changes serialise
 * on changeMutex.
 */
#include "midi/builtin_synth.h"

#include "midi/jack_client.h"
#include "midi/midi_bytes.h"
#include "midi/midi_ports.h"
#include "midi/wav_writer.h"

#include <QDir>
#include <QFileInfo>

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <glib.h>
#include <jack/jack.h>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace kalidon::midi {

namespace {

// FluidSynth logs through one process-wide function. We keep its last error so a failed
// call can be explained in problem(), and let nothing reach the terminal by itself.
std::mutex logMutex;
std::string lastLogError;

// Installed for every FluidSynth log level, but only panic and error messages are kept, each
// replacing the one before, so only the latest survives; warnings and lower are swallowed, which
// also keeps them off the terminal.
void keepLastError(int level, const char *message, void *)
{
    if (level > FLUID_ERR || message == nullptr)
        return;
    std::lock_guard lock(logMutex);
    lastLogError = message;
}

// FluidSynth's DLS loader (libinstpatch) and GLib itself print their assertions straight
// to the terminal; what they are about is said in our own words where it matters.
void quietGlib(const gchar *, GLogLevelFlags, const gchar *, gpointer) { }

// Its setup runs once per process however often it is called, so create(), checkSetting() and
// audioDrivers() each call it first.
void installLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, keepLastError, nullptr);
        g_log_set_default_handler(quietGlib, nullptr);
        silenceJack(); // every failed connection (the JACK driver's, the probe's)
    });
}

void forgetLastError()
{
    std::lock_guard lock(logMutex);
    lastLogError.clear();
}

// Returns the kept message with runs of whitespace collapsed and clears it, so a later failure
// that logs nothing does not report this one again.
QString takeLastError()
{
    std::lock_guard lock(logMutex);
    QString text = QString::fromLocal8Bit(lastLogError).simplified();
    lastLogError.clear();
    return text;
}

// Creation reads the shared last error, so two synths must not be built at once.
std::mutex createMutex;

// Adds the reason in parentheses only when there is one: "X" with an empty reason stays "X", and
// with reason "Y" becomes "X (Y)".
QString withReason(const QString &what, const QString &reason)
{
    return reason.isEmpty() ? what : QStringLiteral("%1 (%2)").arg(what, reason);
}

// Searched in this order by defaultSoundFont(); the first one that is a file becomes the SoundFont
// used when none is given.
const std::array<const char *, 3> knownSoundFonts = {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

// Pulse first: PipeWire desktops serve it too. Jack is never tried unasked since it may
// start a server, nor SDL2, which needs the application to initialise it.
const std::array<const char *, 4> preferredDrivers = {"pulseaudio", "pipewire", "alsa", "oss"};

// Why a file cannot go to FluidSynth, for the window (Hebrew) and the terminal; both empty
// when it can.
struct Unusable
{
    // Why, for the window: a SoundFont cause code and its details (from index 1: the path
    // that goes before them is the caller's).
    ProblemCode code = ProblemCode::None;
    QStringList details;
    QString english;

    bool usable() const { return code == ProblemCode::None; }

    // The window's problem about `path`, with this as its cause.
    Problem about(ProblemCode what, const QString &path) const
    {
        // The path goes first and this cause's details follow, so a cut-short file gives {path,
        // declared size, actual size}.
        return {what, QStringList{path} + details, code};
    }
};

// Looked at before FluidSynth opens it: a pipe would block that open for ever, and a
// SoundFont cut short is refused by FluidSynth only after its DLS loader has had GLib print
// assertions about it. FluidSynth wants a SoundFont exactly as long as its header says.
Unusable inspectSoundFont(const QString &path)
{
    // An empty path is answered at once, before any system call.
    if (path.isEmpty())
        return {ProblemCode::SoundFontNotChosen, {}, QStringLiteral("no file named")};
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    // Any stat failure other than EACCES is reported as a missing file.
    if (::stat(name.constData(), &info) != 0) {
        if (errno == EACCES)
            return {ProblemCode::SoundFontNoPermission, {}, QStringLiteral("no permission")};
        return {ProblemCode::SoundFontMissing, {}, QStringLiteral("not found")};
    }
    const Unusable notAFile = {
            ProblemCode::SoundFontNotAFile, {}, QStringLiteral("not a regular file")};
    if (!S_ISREG(info.st_mode))
        return notAFile;
    // O_NONBLOCK lets the open return at once even if the path has become a FIFO with no writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {ProblemCode::SoundFontNoPermission, {},
                QString::fromLocal8Bit(std::strerror(errno))};
    // The first 12 bytes of a RIFF file: the tag, a little-endian length, and a four-character
    // form type.
    std::array<char, 12> head{};
    std::size_t got = 0;
    // Swapped for a pipe since the stat: asked again of the open file.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    while (regular && got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        // A read interrupted by a signal is retried; end of file or an error stops early, leaving
        // got below 12, which is then refused as not a SoundFont.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!regular)
        return notAFile;
    const std::string_view kind(head.data() + 8, 4);
    if (got < head.size() || std::string_view(head.data(), 4) != "RIFF"
            || (kind != "sfbk" && kind != "DLS "))
        return {ProblemCode::SoundFontNotSoundFont, {}, QStringLiteral("not a SoundFont")};
    // Assembles bytes 4 to 7 little-endian: bytes 16, 0, 0, 0 give 16, and adding the 8 bytes of
    // tag and length field gives 24, the file size the header promises.
    std::uint32_t riffSize = 0;
    for (int i = 3; i >= 0; --i)
        riffSize = riffSize << 8 | static_cast<unsigned char>(head[4 + i]);
    const qint64 declared = qint64(riffSize) + 8;
    if (info.st_size < declared)
        return {ProblemCode::SoundFontCutShort,
                {QString::number(declared), QString::number(info.st_size)},
                QStringLiteral("cut short: %1 of the %2 bytes its header promises")
                        .arg(info.st_size)
                        .arg(declared)};
    // Only an sf2 file must match its header exactly; a DLS file longer than its header says is
    // let through, and only one that is shorter is refused.
    if (kind == "sfbk" && info.st_size != declared)
        return {ProblemCode::SoundFontSizeMismatch, {},
                QStringLiteral("its size does not match its header")};
    return {};
}

// One WAV render block is 256 stereo frames, about 5.8 ms at 44100 Hz; the last two values bound
// the sound card buffer worked out in create().
constexpr int wavBlockFrames = 256;
constexpr double defaultGain = 0.7;
constexpr double maxBufferSeconds = 0.010;
constexpr int soundCardPeriods = 3;

// Collects the choices FluidSynth offers for a string setting, such as the audio drivers it was
// built with; empty if it offers none.
QStringList optionsOf(fluid_settings_t *settings, const char *name)
{
    QStringList options;
    fluid_settings_foreach_option(
            settings, name, &options, [](void *data, const char *, const char *option) {
                static_cast<QStringList *>(data)->append(QString::fromUtf8(option));
            });
    return options;
}

// Accepts on, yes and true or off, no and false in any letter case; anything else gives no value,
// which the caller reports as not valid.
std::optional<int> parseToggle(const QString &value)
{
    const QString v = value.toLower();
    if (v == u"on" || v == u"yes" || v == u"true")
        return 1;
    if (v == u"off" || v == u"no" || v == u"false")
        return 0;
    return std::nullopt;
}

} // namespace

struct BuiltInSynth::Impl
{
    Output output = Output::Offline;
    QString preferredDriver;
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    fluid_audio_driver_t *driver = nullptr;
    // A synthesizer that never plays: a chosen SoundFont loads into it, then moves over, so
    // the one in use sounds until then. Kept to the end, as its loader may serve the fonts.
    fluid_synth_t *aside = nullptr;
    QString fallbackSoundFont;
    QStringList userSettings;
    std::function<void(const QString &why)> renderStopped;
    // Read from the organ's thread while a change is made on another.
    mutable std::mutex stateMutex;
    QString soundFontPath;
    QList<Problem> soundFontNotice;
    // -1 until a SoundFont loads; changeSoundFont() unloads the font with this id once the new one
    // is in place.
    int soundFontId = -1;
    QString driverName;
    // One change at a time, and none once the output is finished.
    std::mutex changeMutex;
    double sampleRate = 44100.0;
    // Atomic because canSound() reads them without a lock while the loader or renderer thread may
    // be setting them.
    std::atomic<bool> soundFontLoaded = false;
    std::atomic<bool> outputReady = false;

    // While the SoundFont loads in the background, messages are held at this gate and
    // played in order once it is in; after finishOutput() they are dropped.
    enum Gate { Open, Holding, Closed };

    // Read without the lock on the fast path of send() and silence(), but changed only under
    // gateMutex, so a reader that sees anything other than Open takes the lock and looks again.
    std::atomic<int> gate = Open;
    std::mutex gateMutex;
    std::condition_variable loadedWake;
    // True from loadInBackground() until the loader has run its callbacks; isLoading() and
    // waitUntilLoaded() read it under gateMutex.
    bool loading = false;
    std::vector<std::uint32_t> held;
    std::thread loader;

    mutable std::mutex problemMutex;
    QStringList problems;

    WavWriter wav;
    QString wavPath;
    std::thread renderer;
    std::mutex stopMutex;
    std::condition_variable stopWake;
    // Set under stopMutex by stopWav() to end renderWav()'s loop, and never reset, so the renderer
    // runs at most once per object.
    bool stopping = false;

    void addProblem(const QString &text)
    {
        std::lock_guard lock(problemMutex);
        problems.append(text);
    }

    // Returns the names the user set, so our defaults leave those alone.
    std::set<std::string> applyUserSettings(const QStringList &userSettings);
    bool applySetting(const QString &name, const QString &value);
    void loadSoundFont();
    Unusable loadAtStart(const QString &path);
    void loadInBackground(std::function<void()> before, std::function<void()> loaded);
    void play(std::uint32_t message);
    void joinLoader();
    void openSoundCard(bool userChoseDriver);
    void startWavFile(const QString &path);
    void renderWav();
    void stopWav();
};

namespace {

// Sets one FluidSynth setting, checking what FluidSynth itself would only notice when the
// value is used; answers why it was refused, or nothing.
QString setSetting(fluid_settings_t *settings, const QString &name, const QString &value)
{
    // Messages arrive from the organ's thread while audio renders on another.
    if (name == u"synth.threadsafe-api")
        return QStringLiteral("it must stay on");
    const QByteArray key = name.toUtf8();
    // Hints stay 0 when FluidSynth has none for this name, so neither toggle words nor an option
    // list check apply.
    int hints = 0;
    fluid_settings_get_hints(settings, key.constData(), &hints);
    bool parsed = false;
    int result = FLUID_FAILED;
    // The setting's own type decides how the text is read; an unknown name has no type and falls
    // to the default branch.
    switch (fluid_settings_get_type(settings, key.constData())) {
    case FLUID_NUM_TYPE: {
        const double v = value.toDouble(&parsed);
        double min = 0, max = 0;
        if (parsed && fluid_settings_getnum_range(settings, key.constData(), &min, &max) == FLUID_OK
                && (v < min || v > max))
            return QStringLiteral("out of range (%1 to %2)").arg(min).arg(max);
        if (parsed)
            result = fluid_settings_setnum(settings, key.constData(), v);
        break;
    }
    case FLUID_INT_TYPE: {
        // A number is taken as it is; only a setting hinted as a toggle also takes words, so "yes"
        // gives 1 and "off" gives 0.
        std::optional<int> v;
        const int number = value.toInt(&parsed);
        if (parsed)
            v = number;
        else if (hints & FLUID_HINT_TOGGLED)
            v = parseToggle(value);
        parsed = v.has_value();
        int min = 0, max = 0;
        if (parsed && fluid_settings_getint_range(settings, key.constData(), &min, &max) == FLUID_OK
                && (*v < min || *v > max))
            return QStringLiteral("out of range (%1 to %2)").arg(min).arg(max);
        if (parsed)
            result = fluid_settings_setint(settings, key.constData(), *v);
        break;
    }
    case FLUID_STR_TYPE: {
        const QStringList options = optionsOf(settings, key.constData());
        // With an option list the value must equal one entry exactly, letter case included.
        if ((hints & FLUID_HINT_OPTIONLIST) && !options.contains(value))
            return QStringLiteral("choose one of %1").arg(options.join(u", "));
        parsed = true;
        result = fluid_settings_setstr(settings, key.constData(), value.toUtf8().constData());
        break;
    }
    default:
        return QStringLiteral("no such FluidSynth setting");
    }
    // Reached when the text was not a number, or not a toggle word where one was allowed.
    if (!parsed)
        return QStringLiteral("not a valid value");
    // FluidSynth refused a value that passed the checks above; its logged error explains why if it
    // left one.
    if (result != FLUID_OK) {
        const QString reason = takeLastError();
        return reason.isEmpty() ? QStringLiteral("not a valid value") : reason;
    }
    return {};
}

} // namespace

// Records a refusal as a problem line instead of failing, and tells the caller whether the setting
// took effect.
bool BuiltInSynth::Impl::applySetting(const QString &name, const QString &value)
{
    const QString refused = setSetting(settings, name, value);
    if (refused.isEmpty())
        return true;
    addProblem(QStringLiteral("ignored setting %1=%2: %3").arg(name, value, refused));
    return false;
}

// Checks a command-line NAME=VALUE against fresh FluidSynth settings that are then thrown away, so
// nothing in use changes; an empty answer means it would be accepted.
QString BuiltInSynth::checkSetting(const QString &setting)
{
    // With no '=', left(-1) gives the whole string, so eq is tested as well as the name: both "=5"
    // and "gain" are rejected.
    const qsizetype eq = setting.indexOf(u'=');
    const QString name = setting.left(eq).trimmed();
    if (eq < 0 || name.isEmpty())
        return QStringLiteral("--synth-setting takes NAME=VALUE, not '%1'").arg(setting);
    const QString value = setting.mid(eq + 1).trimmed();
    installLog();
    // The last error is shared with a synthesizer being built.
    std::lock_guard creating(createMutex);
    forgetLastError();
    fluid_settings_t *fresh = new_fluid_settings();
    if (!fresh)
        return withReason(QStringLiteral("FluidSynth could not start"), takeLastError());
    const QString refused = setSetting(fresh, name, value);
    delete_fluid_settings(fresh);
    if (refused.isEmpty())
        return {};
    return QStringLiteral("--synth-setting %1=%2: %3").arg(name, value, refused);
}

// Applies each entry in the order given, so a later entry for the same name overrides an earlier
// one; only accepted names are returned, so a refused one still gets the program's default
// afterwards.
std::set<std::string> BuiltInSynth::Impl::applyUserSettings(const QStringList &userSettings)
{
    std::set<std::string> applied;
    for (const QString &setting : userSettings) {
        const qsizetype eq = setting.indexOf(u'=');
        const QString name = setting.left(eq).trimmed();
        if (eq < 0 || name.isEmpty()) {
            addProblem(QStringLiteral("ignored setting \"%1\": expected name=value").arg(setting));
            continue;
        }
        if (applySetting(name, setting.mid(eq + 1).trimmed()))
            applied.insert(name.toStdString());
    }
    return applied;
}

// Inspects the file first, then loads it into the playing synthesizer with its channels' presets
// reassigned; on success the id, path and loaded flag are set together under stateMutex.
Unusable BuiltInSynth::Impl::loadAtStart(const QString &path)
{
    Unusable why = inspectSoundFont(path);
    if (!why.usable())
        return why;
    forgetLastError();
    const int id = fluid_synth_sfload(synth, QFile::encodeName(path).constData(), 1);
    if (id == FLUID_FAILED) {
        const QString reason = takeLastError();
        return {ProblemCode::SoundFontNotLoaded, {reason},
                withReason(QStringLiteral("FluidSynth could not load it"), reason)};
    }
    std::lock_guard lock(stateMutex);
    soundFontId = id;
    soundFontPath = path;
    soundFontLoaded = true;
    return {};
}

// Ends in one of three ways: the wanted file plays, it fails and the fallback plays, or nothing
// plays. An empty path means no known SoundFont was found; that is reported with the places looked
// at and leaves no notice.
void BuiltInSynth::Impl::loadSoundFont()
{
    const QString wanted = soundFontPath;
    if (wanted.isEmpty()) {
        QStringList places;
        for (const char *path : knownSoundFonts)
            places.append(QString::fromUtf8(path));
        addProblem(QStringLiteral("no General MIDI SoundFont found at %1 (install "
                                  "timgm6mb-soundfont or pass --soundfont FILE)")
                           .arg(places.join(u", ")));
        return;
    }
    const Unusable why = loadAtStart(wanted);
    if (why.usable())
        return;
    QList<Problem> notice{why.about(ProblemCode::SoundFontUnusable, wanted)};
    const QString failed =
            QStringLiteral("SoundFont %1 cannot be used (%2)").arg(wanted, why.english);
    // There is no second try when there is no fallback or it is the very file that just failed.
    const bool canFallBack = !fallbackSoundFont.isEmpty() && fallbackSoundFont != wanted;
    const Unusable fallbackWhy = canFallBack ? loadAtStart(fallbackSoundFont) : Unusable{};
    if (canFallBack && fallbackWhy.usable()) {
        notice.append({ProblemCode::SoundFontStandardPlays, {fallbackSoundFont}});
        addProblem(QStringLiteral("%1; playing the standard %2 instead")
                           .arg(failed, fallbackSoundFont));
    } else if (canFallBack) {
        notice.append(fallbackWhy.about(ProblemCode::SoundFontStandardUnusable, fallbackSoundFont));
        addProblem(QStringLiteral("%1, nor the standard %2 (%3); playing silently")
                           .arg(failed, fallbackSoundFont, fallbackWhy.english));
    } else {
        notice.append({ProblemCode::SoundFontNoOther, {}});
        addProblem(QStringLiteral("%1; playing silently (pass --soundfont FILE)").arg(failed));
    }
    // The notice is published in one assignment after every attempt, so a reader never sees it
    // half built.
    std::lock_guard lock(stateMutex);
    soundFontNotice = notice;
}

namespace {
// Held in place of a silence() that came while the SoundFont was loading; no short message
// has a status byte of 0xFF with data above 0x7F.
constexpr std::uint32_t heldSilence = 0xFFFFFFFF;
} // namespace

// The gate is set to Holding before the thread starts, so no message sent after this returns can
// slip past it.
void BuiltInSynth::Impl::loadInBackground(
        std::function<void()> before, std::function<void()> loaded)
{
    {
        std::lock_guard lock(gateMutex);
        gate = Holding;
        loading = true;
    }
    // The thread runs the before callback, the load, the held messages, the loaded callback, and
    // only then clears loading and wakes waiters, so waitUntilLoaded() returns only after loaded()
    // has run.
    loader = std::thread([this, before = std::move(before), loaded = std::move(loaded)] {
        if (before)
            before();
        {
            // The last error is shared with any synthesizer being built.
            std::lock_guard creating(createMutex);
            loadSoundFont();
        }
        {
            std::lock_guard lock(gateMutex);
            // If finishOutput() closed the gate in the meantime, the held messages are discarded
            // instead of played.
            if (gate == Holding) {
                // Played under the lock, so a message sent meanwhile waits its turn.
                for (const std::uint32_t message : held)
                    play(message);
                gate = Open;
            }
            // Emptied either way, with its memory given back, since the gate never holds again.
            held.clear();
            held.shrink_to_fit();
        }
        if (loaded)
            loaded();
        {
            std::lock_guard lock(gateMutex);
            loading = false;
        }
        loadedWake.notify_all();
    });
}

void BuiltInSynth::Impl::joinLoader()
{
    if (loader.joinable())
        loader.join();
}

// Builds the list of drivers to try and opens the first that works: with preferredDriver "alsa"
// and alsa, pulseaudio and jack available, it tries alsa then pulseaudio, and never jack.
void BuiltInSynth::Impl::openSoundCard(bool userChoseDriver)
{
    QStringList drivers;
    // A driver the user set is the only one tried; if it fails, no other is.
    if (userChoseDriver) {
        char *chosen = nullptr;
        if (fluid_settings_dupstr(settings, "audio.driver", &chosen) == FLUID_OK && chosen) {
            drivers.append(QString::fromUtf8(chosen));
            fluid_free(chosen);
        }
    } else {
        const QStringList available = optionsOf(settings, "audio.driver");
        if (available.contains(preferredDriver))
            drivers.append(preferredDriver);
        for (const char *name : preferredDrivers) {
            if (QString::fromUtf8(name) == preferredDriver)
                continue;
            if (available.contains(QString::fromUtf8(name)))
                drivers.append(QString::fromUtf8(name));
        }
        char *fallback = nullptr;
        // FluidSynth's own default gets a turn only when none of the listed drivers is built in,
        // and not if that default is jack or empty.
        if (drivers.isEmpty()
                && fluid_settings_getstr_default(settings, "audio.driver", &fallback) == FLUID_OK
                && fallback && *fallback && std::string_view(fallback) != "jack")
            drivers.append(QString::fromUtf8(fallback));
    }

    QStringList failures;
    // The logged error is cleared before each attempt, so a failure reason belongs to that driver
    // alone.
    for (const QString &name : drivers) {
        forgetLastError();
        if (fluid_settings_setstr(settings, "audio.driver", name.toUtf8().constData())
                == FLUID_OK) {
            driver = new_fluid_audio_driver(settings, synth);
            if (driver) {
                driverName = name;
                outputReady = true;
                return;
            }
        }
        const QString reason = takeLastError();
        failures.append(reason.isEmpty() ? name : QStringLiteral("%1: %2").arg(name, reason));
    }
    // An empty list means nothing was tried, which is said instead of leaving the parentheses
    // empty.
    if (failures.isEmpty())
        failures.append(QStringLiteral("this FluidSynth has no audio driver to try"));
    addProblem(QStringLiteral("no sound card could be opened (%1); playing silently")
                       .arg(failures.join(u"; ")));
}

// Opens a two-channel file at the synthesizer's rate rounded to whole hertz, and starts the
// renderer only once that succeeded; any failure leaves outputReady false and the synthesizer
// silent.
void BuiltInSynth::Impl::startWavFile(const QString &path)
{
    if (path.isEmpty()) {
        addProblem(QStringLiteral("no WAV file was named to record into; playing silently"));
        return;
    }
    wavPath = path;
    if (!wav.open(path, qRound(sampleRate), 2)) {
        addProblem(wav.error());
        return;
    }
    outputReady = true;
    renderer = std::thread([this] {
        renderWav();
    });
}

// Renders the synthesizer in blocks of wavBlockFrames and paces itself to real time, so the file
// records what was played when it was played.
void BuiltInSynth::Impl::renderWav()
{
    using namespace std::chrono;
    std::array<std::int16_t, wavBlockFrames * 2> block{};
    const auto start = steady_clock::now();
    std::int64_t frames = 0;
    std::unique_lock lock(stopMutex);
    while (!stopping) {
        // stopMutex is not held while rendering or writing, so stopWav() can set stopping at any
        // moment.
        lock.unlock();
        // Left goes to the even slots and right to the odd ones of one buffer: interleaved stereo,
        // left then right for each frame.
        const int rendered = fluid_synth_write_s16(
                synth, wavBlockFrames, block.data(), 0, 2, block.data(), 1, 2);
        if (rendered != FLUID_OK) {
            addProblem(withReason(
                    QStringLiteral("the synthesizer stopped rendering into %1").arg(wavPath),
                    takeLastError()));
            outputReady = false;
            return;
        }
        if (!wav.write(block.data(), wavBlockFrames)) {
            addProblem(wav.error());
            // Start-up problems are printed by the program; this one comes while playing, so
            // the program is told now, once: the renderer stops with it.
            if (renderStopped)
                renderStopped(wav.error());
            outputReady = false;
            return;
        }
        // After the first block frames is 256, so at 44100 Hz the next block is due about 5.8 ms
        // after start.
        frames += wavBlockFrames;
        // Deadlines count from the start, so sleeping late never makes the file drift.
        const auto due = start
                + duration_cast<steady_clock::duration>(
                        duration<double>(static_cast<double>(frames) / sampleRate));
        lock.lock();
        // Returns early only when stopping is set; a spurious wake before the deadline goes back
        // to waiting.
        stopWake.wait_until(lock, due, [this] {
            return stopping;
        });
    }
}

// Called by finishOutput() and by the destructor; after the first call the renderer is no longer
// joinable, so a second call only closes the file again.
void BuiltInSynth::Impl::stopWav()
{
    if (renderer.joinable()) {
        {
            std::lock_guard lock(stopMutex);
            stopping = true;
        }
        stopWake.notify_all();
        renderer.join();
    }
    wav.close();
}

BuiltInSynth::BuiltInSynth() : d(std::make_unique<Impl>()) { }

// Returns an object on every path, even when FluidSynth fails: the failure is in problem(), and
// later calls see a null synthesizer and do nothing.
std::unique_ptr<BuiltInSynth> BuiltInSynth::create(const Options &options)
{
    installLog();
    // Held until the end, so the logged error each step reads comes from this creation.
    std::lock_guard creating(createMutex);
    std::unique_ptr<BuiltInSynth> self(new BuiltInSynth);
    Impl &d = *self->d;
    d.output = options.output;
    d.preferredDriver = options.preferredDriver;
    d.fallbackSoundFont = options.fallbackSoundFont;

    forgetLastError();
    d.settings = new_fluid_settings();
    if (!d.settings) {
        d.addProblem(withReason(QStringLiteral("FluidSynth could not start"), takeLastError()));
        return self;
    }

    // The caller's rate goes in before the user settings, so a user's synth.sample-rate overrides
    // it; the rate actually in force is read back afterwards.
    if (fluid_settings_setnum(d.settings, "synth.sample-rate", options.sampleRate) != FLUID_OK)
        d.addProblem(withReason(QStringLiteral("sample rate %1 Hz refused").arg(options.sampleRate),
                takeLastError()));
    d.userSettings = options.settings;
    const std::set<std::string> userSet = d.applyUserSettings(options.settings);
    const auto unset = [&](const char *name) {
        return !userSet.contains(name);
    };
    // sampleRate follows what FluidSynth holds, falling back to the requested rate only if it
    // cannot be read.
    if (fluid_settings_getnum(d.settings, "synth.sample-rate", &d.sampleRate) != FLUID_OK)
        d.sampleRate = options.sampleRate;

    // Sets a program default only for a name the user did not set successfully; the value's type
    // picks a number or an integer setting.
    const auto setDefault = [&](const char *name, auto value) {
        if (!unset(name))
            return;
        int result;
        if constexpr (std::is_floating_point_v<decltype(value)>)
            result = fluid_settings_setnum(d.settings, name, value);
        else
            result = fluid_settings_setint(d.settings, name, value);
        if (result != FLUID_OK)
            d.addProblem(withReason(
                    QStringLiteral("default for %1 refused").arg(name), takeLastError()));
    };
    // FluidSynth's own gain is too quiet next to other instruments.
    setDefault("synth.gain", defaultGain);
    if (d.output == Output::SoundCard) {
        // A player hears key-to-sound delay, so keep the buffer to about 10 ms in all.
        int periodSize = 64;
        // Doubles the period while twice its size times the period count still fits the budget: at
        // 44100 Hz the budget is 441 frames, so 64 becomes 128 (128 × 3 = 384) and stops there,
        // since 256 × 3 = 768 is too much; at 96000 Hz it reaches 256.
        while (periodSize * 2 * soundCardPeriods <= d.sampleRate * maxBufferSeconds)
            periodSize *= 2;
        setDefault("audio.period-size", periodSize);
        setDefault("audio.periods", soundCardPeriods);
    }

    forgetLastError();
    d.synth = new_fluid_synth(d.settings);
    if (!d.synth) {
        d.addProblem(withReason(
                QStringLiteral("FluidSynth could not create a synthesizer"), takeLastError()));
        return self;
    }

    d.renderStopped = options.renderStopped;
    // An empty option means the first known file, which may itself be empty and then ends in the
    // not-found problem in loadSoundFont().
    d.soundFontPath = options.soundFont.isEmpty() ? defaultSoundFont() : options.soundFont;
    // The output opens even without a SoundFont: one chosen later sounds through it.
    if (!options.loadInBackground)
        d.loadSoundFont();

    switch (d.output) {
    case Output::SoundCard:
        // The driver counts as the user's choice only if audio.driver was among the settings that
        // were accepted.
        d.openSoundCard(!unset("audio.driver"));
        break;
    case Output::WavFile:
        d.startWavFile(options.wavFile);
        break;
    case Output::Offline:
        d.outputReady = true;
        break;
    }
    // Started after the output opens, so the driver or renderer is already running while the gate
    // holds messages.
    if (options.loadInBackground)
        d.loadInBackground(options.beforeLoading, options.loaded);
    return self;
}

// Stops the loader first, then the sounds, then whatever renders the synthesizer (the sound card
// driver and the WAV renderer), and only then frees the synthesizers and settings they use.
BuiltInSynth::~BuiltInSynth()
{
    // A load cannot be cut short, and it works on the synthesizer freed below.
    d->joinLoader();
    if (d->synth)
        fluid_synth_all_sounds_off(d->synth, -1);
    if (d->driver)
        delete_fluid_audio_driver(d->driver);
    d->stopWav();
    if (d->synth)
        delete_fluid_synth(d->synth);
    if (d->aside)
        delete_fluid_synth(d->aside);
    if (d->settings)
        delete_fluid_settings(d->settings);
}

// Drops everything when there is no synthesizer. The gate is checked without the lock first, so
// the usual Open case costs one atomic load.
void BuiltInSynth::send(std::uint32_t message)
{
    if (!d->synth)
        return;
    if (d->gate.load() != Impl::Open) {
        std::lock_guard lock(d->gateMutex);
        // Re-read under the lock: if the loader opened the gate in between, the message falls
        // through and is played now, after the held ones; once the output is finished it is
        // dropped.
        if (d->gate == Impl::Holding)
            d->held.push_back(message);
        if (d->gate != Impl::Open)
            return;
    }
    d->play(message);
}

void BuiltInSynth::Impl::play(std::uint32_t message)
{
    fluid_synth_t *s = synth;
    // The marker queued by silence() never reaches the MIDI decoding below.
    if (message == heldSilence) {
        fluid_synth_all_sounds_off(s, -1);
        return;
    }
    const int statusByte = statusOf(message);
    const int channel = status::channelOf(statusByte);
    // Data bytes are masked to 7 bits, so no value above 127 is passed to FluidSynth.
    const int data1 = data1Of(message) & 0x7F;
    const int data2 = data2Of(message) & 0x7F;
    // A refused message (a note-off for a key not sounding, say) changes nothing audible,
    // so the results are dropped here on purpose.
    switch (status::kindOf(statusByte)) {
    case status::noteOff:
        fluid_synth_noteoff(s, channel, data1);
        break;
    case status::noteOn:
        // A note-on with velocity 0 is a note-off, as MIDI defines it.
        if (data2 == 0)
            fluid_synth_noteoff(s, channel, data1);
        else
            fluid_synth_noteon(s, channel, data1, data2);
        break;
    case status::keyPressure:
        fluid_synth_key_pressure(s, channel, data1, data2);
        break;
    case status::controlChange:
        fluid_synth_cc(s, channel, data1, data2);
        break;
    case status::programChange:
        fluid_synth_program_change(s, channel, data1);
        break;
    case status::channelPressure:
        fluid_synth_channel_pressure(s, channel, data1);
        break;
    case status::pitchBend:
        // Joins two 7-bit values into the 14-bit bend: data1 0 with data2 64 gives 8192, the
        // centre.
        fluid_synth_pitch_bend(s, channel, data1 + data2 * 128);
        break;
    default:
        break;
    }
}

// Cuts every sound on every channel. While a load holds the gate, the cut is queued in order with
// the held messages, so notes queued before it are cut once played and notes after it still sound.
void BuiltInSynth::silence()
{
    if (!d->synth)
        return;
    if (d->gate.load() == Impl::Holding) {
        std::lock_guard lock(d->gateMutex);
        if (d->gate == Impl::Holding) {
            d->held.push_back(heldSilence);
            return;
        }
    }
    fluid_synth_all_sounds_off(d->synth, -1);
}

bool BuiltInSynth::isLoading() const
{
    std::lock_guard lock(d->gateMutex);
    return d->loading;
}

// Returns at once when no background load was started, since loading starts out false.
void BuiltInSynth::waitUntilLoaded()
{
    std::unique_lock lock(d->gateMutex);
    d->loadedWake.wait(lock, [this] {
        return !d->loading;
    });
}

// True while a sound card driver or the WAV renderer is running; Offline output renders only when
// render() is called.
bool BuiltInSynth::rendersOnItsOwnThread() const
{
    std::lock_guard lock(d->stateMutex);
    return d->driver != nullptr || d->renderer.joinable();
}

// Ends output for good: send() drops every later message, and changeSoundFont() and changeAudio()
// answer with outputFinished().
void BuiltInSynth::finishOutput()
{
    {
        std::lock_guard lock(d->gateMutex);
        d->gate = Impl::Closed;
        d->held.clear();
    }
    // A change under way ends first; none starts after.
    std::lock_guard changing(d->changeMutex);
    if (d->synth)
        fluid_synth_all_sounds_off(d->synth, -1);
    fluid_audio_driver_t *driver = nullptr;
    {
        std::lock_guard lock(d->stateMutex);
        // The driver is taken out under stateMutex, so audioDriver() and rendersOnItsOwnThread()
        // see none, and it is deleted outside that lock.
        std::swap(driver, d->driver);
    }
    if (driver)
        delete_fluid_audio_driver(driver);
    d->stopWav();
    d->outputReady = false;
}

// Offline only: fills frames of separate left and right floats from the synthesizer. Zero frames
// succeeds when offline with a synthesizer, a negative count fails without touching the buffers,
// and any other failure zero-fills them and returns false.
bool BuiltInSynth::render(float *left, float *right, int frames)
{
    if (frames <= 0)
        return frames == 0 && d->output == Output::Offline && d->synth;
    if (d->output == Output::Offline && d->synth
            && fluid_synth_write_float(d->synth, frames, left, 0, 1, right, 0, 1) == FLUID_OK)
        return true;
    // A caller that ignores the result still gets silence rather than stale samples.
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    return false;
}

// Needs all three at once: a synthesizer, a loaded SoundFont and an open output, so a load still
// running in the background makes it false.
bool BuiltInSynth::canSound() const
{
    return d->synth && d->soundFontLoaded && d->outputReady;
}

// Every problem gathered so far, in the order met, joined with semicolons; empty when there were
// none.
QString BuiltInSynth::problem() const
{
    std::lock_guard lock(d->problemMutex);
    return d->problems.join(u"; ");
}

QString BuiltInSynth::soundFontPath() const
{
    std::lock_guard lock(d->stateMutex);
    return d->soundFontPath;
}

QList<Problem> BuiltInSynth::soundFontNotice() const
{
    std::lock_guard lock(d->stateMutex);
    return d->soundFontNotice;
}

double BuiltInSynth::sampleRate() const
{
    return d->sampleRate;
}

_fluid_synth_t *BuiltInSynth::fluidSynth() const
{
    return d->synth;
}

// Options for a second, offline synthesizer that sounds like this one: the same SoundFont and user
// settings, minus audio.* and the sample rate, which the copy takes from its argument. For
// example, "audio.driver=alsa" and "synth.polyphony=128" become "synth.polyphony=128" followed by
// "synth.gain=" with the current gain.
BuiltInSynth::Options BuiltInSynth::offlineCopy(double sampleRate) const
{
    Options copy;
    copy.output = Output::Offline;
    copy.soundFont = soundFontPath();
    copy.sampleRate = sampleRate;
    for (const QString &setting : d->userSettings) {
        const QString name = setting.left(setting.indexOf(u'=')).trimmed();
        if (!name.startsWith(u"audio.") && name != u"synth.sample-rate")
            copy.settings.append(setting);
    }
    // Put last, so it wins over the gain given at start.
    if (d->synth)
        copy.settings.append(QStringLiteral("synth.gain=%1").arg(gain()));
    return copy;
}

// Returns the first known path that is an existing regular file; empty when none is.
QString BuiltInSynth::defaultSoundFont()
{
    for (const char *path : knownSoundFonts) {
        if (QFileInfo(QString::fromUtf8(path)).isFile())
            return QString::fromUtf8(path);
    }
    return {};
}

// Lists the .sf2 files lying directly in the system folder, default-GM.sf2 first when present and
// the rest in name order, without listing it twice.
QStringList BuiltInSynth::standardSoundFonts()
{
    const QString folder = QStringLiteral("/usr/share/sounds/sf2");
    const QString standard = QStringLiteral("default-GM.sf2");
    QStringList found;
    if (QFileInfo(QDir(folder).filePath(standard)).isFile())
        found.append(QDir(folder).filePath(standard));
    const QStringList names =
            QDir(folder).entryList({QStringLiteral("*.sf2")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (name != standard)
            found.append(QDir(folder).filePath(name));
    }
    return found;
}

// Offers only pipewire, pulseaudio, jack and alsa, in that order, and only those this FluidSynth
// was built with; any other driver it has is not listed.
QStringList BuiltInSynth::audioDrivers()
{
    installLog();
    fluid_settings_t *fresh = new_fluid_settings();
    if (!fresh)
        return {};
    const QStringList available = optionsOf(fresh, "audio.driver");
    delete_fluid_settings(fresh);
    QStringList offered;
    for (const char *name : {"pipewire", "pulseaudio", "jack", "alsa"}) {
        if (available.contains(QString::fromUtf8(name)))
            offered.append(QString::fromUtf8(name));
    }
    return offered;
}

// Empty when no driver is open, even if driverName still holds the last one's name.
QString BuiltInSynth::audioDriver() const
{
    std::lock_guard lock(d->stateMutex);
    return d->driver ? d->driverName : QString();
}

// 0 when there are no settings or the value cannot be read; periods() below works the same way.
int BuiltInSynth::periodSize() const
{
    int value = 0;
    if (d->settings)
        fluid_settings_getint(d->settings, "audio.period-size", &value);
    return value;
}

int BuiltInSynth::periods() const
{
    int value = 0;
    if (d->settings)
        fluid_settings_getint(d->settings, "audio.periods", &value);
    return value;
}

// 0 when there is no synthesizer.
double BuiltInSynth::gain() const
{
    return d->synth ? fluid_synth_get_gain(d->synth) : 0.0;
}

namespace {
Problem notStarted()
{
    return {ProblemCode::SynthNotStarted, {}};
}

Problem outputFinished()
{
    return {ProblemCode::SoundStopped, {}};
}

// Asked without starting a server: libjack would otherwise start one from the user's
// settings, or wait for one, for seconds.
bool jackServerAnswers()
{
    jack_status_t status{};
    // JackNoStartServer makes the probe fail at once rather than start a server, and a probe that
    // connects is closed straight away.
    jack_client_t *probe = jack_client_open("Kalidon-probe", JackNoStartServer, &status);
    if (!probe)
        return false;
    jack_client_close(probe);
    return true;
}
} // namespace

// Swaps the SoundFont without a silent gap: the file loads into the aside synthesizer, moves
// across, and only then is the old one unloaded, so a failed load leaves the current one playing.
Result<void> BuiltInSynth::changeSoundFont(const QString &path)
{
    if (!d->synth)
        return notStarted();
    // A background load must end first, since it too sets soundFontId.
    d->joinLoader();
    // Checked before any lock is taken, so a bad path is refused at once even while another change
    // runs.
    const Unusable why = inspectSoundFont(path);
    if (!why.usable())
        return why.about(ProblemCode::SoundFontRefused, path);

    std::lock_guard changing(d->changeMutex);
    if (d->gate.load() == Impl::Closed)
        return outputFinished();
    fluid_sfont_t *font = nullptr;
    {
        // Held for the aside's creation and its load, as both read the shared logged error.
        std::lock_guard creating(createMutex);
        // The aside is made on first use from the same settings and reused for every later change.
        if (!d->aside)
            d->aside = new_fluid_synth(d->settings);
        forgetLastError();
        const int asideId = d->aside
                ? fluid_synth_sfload(d->aside, QFile::encodeName(path).constData(), 0)
                : FLUID_FAILED;
        if (asideId == FLUID_FAILED)
            return Problem{ProblemCode::SoundFontLoadFailed, {path, takeLastError()}};
        font = fluid_synth_get_sfont_by_id(d->aside, asideId);
        // Removing the font from the aside does not free it; it belongs to no synthesizer until it
        // is added below.
        fluid_synth_remove_sfont(d->aside, font);
    }
    fluid_synth_all_sounds_off(d->synth, -1);
    const int id = fluid_synth_add_sfont(d->synth, font);
    if (id == FLUID_FAILED) {
        // Back where it came from, to be freed the usual way.
        fluid_synth_sfunload(d->aside, fluid_synth_add_sfont(d->aside, font), 0);
        return Problem{ProblemCode::SoundFontLoadFailed, {path}};
    }
    // The old id is swapped for the new one under stateMutex together with the path, and the
    // notice about earlier failures is cleared, since a chosen font now plays.
    int old = -1;
    {
        std::lock_guard lock(d->stateMutex);
        old = d->soundFontId;
        d->soundFontId = id;
        d->soundFontPath = path;
        d->soundFontNotice.clear();
    }
    // The new one is on top and every channel has taken its presets from it already.
    if (old >= 0)
        fluid_synth_sfunload(d->synth, old, 1);
    d->soundFontLoaded = true;
    return {};
}

// Every check that needs no lock runs first, so a refused driver or size leaves the current sound
// untouched.
Result<void> BuiltInSynth::changeAudio(const QString &driverName, int periodSize)
{
    if (!d->synth)
        return notStarted();
    if (d->output != Output::SoundCard)
        return Problem{ProblemCode::AudioGoesToFile, {}};
    if (!optionsOf(d->settings, "audio.driver").contains(driverName))
        return Problem{ProblemCode::AudioSystemMissing, {driverName}};
    int min = 0, max = 0;
    if (fluid_settings_getint_range(d->settings, "audio.period-size", &min, &max) == FLUID_OK
            && (periodSize < min || periodSize > max))
        return Problem{ProblemCode::BufferOutOfRange,
                {QString::number(periodSize), QString::number(min), QString::number(max)}};
    // jack is tried only if a server already answers.
    if (driverName == u"jack" && !jackServerAnswers())
        return Problem{ProblemCode::JackAudioNoServer, {}};

    std::lock_guard changing(d->changeMutex);
    if (d->gate.load() == Impl::Closed)
        return outputFinished();
    // Held through both open attempts, as each reads the shared logged error.
    std::lock_guard creating(createMutex);
    QString oldDriver;
    fluid_audio_driver_t *old = nullptr;
    {
        std::lock_guard lock(d->stateMutex);
        oldDriver = d->driverName;
        std::swap(old, d->driver);
    }
    const bool hadDriver = old != nullptr;
    // Read before anything changes, so the old driver can be reopened with the size it had.
    const int oldPeriodSize = this->periodSize();
    fluid_synth_all_sounds_off(d->synth, -1);
    // Two drivers must not render one synthesizer at once.
    if (old)
        delete_fluid_audio_driver(old);
    d->outputReady = false;
    // Sets the driver and period size, then opens; only a driver that opened is published, under
    // stateMutex.
    const auto open = [this](const QString &name, int size) {
        forgetLastError();
        if (fluid_settings_setstr(d->settings, "audio.driver", name.toUtf8().constData())
                        != FLUID_OK
                || fluid_settings_setint(d->settings, "audio.period-size", size) != FLUID_OK)
            return false;
        fluid_audio_driver_t *opened = new_fluid_audio_driver(d->settings, d->synth);
        if (!opened)
            return false;
        std::lock_guard lock(d->stateMutex);
        d->driver = opened;
        d->driverName = name;
        d->outputReady = true;
        return true;
    };
    if (open(driverName, periodSize))
        return {};
    const QString reason = takeLastError();
    // When the new driver fails, the old one is reopened if there was one, and the problem says
    // the change failed while sound goes on: switching pulseaudio to jack at 256 frames, if jack
    // refuses, leaves pulseaudio playing at its old size.
    if (hadDriver && open(oldDriver, oldPeriodSize))
        return Problem{ProblemCode::AudioSystemNotOpened, {driverName, reason}};
    // Even with no sound at all, the period size setting is put back, so periodSize() reports the
    // old value.
    fluid_settings_setint(d->settings, "audio.period-size", oldPeriodSize);
    return Problem{ProblemCode::AudioSystemNotOpenedNoSound, {driverName, reason}};
}

// Changes the live gain after checking it against FluidSynth's range for synth.gain; if that range
// cannot be read, no check is made.
Result<void> BuiltInSynth::changeGain(double gain)
{
    if (!d->synth)
        return notStarted();
    double min = 0, max = 0;
    if (fluid_settings_getnum_range(d->settings, "synth.gain", &min, &max) == FLUID_OK
            && (gain < min || gain > max))
        return Problem{ProblemCode::GainOutOfRange,
                {QStringLiteral("%1").arg(gain), QStringLiteral("%1").arg(min),
                        QStringLiteral("%1").arg(max)}};
    // Set on the synthesizer, not in the settings, which is why offlineCopy() reads it back
    // through gain().
    fluid_synth_set_gain(d->synth, static_cast<float>(gain));
    return {};
}

} // namespace kalidon::midi
