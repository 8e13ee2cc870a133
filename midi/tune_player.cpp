#include "midi/tune_player.h"

#include "midi/builtin_synth.h"
#include "midi/midi_bytes.h"

#include <QFile>
#include <QFileInfo>

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace kalidon::midi {

namespace {

constexpr int fileChannels = 16;
constexpr int maxTracks = 128; // FluidSynth's player refuses files with more
constexpr std::uint32_t defaultTempo = 500000; // 120 beats a minute until the file says more

// Walks a file the way FluidSynth's reader will, but refuses where that reader would loop,
// lose its place or read past a track. Stricter than the standard in places (running status
// never survives a meta or SysEx event), never looser.
class Cursor
{
public:
    explicit Cursor(const QByteArray &bytes)
        : p_(reinterpret_cast<const unsigned char *>(bytes.constData())),
          size_(bytes.size())
    { }

    qsizetype pos = 0;
    qsizetype end = 0;

    std::uint32_t be(qsizetype at, int bytes) const
    {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | p_[at + i];
        return v;
    }

    bool startsWith(qsizetype at, const char *tag) const
    {
        return size_ - at >= 4 && std::memcmp(p_ + at, tag, 4) == 0;
    }

    qsizetype size() const { return size_; }

    qsizetype left() const { return end - pos; }

    int peek() const { return p_[pos]; }

    int take() { return p_[pos++]; }

    std::optional<std::uint32_t> varLength()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            if (pos >= end)
                return std::nullopt;
            const int c = take();
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80))
                return v;
        }
        return std::nullopt;
    }

private:
    const unsigned char *p_;
    qsizetype size_;
};

struct TempoChange
{
    std::int64_t tick;
    std::uint32_t microsPerQuarter;
};

// --- Players ---------------------------------------------------------------------------

struct Graveyard;

// One FluidSynth file player. Its events pass a gate: once closed, nothing of that player
// reaches the synthesizer again, which lets stop silence a tune without a race against the
// audio thread, and without FluidSynth's own stop, whose note-offs land a block later.
struct Slot
{
    fluid_synth_t *synth = nullptr;
    fluid_player_t *player = nullptr;
    Graveyard *graveyard = nullptr; // null when the caller's thread renders
    QByteArray file; // kept while the player may still read it
    std::mutex gate;
    bool open = false;

    ~Slot()
    {
        if (player)
            delete_fluid_player(player);
    }
};

// FluidSynth keeps each player's timer in a list that rendering walks every 64 samples without
// a lock, and delete_fluid_player unlinks from it. When a sound card renders on its own thread,
// a player is therefore freed only on that thread, from inside another player's callback, when
// the walk is past it. Retired players wait here until then.
struct Graveyard
{
    std::mutex mutex; // held too while a player is created, which also changes the list
    std::vector<Slot *> retired;
    std::atomic<int> waiting = 0;

    void reap(const Slot *running)
    {
        std::unique_lock lock(mutex, std::try_to_lock);
        if (!lock.owns_lock())
            return;
        auto done = std::stable_partition(retired.begin(), retired.end(), [running](Slot *s) {
            return s == running;
        });
        for (auto it = done; it != retired.end(); ++it)
            delete *it;
        retired.erase(done, retired.end());
        waiting = static_cast<int>(retired.size());
    }
};

int passEvent(void *data, fluid_midi_event_t *event)
{
    auto *slot = static_cast<Slot *>(data);
    std::lock_guard lock(slot->gate);
    return slot->open ? fluid_synth_handle_midi_event(slot->synth, event) : FLUID_OK;
}

int onTick(void *data, int)
{
    auto *slot = static_cast<Slot *>(data);
    if (slot->graveyard && slot->graveyard->waiting.load() > 0)
        slot->graveyard->reap(slot);
    return FLUID_OK;
}

// --- Channel state a tune may change ---------------------------------------------------

// Controllers that trigger an action rather than hold a value: setting them back would act.
bool holdsValue(int cc)
{
    return cc != 6 && cc != 38 && !(cc >= 96 && cc <= 101);
}

struct ChannelState
{
    std::array<int, 120> cc{};
    int sfont = 0;
    int bank = 0;
    int preset = 0;
    int bend = 8192;
    int bendRange = 2;
};

} // namespace

