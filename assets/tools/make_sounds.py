#!/usr/bin/env python3
"""Synthesises every sound in assets/sounds/ (music, mix loops, effects).

Run from anywhere:  python3 assets/tools/make_sounds.py [name ...]
Needs only the Python standard library and the ffmpeg command (WAV -> OGG Vorbis).
Deterministic: every sound has its own fixed random seed, and ffmpeg runs bit-exact.
Loops are rendered circularly (notes and reverb tails wrap round), so their ends meet without a click.
"""

import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave
from multiprocessing import Pool

SR = 44100
TWO_PI = 2 * math.pi
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sounds")
PEAK = 10 ** (-3 / 20)  # -3 dBFS


def midi(m):
    return 440.0 * 2 ** ((m - 69) / 12)


NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}
NOTE.update({"Db": 1, "Eb": 3, "Gb": 6, "Ab": 8, "Bb": 10})


def n(name):
    """'A4' -> midi number."""
    return NOTE[name[:-1]] + 12 * (int(name[-1]) + 1)


# ---------------------------------------------------------------------------
# basic signal helpers
# ---------------------------------------------------------------------------

TABLE_N = 4096


def make_table(partials):
    t = [sum(a * math.sin(TWO_PI * k * i / TABLE_N) for k, a in partials) for i in range(TABLE_N)]
    peak = max(abs(v) for v in t)
    return [v / peak for v in t] + [t[0] / peak]


T_SINE = make_table([(1, 1)])
T_SOFT = make_table([(1, 1), (2, 0.3), (3, 0.12)])
T_REED = make_table([(1, 1), (2, 0.5), (3, 0.33), (4, 0.22), (5, 0.15), (6, 0.1)])
T_BRIGHT = make_table([(1, 1), (2, 0.7), (3, 0.45), (4, 0.3), (5, 0.2), (6, 0.14), (8, 0.08)])
T_BOX = make_table([(1, 1), (2, 0.08), (6, 0.12)])
T_FLUTE = make_table([(1, 1), (2, 0.18), (3, 0.05)])
T_SQUARE = make_table([(k, 1 / k) for k in range(1, 16, 2)])


def place(buf, start, sig, gain=1.0, wrap=False):
    """Adds sig into buf at sample start; with wrap, what runs past the end comes round to the start."""
    nb = len(buf)
    for i, v in enumerate(sig):
        j = start + i
        if j >= nb:
            if not wrap:
                break
            j %= nb
        buf[j] += v * gain


def table_voice(table, freq, length, amp=1.0, attack=0.005, hold=None, release=0.05, tau=None, vib=0.0,
                vib_rate=5.0, vib_delay=0.25, phase=0.0):
    """A wavetable note: attack ramp, optional exponential decay (tau s), release after hold s."""
    out = [0.0] * length
    inc = freq * TABLE_N / SR
    pos = phase * TABLE_N
    a_n = max(1, int(attack * SR))
    h_n = length if hold is None else int(hold * SR)
    r_n = max(1, int(release * SR))
    dk = math.exp(-1.0 / (tau * SR)) if tau else 1.0
    e = 1.0
    vib_d = int(vib_delay * SR)
    vinc = TWO_PI * vib_rate / SR
    for i in range(length):
        if i < a_n:
            env = i / a_n
        elif i < h_n:
            env = 1.0
        else:
            env = 1.0 - (i - h_n) / r_n
            if env <= 0:
                break
        if vib and i > vib_d:
            p = pos + inc * vib * math.sin(vinc * i) * min(1.0, (i - vib_d) / SR * 3)
        else:
            p = pos
        k = int(p) & (TABLE_N - 1)
        f = p - int(p)
        out[i] = amp * env * e * (table[k] + (table[k + 1] - table[k]) * f)
        e *= dk
        pos += inc
    return out


def sine_sweep(length, f0, f1, amp=1.0, curve="exp", attack=0.002, tau=None, table=T_SINE):
    out = [0.0] * length
    pos = 0.0
    dk = math.exp(-1.0 / (tau * SR)) if tau else 1.0
    e = 1.0
    a_n = max(1, int(attack * SR))
    for i in range(length):
        t = i / max(1, length - 1)
        f = f0 * (f1 / f0) ** t if curve == "exp" else f0 + (f1 - f0) * t
        k = int(pos) & (TABLE_N - 1)
        out[i] = amp * e * min(1.0, i / a_n) * table[k]
        pos += f * TABLE_N / SR
        e *= dk
    return out


def noise(length, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(length)]


def lowpass(x, fc, state=0.0):
    a = 1 - math.exp(-TWO_PI * fc / SR)
    y = state
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def lowpass2(x, fc):
    """Two one-pole stages: a steeper roll-off for thuds, rumbles and scrapes."""
    return lowpass(lowpass(x, fc), fc)


def highpass(x, fc):
    lp = lowpass(x, fc)
    return [a - b for a, b in zip(x, lp)]


