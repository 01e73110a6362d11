#!/usr/bin/env python3
"""Writes the game's placeholder sounds into content/audio/ (16-bit mono PCM WAV, 22050 Hz).

    click.wav       a short UI click
    hit.wav         a hit: a falling tone under a burst of noise
    music_loop.wav  two bars of a simple tune that loops without a seam

Only the Python standard library is used, and the noise is seeded, so running it again writes the
same bytes.

    python3 tools/placeholder-sound/placeholder_sound.py [--out DIR]

DIR defaults to content/audio; it may also be given as the only argument, as before.
"""
import argparse
import math
import os
import random
import struct
import wave

RATE = 22050


def write_wav(path, samples):
    """Writes float samples in -1..1 as 16-bit mono PCM."""
    frames = bytearray()
    for s in samples:
        v = max(-1.0, min(1.0, s))
        frames += struct.pack("<h", int(round(v * 32767)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def click():
    n = int(RATE * 0.03)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 180.0)
        out.append(0.6 * env * math.sin(2 * math.pi * 2200.0 * t))
    return out


def hit():
    rng = random.Random(7)
    n = int(RATE * 0.16)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = 320.0 * math.exp(-t * 14.0) + 60.0
        phase += 2 * math.pi * freq / RATE
        tone = math.sin(phase) * math.exp(-t * 18.0)
        noise = (rng.random() * 2 - 1) * math.exp(-t * 45.0)
        out.append(0.55 * tone + 0.35 * noise)
    return out


def music_loop():
    # 120 beats per minute, eight eighth notes per bar, two bars: exactly 4 seconds.
    notes = [57, 60, 64, 60, 62, 65, 69, 65, 55, 59, 62, 59, 57, 60, 64, 67]
    bass = [45, 45, 41, 41, 43, 43, 45, 45]
    step = int(RATE * 0.25)
    out = [0.0] * (step * len(notes))
    for k, note in enumerate(notes):
        f = 440.0 * 2 ** ((note - 69) / 12)
        for i in range(step):
            t = i / RATE
            env = min(1.0, i / 80.0, (step - i) / 80.0) * math.exp(-t * 6.0)
            # a soft square-ish lead: fundamental plus a little of the third harmonic
            s = math.sin(2 * math.pi * f * t) + 0.25 * math.sin(2 * math.pi * 3 * f * t)
            out[k * step + i] += 0.22 * env * s
    for k, note in enumerate(bass):
        f = 440.0 * 2 ** ((note - 69) / 12)
        length = step * 2
        for i in range(length):
            t = i / RATE
            # whole cycles only, and a fade at both ends, so the loop point does not click
            env = min(1.0, i / 200.0, (length - i) / 200.0)
            out[k * length + i] += 0.25 * env * math.sin(2 * math.pi * f * t)
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="the folder to write into (default content/audio)")
    parser.add_argument("folder", nargs="?", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.out and args.folder:
        parser.error("give the folder once, either as --out DIR or as the argument")
    folder = args.out or args.folder or os.path.join(here, "..", "..", "content", "audio")
    os.makedirs(folder, exist_ok=True)
    for name, make in (("click.wav", click), ("hit.wav", hit), ("music_loop.wav", music_loop)):
        path = os.path.join(folder, name)
        write_wav(path, make())
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