Result<MidiFileFacts> inspectMidiFile(const QByteArray &bytes)
{
    MidiFileFacts f;
    Cursor in(bytes);
    const auto refuse = [](const QString &why) {
        return Result<MidiFileFacts>(Problem{ProblemCode::MidiFileBroken, {why}});
    };

    if (in.size() < 14 || !in.startsWith(0, "MThd"))
        return Problem{ProblemCode::MidiFileNotMidi, {QStringLiteral("no MIDI file header")}};
    // FluidSynth reads exactly six header bytes and would take a longer header as tracks.
    if (in.be(4, 4) != 6)
        return refuse(QStringLiteral("a MIDI file header of unusual length"));
    f.format = static_cast<int>(in.be(8, 2));
    f.tracks = static_cast<int>(in.be(10, 2));
    const std::uint32_t division = in.be(12, 2);
    if (f.format > 2)
        return refuse(QStringLiteral("MIDI file format %1 is unknown").arg(f.format));
    if (f.tracks == 0)
        return refuse(QStringLiteral("no tracks"));
    if (f.tracks > maxTracks)
        return refuse(QStringLiteral("%1 tracks, more than %2").arg(f.tracks).arg(maxTracks));
    if (division & 0x8000)
        return refuse(QStringLiteral("time code timing, which FluidSynth does not play"));
    if (division == 0)
        return refuse(QStringLiteral("a time division of zero"));
    f.division = static_cast<int>(division);

    std::vector<TempoChange> tempos;
    std::int64_t lastTick = 0;
    in.pos = 14;
    for (int t = 1; t <= f.tracks; ++t) {
        // FluidSynth mis-reads any other chunk between tracks, and can loop on it forever.
        if (!in.startsWith(in.pos, "MTrk") || in.size() - in.pos < 8)
            return refuse(QStringLiteral("track %1 missing at byte %2").arg(t).arg(in.pos));
        const std::uint32_t length = in.be(in.pos + 4, 4);
        in.pos += 8;
        if (length > static_cast<std::uint64_t>(in.size() - in.pos))
            return refuse(QStringLiteral("track %1 runs past the end of the file").arg(t));
        in.end = in.pos + static_cast<qsizetype>(length);
        const QString broken = QStringLiteral("track %1 is damaged near byte %2");

        std::int64_t tick = 0;
        int running = 0;
        while (in.pos < in.end) {
            const auto delta = in.varLength();
            if (!delta || in.left() < 1)
                return refuse(broken.arg(t).arg(in.pos));
            tick += *delta;
            int statusByte = in.peek();
            if (status::isStatusByte(statusByte))
                in.take();
            else if (running)
                statusByte = running;
            else
                return refuse(broken.arg(t).arg(in.pos));

            if (statusByte < status::system) {
                running = statusByte;
                const int dataBytes = status::dataBytesOf(statusByte);
                if (in.left() < dataBytes)
                    return refuse(broken.arg(t).arg(in.pos));
                for (int i = 0; i < dataBytes; ++i) {
                    if (status::isStatusByte(in.take()))
                        return refuse(broken.arg(t).arg(in.pos));
                }
                f.channels |= static_cast<std::uint16_t>(1u << status::channelOf(statusByte));
                continue;
            }
            running = 0;
            if (statusByte != status::system && statusByte != status::sysexEscape
                    && statusByte != status::fileMeta)
                return refuse(broken.arg(t).arg(in.pos));
            const int type = statusByte == status::fileMeta ? (in.left() > 0 ? in.take() : -1) : -1;
            const auto size = in.varLength();
            if ((statusByte == status::fileMeta && type < 0) || !size
                    || *size > static_cast<std::uint64_t>(in.left()))
                return refuse(broken.arg(t).arg(in.pos));
            if (statusByte != status::fileMeta) {
                f.hasSysEx = true;
            } else if (type == 0x51) {
                const std::uint32_t tempo = *size == 3 ? in.be(in.pos, 3) : 0;
                if (tempo == 0)
                    return refuse(QStringLiteral("a broken tempo change in track %1").arg(t));
                tempos.push_back({tick, tempo});
            }
            in.pos += static_cast<qsizetype>(*size);
            if (type == 0x2F)
                break; // the rest of the track is skipped, as FluidSynth does
        }
        lastTick = std::max(lastTick, tick);
        in.pos = in.end;
    }

    std::stable_sort(tempos.begin(), tempos.end(), [](const TempoChange &a, const TempoChange &b) {
        return a.tick < b.tick;
    });
    double micros = 0;
    std::int64_t at = 0;
    std::uint32_t tempo = defaultTempo;
    for (const TempoChange &change : tempos) {
        if (change.tick >= lastTick)
            break;
        micros += static_cast<double>(change.tick - at) * tempo / division;
        at = change.tick;
        tempo = change.microsPerQuarter;
    }
    micros += static_cast<double>(lastTick - at) * tempo / division;
    // Huge claims are clamped here; the play's ceiling cuts them much shorter anyway.
    f.lengthMs = static_cast<std::int64_t>(std::min(std::ceil(micros / 1000.0), 1e15));
    return f;
}

