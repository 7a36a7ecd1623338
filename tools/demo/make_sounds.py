#!/usr/bin/env python3
"""Makes the demo game's sounds: the music (a MIDI file written note by note), a chime (tones
added up and faded) and Aoi's first line (spoken by espeak-ng). Run from anywhere:

    python3 tools/demo/make_sounds.py

It rewrites games/demo/bgm.mid (a quiet piano waltz that loops), games/demo/chime.wav
(22050 Hz mono 16-bit) and games/demo/voice/aoi01.wav (espeak-ng's Japanese voice, 22050 Hz
mono). espeak-ng comes from Debian's package of that name (scripts/install-deps.sh).
"""
import math
import os
import struct
import subprocess
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "games", "demo")

# --- music -------------------------------------------------------------------------------

TICKS = 480  # per quarter note


def var_len(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def midi_file(events):
    """events: (tick, bytes) pairs; written as one track of a format-0 file."""
    track = bytearray()
    last = 0
    for tick, data in sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80)):
        track += var_len(tick - last) + data
        last = tick
    track += b"\x00\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


def waltz():
    events = [(0, b"\xff\x51\x03" + (600000).to_bytes(3, "big")),  # 100 beats a minute
              (0, b"\xc0\x00"), (0, b"\xc1\x00"), (0, b"\xb0\x07\x6e"), (0, b"\xb1\x07\x5a")]
    # Melody in channel 0, a bass note and two chord notes a bar in channel 1 (3/4 time).
    melody = [(76, 2), (74, 1), (72, 3), (67, 2), (69, 1), (71, 3), (72, 2), (74, 1), (76, 2), (79, 1),
              (77, 3), (76, 3), (74, 2), (72, 1), (71, 2), (69, 1), (67, 3), (72, 6)]
    chords = [(48, 64, 67), (43, 62, 67), (48, 64, 67), (41, 65, 69), (48, 64, 67), (43, 62, 65),
              (45, 64, 69), (43, 62, 67), (48, 64, 67), (48, 64, 67)]
    beat = TICKS
    t = 0
    for note, beats in melody:
        events.append((t, bytes([0x90, note, 100])))
        events.append((t + beats * beat - 20, bytes([0x80, note, 0])))
        t += beats * beat
    for bar, (bass, a, b) in enumerate(chords):
        start = bar * 3 * beat
        events.append((start, bytes([0x91, bass, 90])))
        events.append((start + 3 * beat - 20, bytes([0x81, bass, 0])))
        for k in (1, 2):
            events.append((start + k * beat, bytes([0x91, a, 70])))
            events.append((start + k * beat, bytes([0x91, b, 70])))
            events.append((start + (k + 1) * beat - 40, bytes([0x81, a, 0])))
            events.append((start + (k + 1) * beat - 40, bytes([0x81, b, 0])))
    return midi_file(events)


# --- chime -------------------------------------------------------------------------------

def chime(rate=22050, seconds=0.8):
    frames = int(rate * seconds)
    out = bytearray()
    partials = [(880.0, 0.5), (1320.0, 0.25), (1760.0, 0.15), (2640.0, 0.08)]
    for i in range(frames):
        t = i / rate
        attack = min(1.0, t / 0.005)
        decay = math.exp(-t * 5.0)
        v = sum(a * math.sin(2 * math.pi * f * t) for f, a in partials) * attack * decay
        out += struct.pack("<h", int(max(-1.0, min(1.0, v * 0.7)) * 32767))
    return bytes(out)


def write_wav(path, rate, pcm):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm)


def main():
    with open(os.path.join(OUT, "bgm.mid"), "wb") as f:
        f.write(waltz())
    write_wav(os.path.join(OUT, "chime.wav"), 22050, chime())
    os.makedirs(os.path.join(OUT, "voice"), exist_ok=True)
    subprocess.run(["espeak-ng", "-v", "ja", "-s", "150", "-w", os.path.join(OUT, "voice", "aoi01.wav"),
                    "おはよう、れん。"], check=True)


if __name__ == "__main__":
    main()