def biquad_bp(x, fc_fn, q, block=32):
    """Band-pass (RBJ, constant peak gain); fc_fn(t in 0..1) lets the centre move."""
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    nlen = len(x)
    b0 = b2 = a1 = a2 = 0.0
    for i in range(nlen):
        if i % block == 0:
            fc = min(fc_fn(i / max(1, nlen - 1)), SR * 0.45)
            w = TWO_PI * fc / SR
            alpha = math.sin(w) / (2 * q)
            a0 = 1 + alpha
            b0, b2 = alpha / a0, -alpha / a0
            a1, a2 = -2 * math.cos(w) / a0, (1 - alpha) / a0
        v = x[i]
        y = b0 * v + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, y
        out[i] = y
    return out


def bp(x, fc, q):
    return biquad_bp(x, lambda t: fc, q, block=len(x) + 1)


def envelope(length, points):
    """Piecewise-linear envelope from (time_s, level) points."""
    out = [0.0] * length
    pts = [(int(t * SR), v) for t, v in points]
    for (i0, v0), (i1, v1) in zip(pts, pts[1:]):
        for i in range(max(0, i0), min(length, i1)):
            out[i] = v0 + (v1 - v0) * (i - i0) / max(1, i1 - i0)
    return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def decay_env(length, tau, attack=0.001):
    a_n = max(1, int(attack * SR))
    dk = math.exp(-1.0 / (tau * SR))
    out, e = [0.0] * length, 1.0
    for i in range(length):
        out[i] = e * min(1.0, i / a_n)
        e *= dk
    return out


def bell(freq, length, amp=1.0, partials=((1, 1, 1.6), (2.76, 0.45, 0.7), (5.4, 0.22, 0.35), (8.93, 0.1, 0.2))):
    """Struck bar/bell: inharmonic partials (ratio, amplitude, decay s)."""
    out = [0.0] * length
    for ratio, a, tau in partials:
        f = freq * ratio
        if f > SR * 0.45:
            continue
        w = TWO_PI * f / SR
        dk = math.exp(-1.0 / (tau * SR))
        e = amp * a
        for i in range(length):
            out[i] += e * math.sin(w * i) * min(1.0, i / 40)
            e *= dk
    return out


def reverb(x, mix=0.3, size=1.0, damp=0.35, circular=False):
    """Schroeder reverb. circular: the input is a loop, so the tail of its end feeds its start."""
    n0 = len(x)
    src = x + x if circular else x + [0.0] * int(SR * 2.5 * size)
    combs = [int(d * size) for d in (1557, 1617, 1491, 1422, 1277, 1356)]
    fb = 0.83
    wet = [0.0] * len(src)
    for d in combs:
        line = [0.0] * d
        store = 0.0
        idx = 0
        for i, v in enumerate(src):
            y = line[idx]
            store = y * (1 - damp) + store * damp
            line[idx] = v + store * fb
            idx += 1
            if idx == d:
                idx = 0
            wet[i] += y
    for d, g in ((556, 0.5), (441, 0.5), (225, 0.5)):
        line = [0.0] * d
        idx = 0
        for i, v in enumerate(wet):
            b = line[idx]
            y = -v * g + b
            line[idx] = v + b * g
            idx += 1
            if idx == d:
                idx = 0
            wet[i] = y
    scale = mix / len(combs)
    out = [a * (1 - mix * 0.5) + b * scale for a, b in zip(src, wet)]
    return out[n0:] if circular else out


def fade(x, fin=0.003, fout=0.02):
    a, b = int(fin * SR), int(fout * SR)
    nlen = len(x)
    for i in range(min(a, nlen)):
        x[i] *= i / a
    for i in range(min(b, nlen)):
        x[nlen - 1 - i] *= i / b
    return x


def normalise(x, peak=PEAK):
    m = max(abs(v) for v in x) or 1.0
    return [v * peak / m for v in x]


def secs(t):
    return int(round(t * SR))


# ---------------------------------------------------------------------------
# instruments for the music
# ---------------------------------------------------------------------------

def music_box(freq, amp=1.0):
    length = secs(2.6)
    body = table_voice(T_BOX, freq, length, amp, attack=0.002, tau=0.9)
    ping = table_voice(T_BRIGHT, freq * 2, secs(0.25), amp * 0.25, attack=0.001, tau=0.05)
    place(body, 0, ping)
    return body


def harp(freq, amp=1.0, ring=1.6):
    length = secs(ring + 0.3)
    out = table_voice(T_SOFT, freq, length, amp, attack=0.003, tau=ring * 0.7)
    bright = table_voice(T_BRIGHT, freq, secs(0.5), amp * 0.6, attack=0.002, tau=0.12)
    place(out, 0, bright)
    return out


def pad(freq, dur, amp=1.0, attack=0.8, release=1.2):
    length = secs(dur + release)
    out = [0.0] * length
    for det, ph in ((0.997, 0.0), (1.0, 0.33), (1.003, 0.66)):
        v = table_voice(T_SOFT, freq * det, length, amp / 3, attack=attack, hold=dur, release=release, phase=ph)
        place(out, 0, v)
    return out


def bass(freq, dur, amp=1.0, tau=1.2):
    return table_voice(T_SOFT, freq, secs(dur + 0.3), amp, attack=0.01, hold=dur, release=0.3, tau=tau)