struct TunePlayer::Impl
{
    Impl(BuiltInSynth &s, const Clock &c, const Options &o)
        : synth(s),
          fluid(s.fluidSynth()),
          clock(c),
          options(o)
    {
        // Only an offline synthesizer renders on request; the others render on their own
        // thread, unless they could not start one. Asked of the output, not of the
        // SoundFont, which may still be loading.
        rendersHere = !synth.rendersOnItsOwnThread();
    }

    BuiltInSynth &synth;
    fluid_synth_t *fluid;
    const Clock &clock;
    Options options;
    bool rendersHere = false;
    Graveyard *graveyard = new Graveyard;
    Slot *current = nullptr;

    bool isOpen = false;
    bool playing = false;
    QString path;
    QByteArray bytes;
    MidiFileFacts facts;
    std::int64_t endsAt = 0;
    std::uint16_t touched = 0;
    std::array<ChannelState, fileChannels> saved{};
    QString lastError;
    QString setupProblem;

    std::uint16_t channelsOfTune() const { return facts.hasSysEx ? 0xFFFF : facts.channels; }

    void retire(Slot *slot)
    {
        if (!slot)
            return;
        if (rendersHere) {
            delete slot;
            return;
        }
        std::lock_guard lock(graveyard->mutex);
        graveyard->retired.push_back(slot);
        graveyard->waiting = static_cast<int>(graveyard->retired.size());
    }

    bool remember(std::uint16_t channels)
    {
        bool ok = true;
        touched = channels;
        for (int ch = 0; ch < fileChannels; ++ch) {
            if (!(channels & (1u << ch)))
                continue;
            ChannelState &s = saved[ch];
            for (int cc = 0; cc < static_cast<int>(s.cc.size()); ++cc)
                ok &= fluid_synth_get_cc(fluid, ch, cc, &s.cc[cc]) == FLUID_OK;
            ok &= fluid_synth_get_program(fluid, ch, &s.sfont, &s.bank, &s.preset) == FLUID_OK;
            ok &= fluid_synth_get_pitch_bend(fluid, ch, &s.bend) == FLUID_OK;
            ok &= fluid_synth_get_pitch_wheel_sens(fluid, ch, &s.bendRange) == FLUID_OK;
        }
        return ok;
    }

    // Sounds off every channel the tune used and gives those channels back as they were, so
    // the organ's keys never inherit a tune's instrument, volume or held pedal.
    bool putBack()
    {
        bool ok = true;
        for (int ch = 0; ch < fileChannels; ++ch) {
            if (!(touched & (1u << ch)))
                continue;
            ok &= fluid_synth_all_sounds_off(fluid, ch) == FLUID_OK;
            const ChannelState &s = saved[ch];
            for (int cc = 0; cc < static_cast<int>(s.cc.size()); ++cc) {
                int now = 0;
                if (!holdsValue(cc) || fluid_synth_get_cc(fluid, ch, cc, &now) != FLUID_OK
                        || now == s.cc[cc])
                    continue;
                ok &= fluid_synth_cc(fluid, ch, cc, s.cc[cc]) == FLUID_OK;
            }
            ok &= fluid_synth_pitch_bend(fluid, ch, s.bend) == FLUID_OK;
            ok &= fluid_synth_pitch_wheel_sens(fluid, ch, s.bendRange) == FLUID_OK;
            ok &= fluid_synth_channel_pressure(fluid, ch, 0) == FLUID_OK;
            int sfont = 0, bank = 0, preset = 0;
            if (fluid_synth_get_program(fluid, ch, &sfont, &bank, &preset) != FLUID_OK
                    || sfont != s.sfont || bank != s.bank || preset != s.preset)
                ok &= fluid_synth_program_select(fluid, ch, s.sfont, s.bank, s.preset) == FLUID_OK;
        }
        touched = 0;
        return ok;
    }

