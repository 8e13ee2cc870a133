"""Reads a standard MIDI file with mido and prints what it plays, one line each:
   "header <type> <tracks> <ticks per beat>", then per message "<ms> <hex bytes>" with the
   time as mido itself works it out from the ticks and the tempo, then "end <ms>"."""
import sys

import mido

midi = mido.MidiFile(sys.argv[1])
print("header", midi.type, len(midi.tracks), midi.ticks_per_beat)
seconds = 0.0
for message in midi:  # times in seconds, at the file's own tempo
    seconds += message.time
    ms = round(seconds * 1000)
    if message.is_meta:
        if message.type == "set_tempo":
            print("tempo", message.tempo)
        elif message.type == "end_of_track":
            print("end", ms)
    else:
        print(ms, message.hex())
