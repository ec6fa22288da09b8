#!/usr/bin/env python3
"""Writes the game's sound effects under assets/sounds/, synthesised here from sine tones,
envelopes and seeded noise (Python's standard library only), as 16-bit mono WAV files.

  Draw.wav    a soft brush stroke when a drawing starts
  Cast.wav    a rising two-note chime when a drawing casts at balls
  Reject.wav  a low falling buzz when a drawing is turned away
  Hit.wav     a short bubbly pop when a projectile destroys a ball
  Win.wav     a bright four-note fanfare
  Loss.wav    a falling three-note tune

Run it again after changing anything here; the WAV files are what the game loads.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
# GLYPHROLL_CONTENT_DIR: another assets folder to write into (the content drift test uses one).
ROOT = os.path.join(os.path.normpath(os.environ.get("GLYPHROLL_CONTENT_DIR") or
                                     os.path.join(os.path.dirname(__file__), "..", "assets")), "sounds")


def envelope(t, length, attack=0.005, release=None):
    """Linear attack, exponential-ish decay to silence at `length` seconds."""
    if t < attack:
        return t / attack
    rest = (t - attack) / max(length - attack, 1e-6)
    return max(0.0, 1.0 - rest) ** (release or 2.0)


def tone(freq, length, volume=0.5, harmonics=((1, 1.0),), glide=0.0, release=2.0, vibrato=0.0):
    """A note: a sum of harmonics, its pitch gliding by `glide` (a factor over the note)."""
    out = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        f = freq * (1 + glide * t / length) * (1 + vibrato * math.sin(2 * math.pi * 6 * t))
        phase += 2 * math.pi * f / RATE
        v = sum(a * math.sin(phase * h) for h, a in harmonics)
        out.append(v * volume * envelope(t, length, release=release))
    return out


def noise(length, volume, seed, cutoff=0.15):
    """Low-passed noise (a one-pole filter), shaped by the envelope."""
    rng = random.Random(seed)
    out, y = [], 0.0
    for i in range(int(length * RATE)):
        y += cutoff * (rng.uniform(-1, 1) - y)
        t = i / RATE
        out.append(y * volume * envelope(t, length, attack=0.02, release=1.5))
    return out


def mix(*parts):
    """Parts given as (start seconds, samples), summed."""
    end = max(int(start * RATE) + len(s) for start, s in parts)
    out = [0.0] * end
    for start, s in parts:
        o = int(start * RATE)
        for i, v in enumerate(s):
            out[o + i] += v
    return out


def write(name, samples):
    os.makedirs(ROOT, exist_ok=True)
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = min(1.0, 0.9 / peak)  # never clip
    with wave.open(os.path.join(ROOT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(v * scale * 32767)) for v in samples))


BELL = ((1, 1.0), (2, 0.35), (3, 0.12))
WARM = ((1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12))


def main():
    write("Draw.wav", noise(0.16, 0.5, seed=1, cutoff=0.08))
    write("Cast.wav", mix((0, tone(660, 0.22, 0.45, BELL, glide=0.05)),
                          (0.07, tone(990, 0.3, 0.4, BELL, glide=0.04))))
    write("Reject.wav", mix((0, tone(180, 0.28, 0.5, WARM, glide=-0.3, release=1.2)),
                            (0.0, tone(186, 0.28, 0.3, WARM, glide=-0.3, release=1.2))))
    write("Hit.wav", mix((0, tone(520, 0.12, 0.6, ((1, 1.0), (2, 0.2)), glide=0.9, release=3.0)),
                         (0, noise(0.06, 0.25, seed=2, cutoff=0.5))))
    notes = [523.25, 659.25, 783.99, 1046.5]  # C E G C
    write("Win.wav", mix(*[(0.12 * i, tone(f, 0.45 if i < 3 else 0.8, 0.4, BELL, vibrato=0.004))
                           for i, f in enumerate(notes)]))
    falling = [392.0, 329.63, 261.63]  # G E C
    write("Loss.wav", mix(*[(0.22 * i, tone(f, 0.5 if i < 2 else 0.9, 0.45, WARM, glide=-0.04))
                            for i, f in enumerate(falling)]))


if __name__ == "__main__":
    main()