def flute(freq, dur, amp=1.0, rng=None):
    out = table_voice(T_FLUTE, freq, secs(dur + 0.15), amp, attack=0.08, hold=dur, release=0.15, vib=0.004)
    if rng:
        breath = lowpass2(noise(len(out), rng), 1800)
        env = envelope(len(out), [(0, 0), (0.06, 1), (dur, 0.4), (dur + 0.15, 0)])
        place(out, 0, mul(breath, env), amp * 0.05)
    return out


def shaker(rng, amp=1.0):
    x = highpass(noise(secs(0.07), rng), 5000)
    return mul(x, envelope(len(x), [(0, 0), (0.01, 1), (0.07, 0)]))


CHORDS = {
    "Dm": ["D", "F", "A"], "Bb": ["Bb", "D", "F"], "F": ["F", "A", "C"], "A": ["A", "C#", "E"],
    "Gm": ["G", "Bb", "D"], "Am": ["A", "C", "E"], "C": ["C", "E", "G"], "G": ["G", "B", "D"],
    "E": ["E", "G#", "B"], "Fmaj7": ["F", "A", "C", "E"], "G6": ["G", "B", "D", "E"],
    "Am7": ["A", "C", "E", "G"], "Em7": ["E", "G", "B", "D"], "Cmaj7": ["C", "E", "G", "B"],
}


def chord_notes(name, octave, count=None):
    """Close voicing from the root upwards starting in octave."""
    out, last = [], -1
    for note in CHORDS[name]:
        m = NOTE[note] + 12 * (octave + 1)
        while m <= last:
            m += 12
        out.append(m)
        last = m
    return out[:count] if count else out


# ---------------------------------------------------------------------------
# music
# ---------------------------------------------------------------------------

def music_home():
    """Start screen: a music box waltz in D minor over a soft pad."""
    beat = 1.0  # 60 bpm, 3/4
    bars = ["Dm", "Bb", "F", "A", "Dm", "Gm", "Bb", "A"]
    total = secs(beat * 3 * len(bars))
    buf = [0.0] * total
    for b, ch in enumerate(bars):
        t0 = b * 3 * beat
        for m in chord_notes(ch, 3):
            place(buf, secs(t0), pad(midi(m), 3 * beat, 0.16), wrap=True)
        root = NOTE[CHORDS[ch][0]] + 12 * 3
        place(buf, secs(t0), bass(midi(root), 2.4 * beat, 0.35), wrap=True)
    melody = [
        [("A5", 2), ("F5", 1), ("D5", 1), ("E5", 1), ("F5", 1)],
        [("D6", 2), ("Bb5", 1), ("F5", 1), ("G5", 1), ("A5", 1)],
        [("C6", 2), ("A5", 1), ("F5", 1), ("A5", 1), ("C6", 1)],
        [("C#6", 3), ("A5", 1), ("E5", 1), ("G5", 1)],
        [("A5", 1), ("D6", 1), ("A5", 1), ("F5", 1), ("E5", 1), ("D5", 1)],
        [("Bb5", 2), ("G5", 1), ("D5", 1), ("G5", 1), ("Bb5", 1)],
        [("D6", 2), ("C6", 1), ("Bb5", 1), ("A5", 1), ("G5", 1)],
        [("E5", 2), ("C#5", 1), ("E5", 1), ("G5", 1), ("E5", 1)],
    ]
    t = 0.0
    for bar in melody:
        for note, eighths in bar:
            place(buf, secs(t), music_box(midi(n(note)), 0.42), wrap=True)
            t += eighths * beat / 2
    # a quiet echo of the tune an octave down, a beat late, for depth
    t = beat
    for bar in melody:
        for note, eighths in bar:
            place(buf, secs(t) % total, music_box(midi(n(note) - 12), 0.1), wrap=True)
            t += eighths * beat / 2
    return normalise(reverb(buf, mix=0.35, size=1.1, circular=True))


def music_room():
    """The walls: a harp arpeggio in A minor, plucked bass, a sparse flute, a soft shaker."""
    rng = random.Random(302)
    beat = 60 / 90
    bars = ["Am", "F", "C", "G", "Am", "F", "Dm", "E"]
    total = secs(beat * 4 * len(bars))
    buf = [0.0] * total
    pattern = [0, 1, 2, 3, 4, 3, 2, 1]
    for b, ch in enumerate(bars):
        t0 = b * 4 * beat
        low = chord_notes(ch, 3)
        voicing = [low[0], low[2], low[0] + 12, low[1] + 12, low[2] + 12]
        for k, idx in enumerate(pattern):
            amp = 0.3 if k % 2 == 0 else 0.22
            place(buf, secs(t0 + k * beat / 2), harp(midi(voicing[idx]), amp, ring=1.2), wrap=True)
        root = NOTE[CHORDS[ch][0]] + 12 * 2
        fifth = NOTE[CHORDS[ch][2]] + 12 * 2
        if fifth < root:
            fifth += 12
        place(buf, secs(t0), bass(midi(root), beat * 1.6, 0.45, tau=0.5), wrap=True)
        place(buf, secs(t0 + 2 * beat), bass(midi(fifth), beat * 1.6, 0.35, tau=0.5), wrap=True)
        for k in range(8):
            if k % 2 == 1:
                place(buf, secs(t0 + k * beat / 2), shaker(rng), 0.05 + 0.02 * (k == 3 or k == 7), wrap=True)
    melody = [
        [("E5", 3), ("D5", 1)], [("C5", 2), ("A4", 2)], [("G4", 1), ("C5", 1), ("E5", 2)], [("D5", 4)],
        [("E5", 2), ("G5", 1), ("E5", 1)], [("F5", 2), ("E5", 1), ("C5", 1)], [("D5", 2), ("F5", 1), ("A5", 1)],
        [("G#5", 2), ("B4", 2)],
    ]
    t = 0.0
    for bar in melody:
        for note, beats in bar:
            place(buf, secs(t), flute(midi(n(note)), beats * beat * 0.92, 0.28, rng), wrap=True)
            t += beats * beat
    return normalise(reverb(buf, mix=0.3, size=0.9, circular=True))