    // Closes the gate first: from then on no event of the tune can slip in after the silence.
    bool endPlay()
    {
        if (!playing)
            return true;
        {
            std::lock_guard lock(current->gate);
            current->open = false;
        }
        const bool ok = putBack();
        retire(current);
        current = nullptr;
        playing = false;
        endsAt = 0;
        return ok;
    }
};

TunePlayer::TunePlayer(BuiltInSynth &synth, const Clock &clock, QObject *parent)
    : TunePlayer(synth, clock, Options{}, parent)
{ }

TunePlayer::TunePlayer(
        BuiltInSynth &synth, const Clock &clock, const Options &options, QObject *parent)
    : QObject(parent),
      d(std::make_unique<Impl>(synth, clock, options))
{
    endTimer_.setSingleShot(true);
    endTimer_.setTimerType(Qt::PreciseTimer);
    connect(&endTimer_, &QTimer::timeout, this, &TunePlayer::poll);
    // At a file's end FluidSynth's player would otherwise reset the whole synthesizer, the
    // organ's channel and a tune playing after it included. And the players must run on the
    // synthesizer's sample clock: render() moves them on, and freeing them relies on it.
    fluid_settings_t *settings = d->fluid ? fluid_synth_get_settings(d->fluid) : nullptr;
    if (settings
            && (fluid_settings_setint(settings, "player.reset-synth", 0) != FLUID_OK
                    || fluid_settings_setstr(settings, "player.timing-source", "sample")
                            != FLUID_OK))
        d->setupProblem = QStringLiteral("FluidSynth refused the file player's settings");
}

TunePlayer::~TunePlayer()
{
    d->endPlay();
    if (d->rendersHere) {
        for (Slot *slot : d->graveyard->retired)
            delete slot;
        delete d->graveyard;
        return;
    }
    // The audio thread may still walk the players' timers until the synthesizer stops, and
    // FluidSynth offers no safe moment to free them from here: they stay, silent behind their
    // closed gates, until the process ends.
    d->graveyard = nullptr;
}

