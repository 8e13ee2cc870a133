#!/usr/bin/env python3
"""Writes Kalidon's three demonstration tunes as standard MIDI files (format 1).

    tools/tunes/make_tunes.py [FOLDER]

FOLDER defaults to resources/effect of this source tree. The files depend on nothing but this
script: run it twice and the bytes are the same.

All three melodies are in the public domain; the arrangements are ours:
  1mid.mid  "Ode to Joy", the choral theme of Beethoven's ninth symphony (1824)
  2mid.mid  "Korobeiniki", a Russian folk song (Nekrasov's words of 1861, the tune as the song
            books have printed it since 1898), danced here as it speeds up round by round
  3mid.mid  "Twinkle, Twinkle, Little Star" ("Ah ! vous dirai-je, maman"), French folk tune,
            as a theme with variations

Above each tune, its sections are listed with what each is taken from. Every melody comes
from the old public-domain source itself, never from a later arrangement (a film's, a
game's, a pop record's): those add their own parts and change notes, and may be under
copyright. Introductions, second voices, harmonies, fanfares and endings are our own.

Channel 0 is left to the organ's own keys, so playing with the mouse during a tune never
changes one of its instruments; drums are on channel 9 as General MIDI wants.
"""

import pathlib
import random
import struct
import sys
from fractions import Fraction

PPQ = 480  # ticks per quarter note

# Length of each tune, the end of track included: a little under the organ's end window
# (197.8, 229.8 and 231.8 s) less the sequencer's two-second margin for release tails.
TARGET_SECONDS = {"1mid.mid": 195.0, "2mid.mid": 227.0, "3mid.mid": 229.0}

# ---------------------------------------------------------------------------------------------
# Notes, phrases and chords

LETTERS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'C4' is middle C, 60; '#' and 'b' may follow the letter."""
    i, shift = 1, 0
    while name[i] in "#b":
        shift += 1 if name[i] == "#" else -1
        i += 1
    return 12 * (int(name[i:]) + 1) + LETTERS[name[0]] + shift


def beats(text):
    return Fraction(text)


def phrase(text):
    """'E4:1 E4 F4:0.5 r:1/3 | ...' as [(pitch or None, beats)]; a length carries on until
    the next one; '|' is only for the eye."""
    out, length = [], Fraction(1)
    for token in text.replace("|", " | ").split():
        if token == "|":
            continue
        name, _, given = token.partition(":")
        if given:
            length = beats(given)
        out.append((None if name == "r" else pitch(name), length))
    return out


QUALITIES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11),
    "6": (0, 4, 7, 9),
    "m6": (0, 3, 7, 9),
    "dim": (0, 3, 6),
    "dim7": (0, 3, 6, 9),
    "sus4": (0, 5, 7),
    "aug": (0, 4, 8),
}


class Chord:
    def __init__(self, symbol):
        body, _, bass = symbol.partition("/")
        i = 1
        while i < len(body) and body[i] in "#b":
            i += 1
        self.root = pitch(body[:i] + "0") % 12
        self.classes = [(self.root + step) % 12 for step in QUALITIES[body[i:]]]
        self.bass = pitch(bass + "0") % 12 if bass else self.root

    def transposed(self, shift):
        c = Chord.__new__(Chord)
        c.root = (self.root + shift) % 12
        c.classes = [(p + shift) % 12 for p in self.classes]
        c.bass = (self.bass + shift) % 12
        return c

    def tones(self, low, high):
        return [p for p in range(low, high + 1) if p % 12 in self.classes]

    def lowest(self, pitch_class, low):
        p = low
        while p % 12 != pitch_class:
            p += 1
        return p


def harmony(text):
    """'C:2 G7:2 | Am:4' as [(Chord, beats)]."""
    out, length = [], Fraction(4)
    for token in text.replace("|", " | ").split():
        if token == "|":
            continue
        name, _, given = token.partition(":")
        if given:
            length = beats(given)
        out.append((Chord(name), length))
    return out


def shift_phrase(notes, semitones):
    return [(None if p is None else p + semitones, d) for p, d in notes]


def shift_harmony(chords, semitones):
    return [(c.transposed(semitones), d) for c, d in chords]


def total(seq):
    return sum(d for _, d in seq)


def from_beat(notes, beat):
    """The notes from a beat on (the beat must fall on a note's start)."""
    at = Fraction(0)
    for i, (_, d) in enumerate(notes):
        if at == beat:
            return notes[i:]
        at += d
    raise ValueError(beat)


def chord_at(chords, beat):
    at = Fraction(0)
    for c, d in chords:
        if at <= beat < at + d:
            return c
        at += d
    return chords[-1][0]


MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10)


def third_below(notes, tonic, scale=MAJOR):
    """A second voice a diatonic third under the tune, the way two folk singers would."""
    degrees = [(tonic + s) % 12 for s in scale]
    out = []
    for p, d in notes:
        if p is None or p % 12 not in degrees:
            out.append((None if p is None else p - 3, d))
            continue
        i = degrees.index(p % 12)
        below = degrees[(i - 2) % 7]
        out.append((p - ((p - below) % 12), d))
    return out


def tremolo(notes, step=Fraction(1, 4)):
    """Each note as quick repeated strokes, the way a balalaika or mandolin holds it."""
    out = []
    for p, d in notes:
        out += [(p, step)] * int(d / step)
    return out


def under(notes, chords, tonic, scale=MAJOR):
    """A second voice beneath the tune: the nearest chord tone a third or more below, or for
    a passing note the diatonic third below."""
    thirds = third_below(notes, tonic, scale)
    out, at = [], Fraction(0)
    for (p, d), (t, _) in zip(notes, thirds):
        tones = [] if p is None else [q for q in chord_at(chords, at).tones(p - 9, p - 3)]
        out.append((tones[-1] if tones and p % 12 in chord_at(chords, at).classes else t, d))
        at += d
    return out


def augmented(seq):
    """Notes (or chords) held twice as long: a tune sung slowly in the same bars."""
    return [(x, 2 * d) for x, d in seq]