def music_ceiling():
    """The ceiling: slow Lydian pads, high twinkling bells, a shimmering drone."""
    rng = random.Random(303)
    beat = 1.0
    bars = ["Fmaj7", "G6", "Am7", "Em7", "Fmaj7", "G6"]
    total = secs(beat * 4 * len(bars))
    buf = [0.0] * total
    for b, ch in enumerate(bars):
        t0 = b * 4 * beat
        for m in chord_notes(ch, 4):
            place(buf, secs(t0), pad(midi(m), 4 * beat, 0.13, attack=1.5, release=2.0), wrap=True)
        root = NOTE[CHORDS[ch][0]] + 12 * 2
        place(buf, secs(t0), pad(midi(root), 4 * beat, 0.22, attack=1.0, release=1.5), wrap=True)
        tones = chord_notes(ch, 6)
        slots = rng.sample(range(8), 3)
        for s in slots:
            m = rng.choice(tones) + rng.choice((0, 0, 12))
            place(buf, secs(t0 + s * beat / 2), bell(midi(m), secs(3.0), 0.12), wrap=True)
    loop_s = total / SR
    drone_f = round(midi(n("C6")) * loop_s) / loop_s  # whole cycles per loop, so the seam has no phase step
    drone = table_voice(T_SINE, drone_f, total, 0.03, attack=0.0)
    trem = [0.6 + 0.4 * math.sin(TWO_PI * 3 * i / total) for i in range(total)]  # 3 whole swells per loop
    place(buf, 0, mul(drone, trem))
    return normalise(reverb(buf, mix=0.5, size=1.4, damp=0.45, circular=True))


def music_end():
    """The ending: a bright C major climb that settles on a ringing final chord."""
    beat = 60 / 84
    bars = ["C", "Am", "F", "G", "F", "G"]
    end_t = len(bars) * 4 * beat
    total = secs(end_t + 3.8)
    buf = [0.0] * total
    pattern = [0, 1, 2, 3, 4, 3, 2, 1]
    for b, ch in enumerate(bars):
        t0 = b * 4 * beat
        low = chord_notes(ch, 3)
        voicing = [low[0], low[2], low[0] + 12, low[1] + 12, low[2] + 12]
        for k, idx in enumerate(pattern):
            place(buf, secs(t0 + k * beat / 2), harp(midi(voicing[idx]), 0.2 + 0.02 * b, ring=1.2))
        for m in chord_notes(ch, 4):
            place(buf, secs(t0), pad(midi(m), 4 * beat, 0.1, attack=0.5, release=0.8))
        root = NOTE[CHORDS[ch][0]] + 12 * 2
        place(buf, secs(t0), bass(midi(root), beat * 3.5, 0.4))
    melody = [
        [("E5", 1), ("G5", 1), ("C6", 2)], [("B5", 1), ("A5", 1), ("E5", 2)],
        [("F5", 1), ("A5", 1), ("C6", 1), ("D6", 1)], [("B5", 2), ("G5", 1), ("D6", 1)],
        [("C6", 1), ("A5", 1), ("F5", 1), ("A5", 1)], [("G5", 1), ("B5", 1), ("D6", 1), ("F6", 1)],
    ]
    t = 0.0
    for bar in melody:
        for note, beats in bar:
            place(buf, secs(t), music_box(midi(n(note)), 0.38))
            t += beats * beat
    # run up into the last chord
    for k, note in enumerate(["C4", "E4", "G4", "C5", "E5", "G5"]):
        place(buf, secs(end_t - 0.5 * beat + k * beat / 12), harp(midi(n(note)), 0.2, ring=1.0))
    for note in ("C3", "G3", "C4", "E4", "G4"):
        place(buf, secs(end_t), pad(midi(n(note)), 2.2, 0.14, attack=0.05, release=1.5))
    place(buf, secs(end_t), bass(midi(n("C2")), 2.5, 0.5, tau=1.5))
    for note in ("C5", "G5", "C6", "E6"):
        place(buf, secs(end_t), bell(midi(n(note)), secs(3.8), 0.16))
    out = reverb(buf, mix=0.32, size=1.1)[:total]
    # the tail dies away to true silence
    fl = secs(1.6)
    for i in range(fl):
        out[total - fl + i] *= (1 - i / fl) ** 2
    return normalise(out)


# ---------------------------------------------------------------------------
# mix loops
# ---------------------------------------------------------------------------

def crackle(rng, length_s, fc, q, tau):
    ln = secs(length_s)
    x = bp(noise(ln, rng), fc, q)
    return mul(x, decay_env(ln, tau, 0.0005))