int TunePlayer::open(const QString &path)
{
    d->lastError.clear();
    if (d->isOpen)
        return fail(AlreadyOpen, d->path);
    if (!d->fluid)
        return fail(NoSynthesizer, d->synth.problem());
    const QFileInfo info(path);
    // Only a regular file: a pipe or a device would block the read below for good.
    if (path.contains(QChar(0)) || !info.isFile())
        return fail(FileNotFound, path);
    if (info.size() > d->options.maxFileBytes)
        return fail(FileUnreadable, QStringLiteral("%1 is too large for a tune").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(FileUnreadable, QStringLiteral("%1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.read(d->options.maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > d->options.maxFileBytes)
        return fail(FileUnreadable, path);
    // read() sized the buffer for the largest tune; an open tune keeps only its own bytes.
    bytes.squeeze();
    const kalidon::Result<MidiFileFacts> facts = inspectMidiFile(bytes);
    if (!facts) {
        const bool header = bytes.startsWith("MThd");
        return fail(header ? CorruptMidiFile : NotMidiFile,
                QStringLiteral("%1: %2").arg(path, facts.problem().detail(0)));
    }
    d->path = path;
    d->bytes = std::move(bytes);
    d->facts = facts.value();
    d->isOpen = true;
    return NoError;
}

int TunePlayer::play()
{
    d->lastError.clear();
    if (!d->isOpen)
        return fail(NotOpen);
    if (d->playing)
        return NoError;

    if (!d->setupProblem.isEmpty())
        return fail(SynthRefused, d->setupProblem);
    auto slot = std::make_unique<Slot>();
    slot->synth = d->fluid;
    slot->graveyard = d->rendersHere ? nullptr : d->graveyard;
    slot->file = d->bytes;
    {
        std::unique_lock lock(d->graveyard->mutex, std::defer_lock);
        if (!d->rendersHere)
            lock.lock();
        slot->player = new_fluid_player(d->fluid);
    }
    if (!slot->player)
        return fail(SynthRefused, QStringLiteral("no file player"));
    if (fluid_player_set_playback_callback(slot->player, passEvent, slot.get()) != FLUID_OK
            || fluid_player_set_tick_callback(slot->player, onTick, slot.get()) != FLUID_OK
            || fluid_player_set_loop(slot->player, 1) != FLUID_OK
            || fluid_player_add_mem(
                       slot->player, slot->file.constData(), static_cast<size_t>(slot->file.size()))
                    != FLUID_OK) {
        d->retire(slot.release());
        return fail(SynthRefused, QStringLiteral("the file player refused %1").arg(d->path));
    }
    const bool remembered = d->remember(d->channelsOfTune());
    {
        std::lock_guard lock(slot->gate);
        slot->open = true;
    }
    d->current = slot.release();
    d->playing = true;
    if (fluid_player_play(d->current->player) != FLUID_OK) {
        d->endPlay();
        return fail(SynthRefused, QStringLiteral("the file player would not start"));
    }
    d->endsAt = d->clock.nowMs() + capMs();
    poll();
    return remembered ? NoError : fail(SynthRefused, QStringLiteral("channel state unreadable"));
}

int TunePlayer::stop()
{
    d->lastError.clear();
    if (!d->isOpen)
        return fail(NotOpen);
    endTimer_.stop();
    return d->endPlay() ? NoError : fail(SynthRefused, QStringLiteral("while silencing"));
}

int TunePlayer::close()
{
    d->lastError.clear();
    if (!d->isOpen)
        return fail(NotOpen);
    endTimer_.stop();
    const bool ok = d->endPlay();
    d->isOpen = false;
    d->path.clear();
    d->bytes.clear();
    d->facts = MidiFileFacts{};
    return ok ? NoError : fail(SynthRefused, QStringLiteral("while silencing"));
}

void TunePlayer::poll()
{
    if (!d->playing)
        return;
    const std::int64_t left = d->endsAt - d->clock.nowMs();
    if (left > 0) {
        // Re-armed from the clock every time, so a late tick never stretches the play.
        endTimer_.start(static_cast<int>(std::min<std::int64_t>(left, INT_MAX)));
        return;
    }
    endTimer_.stop();
    if (!d->endPlay())
        fail(SynthRefused, QStringLiteral("while silencing"));
    emit ended();
}

int TunePlayer::fail(int code, const QString &detail)
{
    d->lastError = detail.isEmpty() ? errorText(code)
                                    : QStringLiteral("%1: %2").arg(errorText(code), detail);
    return code;
}

bool TunePlayer::isOpen() const
{
    return d->isOpen;
}

bool TunePlayer::isPlaying() const
{
    return d->playing;
}

QString TunePlayer::path() const
{
    return d->path;
}

std::int64_t TunePlayer::lengthMs() const
{
    return d->isOpen ? d->facts.lengthMs : 0;
}

std::int64_t TunePlayer::capMs() const
{
    if (!d->isOpen)
        return 0;
    return std::min(d->facts.lengthMs + d->options.marginMs, d->options.ceilingMs);
}

std::int64_t TunePlayer::endsAtMs() const
{
    return d->endsAt;
}

QString TunePlayer::lastError() const
{
    if (d->lastError.isEmpty())
        return d->setupProblem;
    return d->lastError;
}

int TunePlayer::retiredPlayers() const
{
    if (d->rendersHere || !d->graveyard)
        return 0;
    std::lock_guard lock(d->graveyard->mutex);
    return static_cast<int>(d->graveyard->retired.size());
}

QString TunePlayer::errorText(int code)
{
    switch (code) {
    case NoError:
        return QStringLiteral("no error");
    case FileNotFound:
        return QStringLiteral("tune file not found");
    case FileUnreadable:
        return QStringLiteral("tune file could not be read");
    case NotMidiFile:
        return QStringLiteral("not a MIDI file");
    case CorruptMidiFile:
        return QStringLiteral("damaged MIDI file");
    case AlreadyOpen:
        return QStringLiteral("the sequencer already has a tune open");
    case NotOpen:
        return QStringLiteral("no tune is open");
    case NoSynthesizer:
        return QStringLiteral("the built-in synthesizer is not available");
    case SynthRefused:
        return QStringLiteral("FluidSynth refused a request");
    default:
        return QStringLiteral("unknown error %1").arg(code);
    }
}

} // namespace kalidon::midi