def as_waltz(notes, chords):
    """4/4 in quarters to 3/4: each half bar becomes one bar, long-short."""
    out, at = [], 0
    while at < len(notes):
        p, d = notes[at]
        if d == 2:
            out.append((p, Fraction(3)))
            at += 1
        else:
            q, _ = notes[at + 1]
            out += [(p, Fraction(2)), (q, Fraction(1))]
            at += 2
    waltz_chords = []
    for c, d in chords:
        waltz_chords += [(c, Fraction(3))] * int(d // 2)
    return out, waltz_chords


# ---------------------------------------------------------------------------------------------
# The song and its parts

NOTE_OFF, CONTROL, NOTE_ON = 0, 1, 2  # order of events on one tick


def ticks(b):
    t = b * PPQ
    assert t.denominator == 1, b
    return int(t)


class Part:
    def __init__(self, song, name, channel, program, volume, pan, reverb, chorus):
        self.song, self.name, self.channel = song, name, channel
        self.events = []
        self.low, self.high = 127, 0
        if channel != 9:
            self.program(0, program)
        for cc, value in ((7, volume), (10, pan), (91, reverb), (93, chorus), (11, 127)):
            self.cc(0, cc, value)

    def program(self, tick, number):
        self.events.append((tick, CONTROL, bytes([0xC0 | self.channel, number])))

    def cc(self, tick, number, value):
        value = max(0, min(127, int(value)))
        self.events.append((tick, CONTROL, bytes([0xB0 | self.channel, number, value])))

    def note(self, tick, length, p, velocity):
        assert 0 <= p <= 127, (self.name, p)
        velocity = max(1, min(127, int(velocity)))
        length = max(length, 24)
        self.low, self.high = min(self.low, p), max(self.high, p)
        self.events.append((tick, NOTE_ON, bytes([0x90 | self.channel, p, velocity])))
        self.events.append((tick + length, NOTE_OFF, bytes([0x80 | self.channel, p, 0])))

    def swell(self, start, end, first, last, steps=16):
        """Expression from first to last across a stretch: crescendo or fade."""
        for i in range(steps + 1):
            self.cc(start + (end - start) * i // steps, 11, first + (last - first) * i / steps)


class Song:
    def __init__(self, title, seed):
        self.title = title
        self.parts = []
        self.tempos = []  # (tick, beats a minute)
        self.meters = []  # (tick, beats in a bar, beat unit)
        self.marks = []  # (tick, section name)
        self.rng = random.Random(seed)
        self.end = 0

    def part(self, name, channel, program, volume=100, pan=64, reverb=50, chorus=0):
        p = Part(self, name, channel, program, volume, pan, reverb, chorus)
        self.parts.append(p)
        return p

    def tempo(self, tick, bpm):
        self.tempos.append((tick, bpm))

    def meter(self, tick, count, unit=4):
        self.meters.append((tick, count, unit))

    def mark(self, tick, text):
        self.marks.append((tick, text))

    def human(self, spread=6):
        return self.rng.randint(-spread, spread)

    # -- timing ---------------------------------------------------------------------------

    def seconds(self, scale=1.0):
        tempos = sorted(self.tempos)
        s, at, bpm = 0.0, 0, 120.0
        for tick, new in tempos:
            if tick >= self.end:
                break
            s += (tick - at) / PPQ * 60.0 / (bpm * scale)
            at, bpm = tick, new
        return s + (self.end - at) / PPQ * 60.0 / (bpm * scale)

    def finish(self, tail_beats=1):
        """The end of track: past the last note-off by a beat, for the reverb to ring out."""
        last = max(e[0] for p in self.parts for e in p.events)
        self.end = max(self.end, last + ticks(Fraction(tail_beats)))

    def fit(self, target):
        """Every tempo scaled alike, so the tune lasts exactly target seconds."""
        scale = self.seconds() / target
        self.tempos = [(t, bpm * scale) for t, bpm in self.tempos]
        return scale

    # -- writing --------------------------------------------------------------------------

    def smf(self):
        conductor = [(0, CONTROL, meta(0x03, self.title.encode("ascii")))]
        conductor.append((0, CONTROL, meta(0x02, b"Arranged for Kalidon; melody in the public domain")))
        for tick, count, unit in self.meters:
            conductor.append((tick, CONTROL, meta(0x58, bytes([count, unit.bit_length() - 1, 24, 8]))))
        for tick, bpm in self.tempos:
            micros = round(60_000_000 / bpm)
            conductor.append((tick, CONTROL, meta(0x51, micros.to_bytes(3, "big"))))
        for tick, text in self.marks:
            conductor.append((tick, CONTROL, meta(0x06, text.encode("ascii"))))
        tracks = [track_bytes(conductor, self.end)]
        for p in self.parts:
            named = [(0, CONTROL, meta(0x03, p.name.encode("ascii")))] + p.events
            tracks.append(track_bytes(named, self.end))
        head = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
        return head + b"".join(tracks)


def meta(kind, data):
    return bytes([0xFF, kind]) + var_length(len(data)) + data


def var_length(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append((v & 0x7F) | 0x80)
        v >>= 7
    return bytes(reversed(out))


def track_bytes(events, end):
    events = sorted(events, key=lambda e: (e[0], e[1]))
    assert not events or events[-1][0] <= end
    body, at = bytearray(), 0
    for tick, _, data in events:
        body += var_length(tick - at) + data
        at = tick
    body += var_length(end - at) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


# ---------------------------------------------------------------------------------------------
# Ways to play a part


def melody(part, start, notes, shift=0, velocity=90, legato=0.92, accent=8):
    """The tune, with a little stress on the strong beats and a breath between notes."""
    song, at = part.song, Fraction(0)
    for p, d in notes:
        if p is not None:
            strong = accent if at % 2 == 0 else 0
            length = int(ticks(d) * legato)
            part.note(start + ticks(at) + abs(song.human(4)), length, p + shift,
                      velocity + strong + song.human())
        at += d
    return start + ticks(at)


def pad(part, start, chords, low=55, high=72, velocity=60):
    at = start
    for c, d in chords:
        for p in c.tones(low, high):
            part.note(at + abs(part.song.human(8)), ticks(d) - 20, p, velocity + part.song.human(4))
        at += ticks(d)
    return at


def bass(part, start, chords, style="root", low=36, velocity=88, bar=4):
    """Styles: root (half notes), rootfifth (quarters on 1 and 3), walk, waltz, eighths,
    whole."""
    song, at = part.song, start
    for i, (c, d) in enumerate(chords):
        root = c.lowest(c.bass, low)
        fifth = root + 7 if root + 7 < low + 14 else root - 5
        n = int(d)
        nxt = chords[(i + 1) % len(chords)][0]
        if style == "whole":
            part.note(at, ticks(d) - 20, root, velocity)
        elif style == "root":
            for b in range(0, n, 2):
                part.note(at + ticks(b), ticks(min(2, d - b)) - 30, root, velocity + song.human(4))
        elif style == "rootfifth":
            for b in range(n):
                if b % 2 == 0:
                    part.note(at + ticks(b), PPQ - 60, root if b % 4 == 0 else fifth,
                              velocity + (6 if b == 0 else 0) + song.human(4))
        elif style == "walk":
            third = root + (c.classes[1] - c.classes[0]) % 12
            line = [root, third, fifth, None][:n] if n >= 4 else [root, fifth][:n]
            if n >= 4:
                target = nxt.lowest(nxt.bass, low)
                line[-1] = target - 1 if target > line[-2] else target + 1
            for b, p in enumerate(line):
                part.note(at + ticks(b), PPQ - 40, p if p is not None else fifth,
                          velocity + (6 if b == 0 else 0) + song.human(4))
        elif style == "eighths":
            for e in range(2 * n):
                p = root if (e // 4) % 2 == 0 or n < 4 else fifth
                part.note(at + e * PPQ // 2, PPQ // 2 - 40, p,
                          velocity + (10 if e % 2 == 0 else 0) + song.human(4))
        elif style == "waltz":
            for b in range(0, n, bar):
                part.note(at + ticks(b), PPQ * 2, root if (b // bar) % 2 == 0 else fifth,
                          velocity + song.human(4))
        at += ticks(d)
    return at


def comp(part, start, chords, style, low=55, high=74, velocity=64, bar=4, swing=0):
    """Chords in a rhythm: arp (eighths up and down), broken (low-high-middle-high),
    stabs (beats 2 and 4), offbeat (every off eighth), waltz (beats 2 and 3), strum (every
    beat, guitar-like), rolled (one spread chord a bar)."""
    song, at = part.song, start
    for c, d in chords:
        tones = c.tones(low, high)
        n = int(d)
        if style == "arp":
            run = tones + tones[-2:0:-1]
            for e in range(2 * n):
                part.note(at + e * PPQ // 2 + (swing if e % 2 else 0),
                          min(PPQ, ticks(d) - e * PPQ // 2 - 10), run[e % len(run)],
                          velocity + (8 if e % 4 == 0 else 0) + song.human(5))
        elif style == "broken":
            low3 = tones[:3] if len(tones) >= 3 else tones * 3
            figure = [low3[0], low3[2], low3[1], low3[2]]
            for e in range(2 * n):
                part.note(at + e * PPQ // 2, PPQ // 2 - 20, figure[e % 4],
                          velocity + (8 if e % 4 == 0 else 0) + song.human(4))
        elif style == "stabs":
            for b in range(n):
                if (b + ticks_beat(at, start)) % 2 == 1:
                    for p in tones:
                        part.note(at + ticks(b), PPQ // 2 - 40, p, velocity + song.human(4))
        elif style == "offbeat":
            for b in range(n):
                for p in tones:
                    part.note(at + ticks(b) + PPQ // 2 + swing, PPQ // 3, p, velocity + song.human(4))
        elif style == "waltz":
            for b in range(n):
                if b % bar:
                    for p in tones:
                        part.note(at + ticks(b), PPQ // 2, p, velocity + song.human(4))
        elif style == "strum":
            for b in range(n):
                down = b % 2 == 0
                order = tones if down else tones[::-1]
                for k, p in enumerate(order):
                    part.note(at + ticks(b) + 12 * k, PPQ - 60, p,
                              velocity + (8 if down else -6) + song.human(4))
                if swing:
                    for k, p in enumerate(tones[::-1]):
                        part.note(at + ticks(b) + PPQ // 2 + swing + 12 * k, PPQ // 3, p,
                                  velocity - 14 + song.human(4))
        elif style == "rolled":
            for b in range(0, n, bar):
                for k, p in enumerate(tones):
                    part.note(at + ticks(b) + 30 * k, ticks(min(bar, d - b)) - 40 - 30 * k, p,
                              velocity + song.human(4))
        at += ticks(d)
    return at


def ticks_beat(at, start):
    return ((at - start) // PPQ) % 2


KICK, STICK, SNARE, CLAP, HAT, PEDAL_HAT, OPEN_HAT = 36, 37, 38, 39, 42, 44, 46
LOW_TOM, HIGH_TOM, CRASH, RIDE, TAMBOURINE, TRIANGLE, SHAKER = 45, 50, 49, 51, 54, 81, 70
LEVEL = {"X": 1.0, "x": 0.82, "o": 0.6, ".": 0.38}

GROOVES = {
    "brush": {RIDE: "x-o-x-o-x-o-x-o-", STICK: "----o-------o---", KICK: "o-------.-------"},
    "folk": {KICK: "x-------x-------", SNARE: "----x-------x---", TAMBOURINE: "x-o-x-o-x-o-x-o-"},
    "folk2": {KICK: "x-------x-x-----", SNARE: "----x-------x---", TAMBOURINE: "xoooxoooxoooxooo",
              HAT: "--o---o---o---o-"},
    "drive": {KICK: "x---x---x---x---", SNARE: "----X-------X---", CLAP: "----x-------x---",
              HAT: "--o---o---o---o-", TAMBOURINE: "xoxoxoxoxoxoxoxo"},
    "rock": {KICK: "x-------x-x-----", SNARE: "----x-------x---", HAT: "x-o-x-o-x-o-x-o-"},
    "orchestral": {KICK: "x-------o-------", SNARE: "----o-------o---", RIDE: "x-o-x-o-x-o-x-o-"},
    "march": {KICK: "x-------x-------", SNARE: "x--ox-o-x--ox-oo", CRASH: "----------------"},
    "claps": {KICK: "x---x---x---x---", CLAP: "----x-------x---", SHAKER: "o.o.o.o.o.o.o.o."},
    "pop": {KICK: "x------ox-x-----", SNARE: "----x-------x---", HAT: "x-o-x-o-x-o-x-o-"},
    # 3/4, twelve sixteenths to the bar
    "waltz": {KICK: "x-----------", HAT: "----o---o---", TRIANGLE: "x-----------"},
}


def drums(part, start, bars, groove, velocity=90, count=4, swing=0, crash=True, fill=False):
    pattern = GROOVES[groove]
    steps = 4 * count
    for bar in range(bars):
        at = start + bar * count * PPQ
        last = fill and bar == bars - 1
        for instrument, line in pattern.items():
            if last and instrument in (SNARE, CLAP, STICK):
                continue
            for s, ch in enumerate(line[:steps]):
                if ch == "-" or (last and s >= steps // 2 and instrument != KICK):
                    continue
                late = swing if s % 4 == 2 else 0
                part.note(at + s * PPQ // 4 + late, PPQ // 4, instrument,
                          velocity * LEVEL[ch] + part.song.human(5))
        if last:
            for s in range(steps // 2, steps):  # a snare roll into the next section
                part.note(at + s * PPQ // 4, PPQ // 8, SNARE, velocity * (0.45 + 0.5 * s / steps))
                if s % 2 == 0:
                    part.note(at + s * PPQ // 4, PPQ // 8, HIGH_TOM if s < steps * 3 // 4 else LOW_TOM,
                              velocity * 0.5)
    if crash:
        part.note(start, PPQ * 2, CRASH, velocity)
    return start + bars * count * PPQ


def roll(part, start, length_beats, p, first, last):
    """A timpani (or any) roll in thirty-seconds, swelling from first to last velocity."""
    n = int(length_beats * 8)
    for i in range(n):
        part.note(start + i * PPQ // 8, PPQ // 8, p, first + (last - first) * i / max(1, n - 1))


def ritardando(song, start, beats_long, bpm_from, bpm_to):
    n = int(beats_long)
    for i in range(n):
        song.tempo(start + i * PPQ, bpm_from + (bpm_to - bpm_from) * (i + 1) / n)


def accelerando(song, start, bars, bpm_from, bpm_to, count=4):
    for i in range(bars):
        song.tempo(start + i * count * PPQ, bpm_from + (bpm_to - bpm_from) * i / max(1, bars - 1))


# GM programs (numbered from 0)
PIANO, E_PIANO, CELESTA, GLOCKENSPIEL, MUSIC_BOX, VIBES, MARIMBA, XYLOPHONE = 0, 4, 8, 9, 10, 11, 12, 13
ACCORDION, NYLON, STEEL, ACOUSTIC_BASS, FINGER_BASS = 21, 24, 25, 32, 33
VIOLIN, CELLO, CONTRABASS, PIZZICATO, HARP, TIMPANI = 40, 42, 43, 45, 46, 47
STRINGS, SLOW_STRINGS, CHOIR = 48, 49, 52
TRUMPET, TROMBONE, TUBA, HORN, BRASS = 56, 57, 58, 60, 61
OBOE, BASSOON, CLARINET, PICCOLO, FLUTE, WHISTLE = 68, 70, 71, 72, 73, 78

# ---------------------------------------------------------------------------------------------
# 1: Ode to Joy
#
# Intro     our own: chords, a horn call, a timpani roll
# Theme     Beethoven's theme (symphony no. 9, last movement, 1824), the plain form without the
#           syncopation before its last line
# Duet      the same theme; the second voice a third below is ours
# Fanfare   our own, opening with the theme's first notes
# Brass     the theme, in G
# Cello     the theme's middle and last lines (from its ninth bar)
# Finale    the theme, in A
# Coda      the theme's closing cadence, broadened, and a last chord of our own


def ode_to_joy():
    song = Song("Ode to Joy", seed=1824)
    lead = song.part("Melody", 1, FLUTE, volume=104, pan=70, reverb=60)
    second = song.part("Second voice", 2, CLARINET, volume=88, pan=50, reverb=60)
    strings = song.part("Strings", 3, STRINGS, volume=84, pan=44, reverb=70)
    chords = song.part("Harp and piano", 4, HARP, volume=84, pan=84, reverb=60)
    low = song.part("Bass", 5, PIZZICATO, volume=98, pan=60, reverb=40)
    color = song.part("Horns and bells", 6, HORN, volume=86, pan=90, reverb=60)
    timpani = song.part("Timpani", 7, TIMPANI, volume=96, pan=64, reverb=60)
    kit = song.part("Drums", 9, 0, volume=86, pan=64, reverb=40)

    a = "E4:1 E4 F4 G4 | G4 F4 E4 D4 | C4 C4 D4 E4 |"
    theme = phrase(a + " E4:1.5 D4:0.5 D4:2 | " + a + " D4:1.5 C4:0.5 C4:2 |"
                   " D4:1 D4 E4 C4 | D4 E4:0.5 F4 E4:1 C4 | D4 E4:0.5 F4 E4:1 D4 | C4 D4 G3:2 |"
                   + a + " D4:1.5 C4:0.5 C4:2 |")
    h = "C:4 | G7:4 | C:4 |"
    changes = harmony(h + " C:2 G:2 | " + h + " G:2 C:2 | G:2 C:2 | G7:2 C:2 | G:2 C:1 G:1 |"
                      " Am:1 D7:1 G:2 | " + h + " G7:2 C:2 |")
    assert total(theme) == total(changes) == 64
    bridge, bridge_changes = from_beat(theme, 32), harmony("G:2 C:2 | G7:2 C:2 | G:2 C:1 G:1 | Am:1 D7:1 G:2 |"
                                                  + h + " G7:2 C:2 |")
    bar = 4 * PPQ
    t = 0
    song.meter(0, 4)
    song.tempo(0, 100)

    # Intro in D: strings and harp, a horn call, the timpani leading in
    song.mark(t, "Intro")
    intro = shift_harmony(harmony("C:4 | F:4 | C/E:2 Dm7:2 | G7:4"), 2)
    pad(strings, t, intro, velocity=52)
    strings.swell(t, t + 4 * bar, 60, 110)
    comp(chords, t, intro, "arp", low=50, high=74, velocity=56)
    melody(color, t + 2 * bar, shift_phrase(phrase("r:2 G4:1 A4 | B4:2 D5:2"), 2), velocity=64)
    roll(timpani, t + 3 * bar + 2 * PPQ, 2, pitch("A2"), 30, 80)
    t += 4 * bar

    # Theme in D on the flute, strings and harp beneath
    song.mark(t, "Theme")
    song.tempo(t, 104)
    d_theme, d_changes = shift_phrase(theme, 2 + 12), shift_harmony(changes, 2)
    melody(lead, t, d_theme, velocity=78)
    pad(strings, t, d_changes, velocity=48)
    strings.cc(t, 11, 100)
    comp(chords, t, d_changes, "arp", low=50, high=76, velocity=54)
    bass(low, t, d_changes, "rootfifth", low=38, velocity=80)
    for k in range(4):
        kit.note(t + k * 4 * bar, PPQ, TRIANGLE, 50)
    t += 16 * bar

    # Oboe and clarinet in thirds, piano, a walking bass and brushes
    song.mark(t, "Duet")
    lead.program(t - 10, OBOE)
    chords.program(t - 10, PIANO)
    low.program(t - 10, ACOUSTIC_BASS)
    melody(lead, t, d_theme, velocity=84)
    melody(second, t, under(d_theme, d_changes, 2), velocity=70)
    comp(chords, t, d_changes, "broken", low=50, high=72, velocity=58)
    bass(low, t, d_changes, "walk", low=38, velocity=84)
    drums(kit, t, 15, "brush", velocity=70, crash=False)
    drums(kit, t + 15 * bar, 1, "brush", velocity=70, crash=False, fill=True)
    pad(strings, t + 8 * bar, shift_harmony(bridge_changes, 2), velocity=42)
    t += 16 * bar

    # Fanfare that turns to G
    song.mark(t, "Fanfare")
    fanfare = harmony("D:4 | G:2 D:2 | Em:2 A7:2 | D7:4")
    color.program(t - 10, BRASS)
    melody(color, t, phrase("F#4:1 F#4 G4 A4 | B4:2 A4:2 | G4:2 E4:1 C#4:1 | D4:2 r:2"), velocity=92)
    melody(lead, t, phrase("A4:1 A4 B4 C#5 | D5:2 A4:2 | B4:2 A4:1 G4:1 | F#4:2 r:2"),
           velocity=80)
    pad(strings, t, fanfare, velocity=64)
    bass(low, t, fanfare, "root", low=38, velocity=88)
    roll(timpani, t + 3 * bar, 4, pitch("D3"), 40, 100)
    t += 4 * bar

    # Theme in G: trumpet and horns, strings, timpani and the full kit
    song.mark(t, "Brass")
    song.tempo(t, 108)
    g_theme, g_changes = shift_phrase(theme, 7), shift_harmony(changes, 7)
    lead.program(t - 10, TRUMPET)
    second.program(t - 10, HORN)
    low.program(t - 10, CONTRABASS)
    melody(lead, t, g_theme, velocity=92)
    melody(second, t, under(g_theme, g_changes, 7), velocity=78)
    comp(strings, t, g_changes, "stabs", low=55, high=74, velocity=70)
    pad(color, t, g_changes, low=48, high=62, velocity=58)
    color.program(t - 10, HORN)
    bass(low, t, g_changes, "rootfifth", low=31, velocity=92)
    chords.program(t - 10, HARP)
    comp(chords, t, g_changes, "arp", low=55, high=79, velocity=50)
    drums(kit, t, 7, "orchestral", velocity=84)
    drums(kit, t + 7 * bar, 1, "orchestral", velocity=84, crash=False, fill=True)
    drums(kit, t + 8 * bar, 7, "orchestral", velocity=88)
    drums(kit, t + 15 * bar, 1, "orchestral", velocity=88, crash=False, fill=True)
    for k in range(4):
        timpani.note(t + k * 4 * bar, PPQ, pitch("G2"), 96)
        timpani.note(t + k * 4 * bar + 2 * PPQ, PPQ, pitch("D3"), 84)
    t += 16 * bar

    # A quiet turn: the cello sings the middle of the tune over a choir
    song.mark(t, "Cello")
    song.tempo(t, 96)
    lead.program(t - 10, CELLO)
    strings.program(t - 10, CHOIR)
    b_notes, b_changes = shift_phrase(bridge, 7 - 12), shift_harmony(bridge_changes, 7)
    melody(lead, t, b_notes, velocity=80, legato=0.98)
    pad(strings, t, b_changes, low=55, high=70, velocity=50)
    strings.cc(t, 11, 110)
    comp(chords, t, b_changes, "rolled", low=43, high=72, velocity=52)
    bass(low, t, b_changes, "whole", low=31, velocity=70)
    roll(timpani, t + 7 * bar, 4, pitch("E2"), 30, 110)
    strings.swell(t + 6 * bar, t + 8 * bar, 110, 127)
    t += 8 * bar

    # Finale in A: everyone, the strings on the tune in octaves, bells on top
    song.mark(t, "Finale")
    song.tempo(t, 108)
    a_theme, a_changes = shift_phrase(theme, 9), shift_harmony(changes, 9)
    lead.program(t - 10, STRINGS)
    lead.cc(t - 10, 7, 60)  # a string section on the tune outweighs any soloist
    second.program(t - 10, BRASS)
    color.program(t - 10, GLOCKENSPIEL)
    melody(lead, t, a_theme, velocity=90, legato=0.96)
    melody(lead, t, shift_phrase(a_theme, 12), velocity=80, legato=0.96)
    melody(second, t, under(a_theme, a_changes, 9), velocity=86)
    melody(color, t, shift_phrase(a_theme, 24), velocity=70, legato=0.5)
    pad(strings, t, a_changes, low=57, high=76, velocity=70)
    comp(chords, t, a_changes, "arp", low=57, high=81, velocity=60)
    bass(low, t, a_changes, "eighths", low=33, velocity=90)
    drums(kit, t, 7, "orchestral", velocity=98)
    drums(kit, t + 7 * bar, 1, "orchestral", velocity=98, crash=False, fill=True)
    drums(kit, t + 8 * bar, 8, "orchestral", velocity=100)
    for k in range(4):
        timpani.note(t + k * 4 * bar, PPQ, pitch("A2"), 104)
        timpani.note(t + k * 4 * bar + 2 * PPQ, PPQ, pitch("E2"), 90)
    t += 16 * bar

    # Coda: the cadence once more, broadening, and a long last chord
    song.mark(t, "Coda")
    coda = shift_phrase(phrase("D4:1 E4:0.5 F4 E4:1 D4 | C4 D4 G3:2 | C4:4 | r:4"), 9)
    coda_changes = shift_harmony(harmony("G:2 C:1 G:1 | Am:1 D7:1 G:2 | C:4 | C:4"), 9)
    ritardando(song, t, 8, 104, 66)
    song.tempo(t + 8 * PPQ, 60)
    melody(lead, t, coda, velocity=92, legato=0.98)
    melody(lead, t, shift_phrase(coda, 12), velocity=84, legato=0.98)
    melody(second, t, under(coda, coda_changes, 9), velocity=84, legato=0.98)
    pad(strings, t, coda_changes, low=57, high=81, velocity=74)
    pad(second, t + 2 * bar, coda_changes[2:], low=45, high=64, velocity=86)
    bass(low, t, coda_changes, "whole", low=33, velocity=96)
    comp(chords, t + 2 * bar, coda_changes[2:3], "rolled", low=45, high=88, velocity=70)
    color.note(t + 2 * bar, 2 * PPQ, pitch("A6"), 80)
    kit.note(t + 2 * bar, 6 * PPQ, CRASH, 110)
    roll(timpani, t + 2 * bar, 6, pitch("A2"), 60, 110)
    timpani.note(t + 2 * bar + 6 * PPQ, PPQ, pitch("A2"), 120)
    for p in (lead, second, strings, chords, low):
        p.swell(t + 2 * bar, t + 4 * bar, 127, 70)
    t += 4 * bar
    song.end = t
    return song


# ---------------------------------------------------------------------------------------------
# 2: Korobeiniki
#
# The tune: the traditional Russian folk song's two lines (E G# B G# E | A C E D C | B C D E |
# C A A, then F G A G F | E F E D C | B C D E | C A A), as printed since 1898. Later
# arrangements, a video game's among them, changed notes in four of its eight bars and added
# a slow middle tune of their own: none of that is used here.
#
# Intro     the folk song's tune, slowly, free in time
# Dance     our own: two bars of drums and bass
# Round 1   the folk song's tune, twice; the clarinet's second voice is ours
# Round 2   the folk song's first line in notes twice as long, then its tune
# Strokes   the folk song's tune in tremolo strokes, twice
# Round 3   the folk song's tune, twice, a tone up
# Breather  the folk song's whole tune in notes twice as long, a tone up; the build after it
#           is ours
# Round 4   the folk song's tune, twice, another tone up, faster every bar
# End       our own: two hits and a last chord


def korobeiniki():
    song = Song("Korobeiniki", seed=1861)
    lead = song.part("Melody", 1, VIOLIN, volume=106, pan=64, reverb=50)
    second = song.part("Second voice", 2, CLARINET, volume=88, pan=40, reverb=50)
    chords = song.part("Chords", 3, PIZZICATO, volume=86, pan=88, reverb=40)
    strings = song.part("Strings", 4, SLOW_STRINGS, volume=80, pan=30, reverb=70)
    low = song.part("Bass", 5, TUBA, volume=100, pan=64, reverb=30)
    color = song.part("Bells", 6, HARP, volume=78, pan=100, reverb=50)
    extra = song.part("Brass", 7, BRASS, volume=88, pan=80, reverb=50)
    kit = song.part("Drums", 9, 0, volume=92, pan=64, reverb=30)

    # The song's two lines as the song books print them (the singers repeat the second).
    first_line = ("E4:1.5 G#4:0.5 B4:1 G#4:0.5 E4 | A4:1.5 C5:0.5 E5:1 D5:0.5 C5 |"
                  " B4:1.5 C5:0.5 D5:1 E5 | C5 A4 A4:2 |")
    second_line = ("F5:1.5 G5:0.5 A5:1 G5:0.5 F5 | E5:1.5 F5:0.5 E5:1 D5:0.5 C5 |"
                   " B4:1.5 C5:0.5 D5:1 E5 | C5 A4 A4:2 |")
    first_changes, second_changes = "E7:4 | Am:4 | E7:4 | Am:4 |", "Dm:4 | Am:4 | E7:4 | Am:4 |"
    verse = phrase(first_line + second_line)
    verse_changes = harmony(first_changes + second_changes)
    # The same tune in notes twice as long: the slow song the dance grows out of.
    slow, slow_changes = augmented(verse), augmented(verse_changes)
    slow_first, slow_first_changes = augmented(phrase(first_line)), augmented(harmony(first_changes))
    slow_second = augmented(phrase(second_line))
    slow_second_changes = augmented(harmony(second_changes))
    bar = 4 * PPQ
    t = 0
    song.meter(0, 4)

    # Intro: the song sung slowly on the violin, free in time, over strings and harp
    song.mark(t, "Intro")
    for k, bpm in enumerate((66, 70, 72, 70, 68, 72, 66, 54)):
        song.tempo(t + k * bar, bpm)
    melody(lead, t, verse, velocity=82, legato=0.99)
    pad(strings, t, verse_changes, low=52, high=69, velocity=56)
    strings.swell(t, t + 8 * bar, 70, 115)
    comp(color, t, verse_changes, "rolled", low=45, high=76, velocity=60)
    bass(low, t, verse_changes, "whole", low=33, velocity=62)
    t += 8 * bar

    # The dance starts: two bars of drums and tuba
    song.mark(t, "Dance")
    song.tempo(t, 118)
    lead.program(t - 10, ACCORDION)
    color.program(t - 10, XYLOPHONE)
    strings.program(t - 10, STRINGS)
    drums(kit, t, 2, "folk", velocity=84, crash=False)
    bass(low, t, harmony("Am:2 E7:2 | Am:4"), "rootfifth", low=33, velocity=92)
    t += 2 * bar

    def dance_round(t, key, tempo_from, tempo_to, lead_voices, groove, slow_first_line, loud):
        shift = key
        parts = ([slow_first, slow_first_changes] if slow_first_line else []) + [verse, verse_changes] * 2
        if slow_first_line:
            parts = parts[:4]
        bars_long = 0
        start = t
        for notes, changes in zip(parts[0::2], parts[1::2]):
            n, c = shift_phrase(notes, shift), shift_harmony(changes, shift)
            for p, octave, vel, legato in lead_voices:
                melody(p, t, shift_phrase(n, octave), velocity=loud + vel, legato=legato)
            bass(low, t, c, "rootfifth", low=33, velocity=loud + 4)
            comp(chords, t, c, "stabs", low=57, high=74, velocity=loud - 18)
            t += 8 * bar
            bars_long += 8
        accelerando(song, start, bars_long, tempo_from, tempo_to)
        drums(kit, start, bars_long - 1, groove, velocity=loud - 4)
        drums(kit, start + (bars_long - 1) * bar, 1, groove, velocity=loud - 4, crash=False, fill=True)
        return t

    # Round 1: accordion, then the clarinet joins a third below
    song.mark(t, "Round 1")
    start = t
    t = dance_round(t, 0, 118, 120, [(lead, 0, 0, 0.85)], "folk", False, 84)
    melody(second, start + 8 * bar, under(verse, verse_changes, 9, MINOR), velocity=72, legato=0.85)

    # Round 2: the first line in long notes on the clarinet over the dance, then the verse on
    # xylophone and accordion
    song.mark(t, "Round 2")
    second.program(t - 10, CLARINET)
    start = t
    melody(second, t, slow_first, velocity=86, legato=0.95)
    pad(strings, t, slow_first_changes, low=57, high=72, velocity=54)
    t = dance_round(t, 0, 122, 126, [], "folk2", True, 86)
    melody(lead, start + 8 * bar, verse, velocity=88, legato=0.85)
    melody(color, start + 8 * bar, verse, velocity=70, legato=0.5)
    melody(lead, start, shift_phrase(under(slow_first, slow_first_changes, 9, MINOR), -12),
           velocity=60, legato=0.95)

    # Round 2b: the verse plucked in quick strokes on the guitar, the xylophone answering
    song.mark(t, "Strokes")
    chords.program(t - 10, PIZZICATO)
    color.program(t - 10, XYLOPHONE)
    start = t
    t = dance_round(t, 0, 126, 128, [], "folk2", False, 84)
    guitar = lead
    guitar.program(start - 10, NYLON)
    melody(guitar, start, tremolo(verse), velocity=80, legato=0.9, accent=14)
    melody(guitar, start + 8 * bar, tremolo(shift_phrase(verse, -12)), velocity=80, legato=0.9,
           accent=14)
    melody(color, start + 8 * bar, verse, velocity=72, legato=0.5)
    pad(strings, start + 8 * bar, verse_changes, low=57, high=72, velocity=50)
    lead.program(t - 10, ACCORDION)

    # Round 3, a tone up: brass on the tune, strings off the beat, clapping
    song.mark(t, "Round 3")
    up = 2
    extra.program(t - 10, BRASS)
    start = t
    t = dance_round(t, up, 128, 134, [(extra, 0, 4, 0.8), (lead, -12, -6, 0.8)], "drive", False, 92)
    comp(strings, start, shift_harmony(verse_changes * 2, up), "offbeat", low=57, high=74,
         velocity=62)
    melody(color, start + 8 * bar, shift_phrase(verse, up + 12), velocity=68, legato=0.5)
    melody(second, start + 8 * bar, shift_phrase(under(verse, verse_changes, 9, MINOR), up), velocity=74,
           legato=0.8)

    # A breather: the whole song in long notes on the whistle over drums, bass and claps, then
    # a build
    song.mark(t, "Breather")
    second.program(t - 10, WHISTLE)
    song.tempo(t, 132)
    c = shift_harmony(slow_changes, up)
    melody(second, t, shift_phrase(slow, up), velocity=86, legato=0.95)
    melody(lead, t + 8 * bar, shift_phrase(under(slow_second, slow_second_changes, 9, MINOR), up - 12),
           velocity=70, legato=0.95)
    bass(low, t, c, "eighths", low=33, velocity=84)
    pad(strings, t, c, low=54, high=69, velocity=46)
    drums(kit, t, 16, "claps", velocity=80, crash=False)
    t += 16 * bar
    song.tempo(t, 136)
    drums(kit, t, 2, "claps", velocity=92, crash=False, fill=True)
    bass(low, t, harmony("E:4 | E7:4"), "eighths", low=33, velocity=90)
    pad(extra, t, shift_harmony(harmony("E:4 | E7:4"), up), low=52, high=71, velocity=70)
    extra.swell(t, t + 2 * bar, 70, 127)
    t += 2 * bar

    # Round 4, another tone up, faster every bar: everyone
    song.mark(t, "Round 4")
    up = 4
    start = t
    second.program(t - 10, CLARINET)
    chords.program(t - 10, STEEL)
    t = dance_round(t, up, 140, 172,
                    [(lead, 0, 0, 0.85), (extra, 0, 0, 0.8), (color, 12, -14, 0.5)], "drive", False, 98)
    melody(second, start, shift_phrase(under(verse * 2, verse_changes * 2, 9, MINOR), up), velocity=80,
           legato=0.85)
    comp(strings, start, shift_harmony(verse_changes * 2, up), "offbeat", low=57, high=76,
         velocity=66)

    # The end: two hits and the last chord
    song.mark(t, "End")
    song.tempo(t, 172)
    hits = shift_harmony(harmony("E7:1 Am:3"), up)
    for p in (extra, strings):
        pad(p, t, hits, low=52, high=76, velocity=100)
    pad(chords, t, hits, low=57, high=76, velocity=100)
    bass(low, t, hits, "whole", low=33, velocity=110)
    melody(lead, t, shift_phrase(phrase("B4:1 A4:3"), up), velocity=104)
    melody(color, t, shift_phrase(phrase("B5:1 A5:1 r:2"), up), velocity=90, legato=0.4)
    kit.note(t, PPQ // 2, KICK, 110)
    kit.note(t + PPQ, PPQ // 2, KICK, 120)
    kit.note(t + PPQ, PPQ * 3, CRASH, 120)
    kit.note(t + PPQ, PPQ // 2, SNARE, 110)
    song.tempo(t + 2 * PPQ, 100)
    t += 6 * PPQ
    song.end = t
    return song


# ---------------------------------------------------------------------------------------------
# 3: Twinkle, Twinkle, Little Star
#
# The tune: "Ah ! vous dirai-je, maman", French, first printed in 1761 (C C G G A A G | F F E
# E D D C | G G F F E E D twice | the first line again). The variations are ours, each a new
# setting of that tune.
#
# Intro     our own: arpeggios and bells
# Theme     the French tune
# Piano     the French tune; the left hand's eighths are ours
# Minor     the French tune turned to C minor
# Waltz     the French tune recast in 3/4, in F
# March     the French tune, in G
# Lullaby   the French tune, in E flat
# Swing     the French tune, in A, swung
# Finale    the French tune, in octaves
# Coda      the tune's second bar (A A G) and a last chord of our own


def twinkle():
    song = Song("Twinkle Twinkle Little Star", seed=1761)
    lead = song.part("Melody", 1, MUSIC_BOX, volume=104, pan=64, reverb=60)
    second = song.part("Second voice", 2, CELESTA, volume=86, pan=40, reverb=60)
    strings = song.part("Strings", 3, SLOW_STRINGS, volume=78, pan=30, reverb=70)
    chords = song.part("Chords", 4, HARP, volume=84, pan=90, reverb=60)
    low = song.part("Bass", 5, PIZZICATO, volume=96, pan=64, reverb=40)
    color = song.part("Bells", 6, GLOCKENSPIEL, volume=72, pan=100, reverb=70)
    timpani = song.part("Timpani", 7, TIMPANI, volume=92, pan=64, reverb=60)
    kit = song.part("Drums", 9, 0, volume=84, pan=64, reverb=40)

    a = "C4:1 C4 G4 G4 | A4 A4 G4:2 | F4:1 F4 E4 E4 | D4 D4 C4:2 |"
    b = "G4:1 G4 F4 F4 | E4 E4 D4:2 |"
    tune = phrase(a + b + b + a)
    ha = "C:4 | F:2 C:2 | F:2 C:2 | G7:2 C:2 |"
    hb = "C:2 G7:2 | C:2 G:2 |"
    changes = harmony(ha + hb + hb + ha)
    minor = shift_phrase(phrase((a + b + b + a).replace("E4", "Eb4").replace("A4", "Ab4")), 0)
    hm = "Cm:4 | Ab:2 Cm:2 | Fm:2 Cm:2 | G7:2 Cm:2 |"
    minor_changes = harmony(hm + " Cm:2 G7:2 | Cm:2 G:2 | Cm:2 G7:2 | Cm:2 G:2 | " + hm)
    bar = 4 * PPQ
    t = 0
    song.meter(0, 4)
    song.tempo(0, 96)

    # Intro: stars falling on music box and celesta
    song.mark(t, "Intro")
    stars = harmony("C:4 | F:4 | C:4 | G7:4")
    comp(second, t, stars, "arp", low=72, high=96, velocity=76)
    pad(strings, t, stars, low=55, high=67, velocity=62)
    strings.swell(t, t + 4 * bar, 90, 110)
    bass(low, t, stars, "whole", low=36, velocity=62)
    color.note(t, PPQ * 2, pitch("C7"), 76)
    color.note(t + 3 * bar + 2 * PPQ, PPQ * 2, pitch("G6"), 76)
    t += 4 * bar

    # Theme: music box, harp and pizzicato, a triangle now and then
    song.mark(t, "Theme")
    melody(lead, t, shift_phrase(tune, 12), velocity=84, legato=0.9)
    comp(chords, t, changes, "rolled", low=48, high=72, velocity=56)
    bass(low, t, changes, "root", low=36, velocity=80)
    pad(strings, t, changes, low=55, high=67, velocity=42)
    for k in range(3):
        kit.note(t + k * 4 * bar, PPQ, TRIANGLE, 46)
    t += 12 * bar

    # Variation 1: piano, the tune in the right hand and running eighths in the left
    song.mark(t, "Piano")
    song.tempo(t, 104)
    lead.program(t - 10, PIANO)
    chords.program(t - 10, PIANO)
    low.program(t - 10, ACOUSTIC_BASS)
    melody(lead, t, shift_phrase(tune, 12), velocity=86)
    melody(lead, t, shift_phrase(under(tune, changes, 0), 12), velocity=66)
    comp(chords, t, changes, "broken", low=48, high=67, velocity=60)
    bass(low, t, changes, "rootfifth", low=36, velocity=78)
    drums(kit, t, 11, "brush", velocity=64, crash=False)
    drums(kit, t + 11 * bar, 1, "brush", velocity=64, crash=False, fill=True)
    t += 12 * bar

    # Variation 2: C minor, slower, clarinet and bassoon with strings
    song.mark(t, "Minor")
    song.tempo(t, 84)
    lead.program(t - 10, CLARINET)
    second.program(t - 10, BASSOON)
    strings.program(t - 10, STRINGS)
    low.program(t - 10, CONTRABASS)
    chords.program(t - 10, HARP)
    melody(lead, t, minor, velocity=84, legato=0.97)
    melody(second, t, shift_phrase(under(minor, minor_changes, 0, MINOR), -12), velocity=70, legato=0.97)
    pad(strings, t, minor_changes, low=53, high=67, velocity=54)
    bass(low, t, minor_changes, "root", low=36, velocity=78)
    comp(chords, t, minor_changes, "arp", low=48, high=72, velocity=46)
    timpani.note(t, PPQ, pitch("C3"), 70)
    roll(timpani, t + 11 * bar, 4, pitch("G2"), 30, 90)
    t += 12 * bar

    # Variation 3: a waltz in F on vibraphone and marimba
    song.mark(t, "Waltz")
    song.meter(t, 3)
    song.tempo(t, 150)
    w_tune, w_changes = as_waltz(shift_phrase(tune, 5 + 12), shift_harmony(changes, 5))
    lead.program(t - 10, VIBES)
    chords.program(t - 10, MARIMBA)
    strings.program(t - 10, SLOW_STRINGS)
    low.program(t - 10, PIZZICATO)
    melody(lead, t, w_tune, velocity=86, legato=0.9)
    comp(chords, t, w_changes, "waltz", low=53, high=70, velocity=60, bar=3)
    bass(low, t, w_changes, "waltz", low=36, velocity=84, bar=3)
    pad(strings, t, w_changes, low=57, high=72, velocity=40)
    wbar = 3 * PPQ
    drums(kit, t, 24, "waltz", velocity=66, count=3, crash=False)
    color.program(t - 10, CELESTA)
    melody(color, t + 12 * wbar, shift_phrase(from_beat(w_tune, 36), 12), velocity=56,
           legato=0.5)
    t += 24 * wbar

    # Variation 4: a march in G, trumpets and trombones, snare and bass drum
    song.mark(t, "March")
    song.meter(t, 4)
    song.tempo(t, 112)
    g_tune, g_changes = shift_phrase(tune, 7), shift_harmony(changes, 7)
    lead.program(t - 10, TRUMPET)
    second.program(t - 10, TROMBONE)
    low.program(t - 10, TUBA)
    color.program(t - 10, GLOCKENSPIEL)
    strings.program(t - 10, STRINGS)
    melody(lead, t, g_tune, velocity=94, legato=0.75)
    melody(second, t, shift_phrase(under(g_tune, g_changes, 7), -12), velocity=80, legato=0.75)
    melody(color, t, shift_phrase(g_tune, 24), velocity=66, legato=0.4)
    bass(low, t, g_changes, "rootfifth", low=31, velocity=94)
    comp(strings, t, g_changes, "stabs", low=55, high=71, velocity=64)
    drums(kit, t, 11, "march", velocity=88)
    drums(kit, t + 11 * bar, 1, "march", velocity=88, crash=False, fill=True)
    for k in range(3):
        timpani.note(t + k * 4 * bar, PPQ, pitch("G2"), 90)
    t += 12 * bar

    # Variation 5: a lullaby in E flat, flute over a choir and harp
    song.mark(t, "Lullaby")
    song.tempo(t, 76)
    e_tune, e_changes = shift_phrase(tune, 3 + 12), shift_harmony(changes, 3)
    lead.program(t - 10, FLUTE)
    strings.program(t - 10, CHOIR)
    chords.program(t - 10, HARP)
    low.program(t - 10, CONTRABASS)
    melody(lead, t, e_tune, velocity=76, legato=0.98)
    pad(strings, t, e_changes, low=55, high=70, velocity=50)
    comp(chords, t, e_changes, "arp", low=51, high=75, velocity=48)
    bass(low, t, e_changes, "whole", low=39, velocity=66)
    t += 12 * bar

    # Variation 6: a swinging one in A, electric piano, guitar and kit
    song.mark(t, "Swing")
    song.tempo(t, 120)
    swing = PPQ // 6
    s_tune, s_changes = shift_phrase(tune, 9), shift_harmony(changes, 9)
    lead.program(t - 10, E_PIANO)
    chords.program(t - 10, STEEL)
    low.program(t - 10, FINGER_BASS)
    strings.program(t - 10, SLOW_STRINGS)
    melody(lead, t, s_tune, velocity=90, legato=0.8)
    melody(lead, t, under(s_tune, s_changes, 9), velocity=70, legato=0.8)
    comp(chords, t, s_changes, "strum", low=52, high=69, velocity=58, swing=swing)
    bass(low, t, s_changes, "walk", low=33, velocity=90)
    drums(kit, t, 11, "pop", velocity=80, swing=swing)
    drums(kit, t + 11 * bar, 1, "pop", velocity=80, crash=False, fill=True)
    t += 12 * bar

    # Finale: back in C, an octave up, the whole orchestra
    song.mark(t, "Finale")
    song.tempo(t, 104)
    lead.program(t - 10, STRINGS)
    lead.cc(t - 10, 7, 60)  # a string section on the tune outweighs any soloist
    second.program(t - 10, BRASS)
    color.program(t - 10, GLOCKENSPIEL)
    chords.program(t - 10, HARP)
    low.program(t - 10, CONTRABASS)
    strings.program(t - 10, CHOIR)
    melody(lead, t, shift_phrase(tune, 12), velocity=90, legato=0.95)
    melody(lead, t, tune, velocity=80, legato=0.95)
    melody(second, t, under(tune, changes, 0), velocity=86, legato=0.9)
    melody(color, t, shift_phrase(tune, 24), velocity=66, legato=0.4)
    pad(strings, t, changes, low=55, high=74, velocity=66)
    comp(chords, t, changes, "arp", low=55, high=84, velocity=58)
    bass(low, t, changes, "rootfifth", low=36, velocity=92)
    drums(kit, t, 8, "orchestral", velocity=94)
    for k in range(3):
        timpani.note(t + k * 4 * bar, PPQ, pitch("C3"), 100)
        timpani.note(t + k * 4 * bar + 2 * PPQ, PPQ, pitch("G2"), 86)
    ritardando(song, t + 8 * bar, 16, 104, 70)
    t += 12 * bar

    # Coda: the stars once more, up high, and the last chord
    song.mark(t, "Coda")
    song.tempo(t, 72)
    last = harmony("F:2 C:2 | C:4")
    lead.program(t - 10, MUSIC_BOX)
    lead.cc(t - 10, 7, 104)
    melody(lead, t, phrase("A5:1 A5 G5:2 | r:4"), velocity=84)
    comp(second, t, last[:1], "arp", low=77, high=96, velocity=46)
    second.program(t - 10, CELESTA)
    pad(strings, t, last, low=53, high=72, velocity=56)
    comp(chords, t + bar, last[1:], "rolled", low=48, high=84, velocity=66)
    bass(low, t, last, "whole", low=36, velocity=74)
    color.note(t + bar, PPQ * 3, pitch("C7"), 70)
    kit.note(t + bar, PPQ * 2, TRIANGLE, 60)
    strings.swell(t + bar, t + 2 * bar, 100, 50)
    t += 2 * bar
    song.end = t
    return song


# ---------------------------------------------------------------------------------------------


def seconds_in(data):
    """Length of a written file, read back from its own bytes: the check on what we wrote."""
    ntracks, division = struct.unpack(">HH", data[10:14])
    pos, tempos, last = 14, [], 0
    for _ in range(ntracks):
        assert data[pos:pos + 4] == b"MTrk"
        (length,) = struct.unpack(">I", data[pos + 4:pos + 8])
        pos, end, tick, running = pos + 8, pos + 8 + length, 0, 0
        while pos < end:
            delta = 0
            while True:
                c = data[pos]
                pos += 1
                delta = (delta << 7) | (c & 0x7F)
                if not c & 0x80:
                    break
            tick += delta
            status = data[pos]
            if status & 0x80:
                pos += 1
            else:
                status = running
            if status == 0xFF:
                kind, size = data[pos], data[pos + 1]
                if kind == 0x51:
                    tempos.append((tick, int.from_bytes(data[pos + 2:pos + 5], "big")))
                pos += 2 + size
            else:
                running = status
                pos += 1 if status & 0xE0 == 0xC0 else 2
        last = max(last, tick)
    micros, at, tempo = 0, 0, 500000
    for tick, new in sorted(tempos, key=lambda x: x[0]):
        micros += (tick - at) * tempo / division
        at, tempo = tick, new
    return (micros + (last - at) * tempo / division) / 1e6


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "resources" / "effect"
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in (("1mid.mid", ode_to_joy), ("2mid.mid", korobeiniki), ("3mid.mid", twinkle)):
        song = make()
        song.finish()
        scale = song.fit(TARGET_SECONDS[name])
        data = song.smf()
        (folder / name).write_bytes(data)
        ranges = ", ".join(f"{p.name} {p.low}-{p.high}" for p in song.parts if p.high)
        print(f"{name}: {song.title}, {seconds_in(data):.3f} s, tempo x{scale:.3f}, "
              f"{len(data)} bytes; {ranges}")


if __name__ == "__main__":
    main()