def mix_candle():
    """A candle: a breathy hush that flickers, with the odd soft tick."""
    rng = random.Random(401)
    total = secs(8.0)
    grain = noise(total, rng)
    hush = lowpass(lowpass(grain + grain, 900), 900)[total:]  # filtered round the loop twice: no seam
    flick = [0.55 + 0.2 * math.sin(TWO_PI * 5 * i / total) + 0.15 * math.sin(TWO_PI * 13 * i / total + 1)
             + 0.1 * math.sin(TWO_PI * 31 * i / total + 2) for i in range(total)]
    buf = mul(hush, flick)
    buf = [v * 2.2 for v in buf]
    t = 0.15
    while t < 8.0:
        place(buf, secs(t), crackle(rng, 0.03, rng.uniform(1500, 3500), 4, 0.004), rng.uniform(0.15, 0.4),
              wrap=True)
        t += rng.uniform(0.25, 0.9)
    return normalise(buf)


def mix_fire():
    """A roaring fire: a low rumble that breathes, a hiss, and many crackles and pops."""
    rng = random.Random(402)
    total = secs(8.0)
    white = noise(total, rng)
    white = white + white  # filtered round the loop twice, the second lap is seamless
    rumble = lowpass(lowpass(white, 160), 220)[total:]
    hiss = highpass(lowpass(white, 4000), 1200)[total:]
    swell = [0.7 + 0.2 * math.sin(TWO_PI * 3 * i / total) + 0.1 * math.sin(TWO_PI * 7 * i / total + 0.5)
             for i in range(total)]
    m = max(abs(v) for v in rumble)
    buf = [(r / m) * 0.8 * s + h * 0.06 * s for r, h, s in zip(rumble, hiss, swell)]
    t = 0.0
    while t < 8.0:
        kind = rng.random()
        if kind < 0.75:
            sig = crackle(rng, 0.02, rng.uniform(1800, 5000), 3, 0.003)
            g = rng.uniform(0.3, 0.9)
        else:  # a pop from a knot in the wood
            sig = crackle(rng, 0.08, rng.uniform(500, 1200), 2, 0.018)
            g = rng.uniform(0.8, 1.4)
        place(buf, secs(t), sig, g, wrap=True)
        t += rng.expovariate(14)
    return normalise(buf)


# ---------------------------------------------------------------------------
# effects
# ---------------------------------------------------------------------------

def fx_enternow():
    rng = random.Random(501)
    buf = [0.0] * secs(1.2)
    for k, note in enumerate(["C5", "E5", "G5", "C6", "E6", "G6"]):
        place(buf, secs(k * 0.06), bell(midi(n(note)), secs(1.0), 0.35,
                                         partials=((1, 1, 0.6), (2.0, 0.3, 0.3), (3.0, 0.1, 0.15))))
    place(buf, 0, pad(midi(n("C4")), 0.5, 0.4, attack=0.25, release=0.5))
    sh = highpass(highpass(noise(secs(1.0), rng), 6000), 6000)
    place(buf, secs(0.1), mul(sh, envelope(len(sh), [(0, 0), (0.2, 0.1), (1.0, 0)])))
    return reverb(buf, mix=0.3, size=0.7)[:secs(1.2)]


def fx_zoom():
    rng = random.Random(502)
    ln = secs(0.5)
    x = biquad_bp(noise(ln, rng), lambda t: 300 * (12 ** t), 2.5)
    x = mul(x, envelope(ln, [(0, 0), (0.3, 1), (0.5, 0)]))
    place(x, 0, sine_sweep(ln, 220, 880, 0.15, tau=0.3))
    return x


def fx_tap_object():
    rng = random.Random(503)
    ln = secs(0.12)
    x = mul(bp(noise(ln, rng), 1800, 3), decay_env(ln, 0.012))
    place(x, 0, sine_sweep(ln, 700, 520, 0.6, tau=0.02))
    return x


def fx_pick():
    buf = [0.0] * secs(0.28)
    place(buf, 0, sine_sweep(secs(0.09), 660, 900, 0.6, tau=0.05, table=T_SOFT))
    place(buf, secs(0.08), sine_sweep(secs(0.2), 990, 1320, 0.6, tau=0.07, table=T_SOFT))
    return buf


def fx_badge():
    buf = [0.0] * secs(1.1)
    for k, note in enumerate(["G4", "B4", "D5"]):
        place(buf, secs(k * 0.1), table_voice(T_REED, midi(n(note)), secs(0.2), 0.35, attack=0.01, hold=0.12,
                                              release=0.06))
    for note in ("G4", "D5", "G5", "B5"):
        place(buf, secs(0.3), table_voice(T_REED, midi(n(note)), secs(0.75), 0.2, attack=0.02, tau=0.35))
    place(buf, secs(0.3), bell(midi(n("G6")), secs(0.8), 0.2))
    buf = lowpass(buf, 5000)
    return reverb(buf, mix=0.25, size=0.7)[:secs(1.1)]


def fx_bat():
    rng = random.Random(505)
    buf = [0.0] * secs(0.8)
    for k in range(6):
        flap = lowpass2(noise(secs(0.05), rng), 600)
        flap = mul(flap, envelope(len(flap), [(0, 0), (0.012, 1), (0.05, 0)]))
        place(buf, secs(0.02 + k * 0.085), flap, 2.5 * (1 - k * 0.1))
    for t0, f0 in ((0.12, 6200), (0.42, 5600)):
        sq = sine_sweep(secs(0.07), f0, f0 * 0.7, 0.35)
        sq = mul(sq, envelope(len(sq), [(0, 0), (0.01, 1), (0.07, 0)]))
        place(buf, secs(t0), sq)
    return buf


def fx_bling():
    buf = [0.0] * secs(0.65)
    for k, note in enumerate(["C7", "G6", "E7"]):
        place(buf, secs(k * 0.045), bell(midi(n(note)), secs(0.6), 0.3,
                                          partials=((1, 1, 0.25), (2.76, 0.3, 0.1), (5.4, 0.1, 0.05))))
    trem = [0.75 + 0.25 * math.sin(TWO_PI * 18 * i / SR) for i in range(len(buf))]
    return mul(buf, trem)


def fx_bookmove():
    rng = random.Random(508)
    buf = [0.0] * secs(0.7)
    scrape = lowpass2(noise(secs(0.5), rng), 700)
    grain = lowpass([rng.uniform(0.3, 1.0) for _ in range(secs(0.5))], 40)
    scrape = mul(mul(scrape, grain), envelope(secs(0.5), [(0, 0), (0.06, 1), (0.42, 0.8), (0.5, 0)]))
    place(buf, 0, scrape, 2.0)
    place(buf, secs(0.5), sine_sweep(secs(0.2), 110, 70, 0.8, tau=0.05))
    place(buf, secs(0.5), mul(lowpass2(noise(secs(0.1), rng), 400), decay_env(secs(0.1), 0.02)), 3.0)
    return buf


def bubble(f0, amp, length=0.06):
    ln = secs(length)
    return sine_sweep(ln, f0, f0 * 1.8, amp, tau=length / 3)


def bubbles(buf, rng, start, end, step, make):
    """Bubbles from `start` to `end` seconds, `step` (lo, hi) seconds apart; `make(rng)` makes each."""
    t = start
    while t < end:
        place(buf, secs(t), make(rng))
        t += rng.uniform(*step)


def fx_brewstick():
    rng = random.Random(509)
    buf = [0.0] * secs(0.95)
    swirl = biquad_bp(noise(len(buf), rng), lambda t: 500 + 500 * math.sin(TWO_PI * 2 * t), 3)
    place(buf, 0, mul(swirl, envelope(len(buf), [(0, 0), (0.2, 0.6), (0.7, 0.6), (0.95, 0)])))
    bubbles(buf, rng, 0.04, 0.85, (0.04, 0.11), lambda r: bubble(r.uniform(300, 750), r.uniform(0.3, 0.6)))
    return buf


def fx_brewwrong():
    rng = random.Random(510)
    buf = [0.0] * secs(0.85)
    for f in (220, 311):
        place(buf, 0, lowpass(sine_sweep(secs(0.75), f, f / 2, 0.35, curve="lin", table=T_REED), 1800))
    buf = mul(buf, envelope(len(buf), [(0, 0), (0.02, 1), (0.6, 0.7), (0.8, 0)]))
    wob = [1 + 0.3 * math.sin(TWO_PI * 7 * i / SR) for i in range(len(buf))]
    buf = mul(buf, wob)
    bubbles(buf, rng, 0.1, 0.7, (0.08, 0.15), lambda r: bubble(r.uniform(150, 300), 0.3, 0.08))
    return buf


def fx_broom():
    rng = random.Random(511)
    buf = [0.0] * secs(0.8)
    for t0, dur in ((0.0, 0.32), (0.38, 0.38)):
        ln = secs(dur)
        sw = biquad_bp(noise(ln, rng), lambda t: 6000 - 3500 * t, 1.2)
        sw = mul(sw, envelope(ln, [(0, 0), (dur * 0.4, 1), (dur, 0)]))
        place(buf, secs(t0), sw)
    return buf


def fx_ding():
    return bell(midi(n("A6")), secs(0.95), 0.5, partials=((1, 1, 0.45), (2.0, 0.25, 0.25), (2.76, 0.15, 0.15)))


def fx_drawer():
    rng = random.Random(513)
    buf = [0.0] * secs(0.62)
    ln = secs(0.42)
    slide = lowpass2(noise(ln, rng), 500)
    roll = [0.6 + 0.4 * math.sin(TWO_PI * 32 * i / SR) for i in range(ln)]
    slide = mul(mul(slide, roll), envelope(ln, [(0, 0), (0.05, 1), (0.38, 1), (0.42, 0)]))
    place(buf, 0, slide, 2.0)
    place(buf, secs(0.42), sine_sweep(secs(0.18), 260, 200, 0.7, tau=0.035, table=T_SOFT))
    place(buf, secs(0.42), mul(bp(noise(secs(0.05), rng), 2000, 2), decay_env(secs(0.05), 0.006)), 0.8)
    return buf


def fx_drop():
    rng = random.Random(514)
    buf = [0.0] * secs(0.32)
    place(buf, 0, sine_sweep(secs(0.25), 140, 55, 1.0, tau=0.06))
    place(buf, 0, mul(lowpass2(noise(secs(0.08), rng), 400), decay_env(secs(0.08), 0.015)), 2.5)
    place(buf, secs(0.09), mul(bp(noise(secs(0.04), rng), 2500, 4), decay_env(secs(0.04), 0.006)), 0.5)
    return buf


def fx_frame_slide():
    rng = random.Random(515)
    ln = secs(0.6)
    x = bp(noise(ln, rng), 2000, 3)
    jit = lowpass([rng.uniform(0.2, 1.0) for _ in range(ln)], 60)
    x = mul(mul(x, jit), envelope(ln, [(0, 0), (0.05, 1), (0.5, 0.8), (0.6, 0)]))
    sq = table_voice(T_SINE, 900, ln, 0.12, attack=0.05, hold=0.45, release=0.1, vib=0.03, vib_rate=9,
                     vib_delay=0.0)
    place(x, 0, sq)
    return x


def fx_hand():
    rng = random.Random(516)
    buf = [0.0] * secs(0.7)
    wh = biquad_bp(noise(secs(0.4), rng), lambda t: 400 + 1600 * t, 1.5)
    place(buf, 0, mul(wh, envelope(len(wh), [(0, 0), (0.25, 0.5), (0.4, 0)])))
    for k, note in enumerate(["E5", "B5"]):
        place(buf, secs(0.2 + k * 0.1), table_voice(T_FLUTE, midi(n(note)), secs(0.45), 0.35, attack=0.03,
                                                    tau=0.18))
    return reverb(buf, mix=0.25, size=0.6)[:secs(0.7)]


def fx_handwrong():
    buf = [0.0] * secs(0.5)
    for t0 in (0.0, 0.22):
        for f in (110, 117):
            place(buf, secs(t0), lowpass(table_voice(T_SQUARE, f, secs(0.18), 0.3, attack=0.005, hold=0.16,
                                                     release=0.02), 2500))
    return buf


def fx_lavaright():
    rng = random.Random(518)
    buf = [0.0] * secs(1.05)
    bubbles(buf, rng, 0.0, 0.6, (0.07, 0.14), lambda r: bubble(r.uniform(90, 200), r.uniform(0.4, 0.7), 0.12))
    for k, note in enumerate(["C5", "E5", "G5"]):
        place(buf, secs(0.35 + k * 0.09), bell(midi(n(note)), secs(0.6), 0.3,
                                                partials=((1, 1, 0.4), (2.0, 0.3, 0.2))))
    return buf


def fx_lavawrong():
    rng = random.Random(519)
    buf = [0.0] * secs(0.9)
    hiss = highpass(noise(secs(0.8), rng), 3000)
    place(buf, 0, mul(hiss, envelope(len(hiss), [(0, 0), (0.02, 0.7), (0.8, 0)])))
    place(buf, secs(0.05), sine_sweep(secs(0.6), 150, 55, 0.8, tau=0.25, table=T_SOFT))
    return buf


def clunk(rng, amp=1.0, low=430):
    ln = secs(0.12)
    x = mul(bp(noise(ln, rng), 1200, 2), decay_env(ln, 0.01))
    metal = bell(low, ln, 0.6, partials=((1, 1, 0.05), (2.6, 0.6, 0.03), (5.3, 0.3, 0.02)))
    place(x, 0, metal)
    return [v * amp for v in x]


def fx_locked():
    rng = random.Random(520)
    buf = [0.0] * secs(0.5)
    for t0, a in ((0.0, 1.0), (0.13, 0.8), (0.26, 0.55)):
        place(buf, secs(t0), clunk(rng, a))
    return buf


def fx_lockopen():
    rng = random.Random(521)
    buf = [0.0] * secs(0.75)
    place(buf, 0, mul(bp(noise(secs(0.03), rng), 4500, 4), decay_env(secs(0.03), 0.004)), 0.8)
    place(buf, secs(0.08), mul(bp(noise(secs(0.03), rng), 3800, 4), decay_env(secs(0.03), 0.004)), 0.6)
    place(buf, secs(0.22), clunk(rng, 1.0, low=300))
    place(buf, secs(0.22), sine_sweep(secs(0.12), 180, 120, 0.6, tau=0.03))
    for k, note in enumerate(["G5", "D6"]):
        place(buf, secs(0.4 + k * 0.08), bell(midi(n(note)), secs(0.3), 0.2, partials=((1, 1, 0.15),)))
    return buf


def fx_match():
    rng = random.Random(522)
    buf = [0.0] * secs(0.85)
    scr = bp(noise(secs(0.13), rng), 3000, 1.5)
    rough = [rng.uniform(0.2, 1.0) for _ in range(len(scr))]
    place(buf, 0, mul(mul(scr, lowpass(rough, 300)), envelope(len(scr), [(0, 0), (0.02, 1), (0.13, 0.3)])))
    ln = secs(0.7)
    fw = lowpass2(noise(ln, rng), 1400)
    fw = mul(fw, envelope(ln, [(0, 0), (0.03, 1), (0.15, 0.6), (0.7, 0)]))
    place(buf, secs(0.12), fw, 1.6)
    for _ in range(6):
        place(buf, secs(rng.uniform(0.2, 0.7)), crackle(rng, 0.02, 3000, 3, 0.003), 0.4)
    return buf


def fx_password():
    buf = [0.0] * secs(0.6)
    for k, f in enumerate((660, 880, 1320)):
        place(buf, secs(k * 0.15), table_voice(T_SOFT, f, secs(0.13), 0.5, attack=0.005, hold=0.1, release=0.03))
    return buf


def fx_pour():
    rng = random.Random(524)
    ln = secs(1.15)
    x = biquad_bp(noise(ln, rng), lambda t: 400 + 900 * t + 120 * math.sin(TWO_PI * 9 * t), 6)
    x = mul(x, envelope(ln, [(0, 0), (0.08, 1), (0.95, 0.9), (1.15, 0)]))
    bubbles(x, rng, 0.1, 1.0, (0.05, 0.12), lambda r: bubble(r.uniform(500, 1100), 0.12, 0.04))
    return x


def fx_skull():
    rng = random.Random(525)
    buf = [0.0] * secs(0.85)
    for k in range(3):
        ln = secs(0.05)
        c = mul(bp(noise(ln, rng), 1900 + 300 * k, 8), decay_env(ln, 0.008))
        place(c, 0, sine_sweep(ln, 900, 850, 0.4, tau=0.01))
        place(buf, secs(k * 0.09), c, 1.2)
    oo = table_voice(T_FLUTE, 185, secs(0.6), 0.3, attack=0.1, hold=0.4, release=0.2, vib=0.03, vib_rate=6,
                     vib_delay=0.05)
    place(buf, secs(0.25), oo)
    return buf


def fx_spider():
    rng = random.Random(526)
    buf = [0.0] * secs(0.6)
    t = 0.0
    while t < 0.56:
        ln = secs(0.004)
        tick = mul(highpass(noise(ln, rng), 3000), decay_env(ln, 0.0012))
        place(buf, secs(t), tick, rng.uniform(0.4, 1.0))
        t += rng.uniform(0.012, 0.04)
    return buf


def fx_turnpage():
    rng = random.Random(527)
    ln = secs(0.4)
    x = biquad_bp(noise(ln, rng), lambda t: 1500 + 3500 * t, 1.2)
    return mul(x, envelope(ln, [(0, 0), (0.05, 0.5), (0.15, 1), (0.25, 0.4), (0.4, 0)]))


MUSIC = {"home": music_home, "room": music_room, "ceiling": music_ceiling, "end": music_end}
LOOPS = {"candle": mix_candle, "fire": mix_fire}
EFFECTS = {name[3:]: fn for name, fn in globals().items() if name.startswith("fx_")}


def render(name):
    if name in MUSIC:
        data, quality, loop = MUSIC[name](), "5", name != "end"
    elif name in LOOPS:
        data, quality, loop = LOOPS[name](), "3", True
    else:
        data, quality, loop = normalise(fade(EFFECTS[name]())), "5", False
    if not loop and name in MUSIC:
        data = fade(data, 0.001, 0.05)
    out = os.path.join(OUT, name + ".ogg")
    target = max(abs(v) for v in data)
    with tempfile.TemporaryDirectory() as tmp:
        # Lossy coding moves the peak a little; a few measured corrections bring it back to about -3 dBFS.
        wav = os.path.join(tmp, name + ".wav")
        gain, best = 1.0, None
        for _ in range(4):
            encode([v * gain for v in data], quality, wav, out)
            err = 20 * math.log10(decoded_peak(out) / target)
            if best is None or abs(err) < abs(best[0]):
                best = (err, gain)
            if abs(err) < 0.4:
                break
            gain *= 10 ** (-err / 20)
        if best[1] != gain:
            encode([v * best[1] for v in data], quality, wav, out)
    return f"{name}: {len(data) / SR:.2f} s"


def encode(data, quality, wav, out):
    pcm = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in data))
    with wave.open(wav, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())
    subprocess.run(["ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", wav, "-c:a", "libvorbis",
                    "-q:a", quality, "-ar", str(SR), "-fflags", "+bitexact", "-flags:a", "+bitexact",
                    "-map_metadata", "-1", out], check=True)


def decoded_peak(path):
    # sox (libvorbisfile) honours the exact end of short streams; ffmpeg's own decoder may pad them.
    if shutil.which("sox"):
        cmd = ["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-"]
    else:
        cmd = ["ffmpeg", "-nostdin", "-loglevel", "error", "-i", path, "-f", "s16le", "-ac", "1", "-"]
    raw = subprocess.run(cmd, check=True, capture_output=True).stdout
    pcm = array.array("h", raw)
    return max(abs(v) for v in pcm) / 32767 or 1e-9


def main(argv):
    os.makedirs(OUT, exist_ok=True)
    names = argv or list(MUSIC) + list(LOOPS) + sorted(EFFECTS)
    unknown = [x for x in names if x not in MUSIC and x not in LOOPS and x not in EFFECTS]
    if unknown:
        sys.exit(f"unknown sound(s): {', '.join(unknown)}")
    with Pool(min(8, os.cpu_count() or 1)) as pool:
        for line in pool.imap(render, names):
            print(line, flush=True)


if __name__ == "__main__":
    main(sys.argv[1:])
