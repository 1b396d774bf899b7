"""Synthesises every sound of assets/Sounds/: the fourteen one-shot effects the level scene
plays, a few interface extras, and the two music loops "menu" (calm) and "ingame" (tense).

22050 Hz, mono, 16-bit WAV. Music is rendered into a circular buffer, so the tails of the
last notes wrap onto the start and the loop point is seamless.
"""

import math
import os
import random
import struct
import wave

SR = 22050
TAU = 2.0 * math.pi


# ---------------------------------------------------------------------------------------
# Building blocks (lists of floats in -1..1)


def n_samples(seconds):
    return int(round(seconds * SR))


def osc(freq, dur, shape="sine", phase=0.0):
    """An oscillator; `freq` is a number or a function of time in seconds."""
    n = n_samples(dur)
    out = [0.0] * n
    ph = phase
    fixed = not callable(freq)
    step = freq / SR if fixed else 0.0
    for i in range(n):
        if not fixed:
            step = freq(i / SR) / SR
        ph += step
        p = ph - math.floor(ph)
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "tri":
            v = 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
        elif shape == "saw":
            v = 2.0 * p - 1.0
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "pulse":
            # quarter-duty pulse, shifted to zero mean
            v = 1.5 if p < 0.25 else -0.5
        else:
            raise ValueError(shape)
        out[i] = v
    return out


def noise(dur, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(n_samples(dur))]


def env_exp(sig, decay, attack=0.002):
    """Fast linear attack, exponential decay with time constant `decay` seconds."""
    a = max(1, n_samples(attack))
    out = []
    for i, v in enumerate(sig):
        t = i / SR
        g = min(1.0, i / a) * math.exp(-t / decay)
        out.append(v * g)
    return out


def env_adsr(sig, attack, decay, sustain, release):
    n = len(sig)
    a, d, r = n_samples(attack), n_samples(decay), n_samples(release)
    out = []
    for i, v in enumerate(sig):
        if i < a:
            g = i / max(1, a)
        elif i < a + d:
            g = 1.0 - (1.0 - sustain) * (i - a) / max(1, d)
        else:
            g = sustain
        left = n - i
        if left < r:
            g *= left / max(1, r)
        out.append(v * g)
    return out


def lowpass(sig, cutoff):
    """One-pole low-pass; cutoff a number or a function of time."""
    out = []
    y = 0.0
    fixed = not callable(cutoff)
    if fixed:
        k = 1.0 - math.exp(-TAU * cutoff / SR)
    for i, v in enumerate(sig):
        if not fixed:
            k = 1.0 - math.exp(-TAU * cutoff(i / SR) / SR)
        y += k * (v - y)
        out.append(y)
    return out


def highpass(sig, cutoff):
    low = lowpass(sig, cutoff)
    return [a - b for a, b in zip(sig, low)]


def bandpass(sig, lo, hi):
    return lowpass(highpass(sig, lo), hi)


def gain(sig, g):
    return [v * g for v in sig]


def add(*sigs):
    n = max(len(s) for s in sigs)
    out = [0.0] * n
    for s in sigs:
        for i, v in enumerate(s):
            out[i] += v
    return out


def concat_at(parts, total):
    """parts: (offset seconds, signal, gain)."""
    out = [0.0] * n_samples(total)
    for off, sig, g in parts:
        o = n_samples(off)
        for i, v in enumerate(sig):
            j = o + i
            if j >= len(out):
                break
            out[j] += v * g
    return out


def soft_clip(sig, drive=1.0):
    return [math.tanh(v * drive) for v in sig]


def normalise(sig, peak=0.85):
    m = max((abs(v) for v in sig), default=0.0)
    if m <= 1e-9:
        return sig
    return [v * peak / m for v in sig]


def fade_out(sig, seconds):
    n = min(len(sig), n_samples(seconds))
    out = list(sig)
    for i in range(n):
        out[len(sig) - n + i] *= 1.0 - i / n
    return out


def note_freq(name):
    """'A4', 'C#3', 'Bb2' -> Hz."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = names[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semis += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    midi = 12 * (octave + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def write_wav(path, sig):
    frames = bytearray()
    for v in sig:
        v = max(-1.0, min(1.0, v))
        frames += struct.pack("<h", int(round(v * 32767)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))


# ---------------------------------------------------------------------------------------
# Percussion and instrument voices


def kick(dur=0.3, top=130.0, bottom=45.0):
    body = osc(lambda t: bottom + (top - bottom) * math.exp(-t / 0.04), dur)
    body = env_exp(body, 0.12)
    click = env_exp(lowpass(noise(0.02, 11), 3000), 0.004)
    return add(body, gain(click, 0.4))


def snare(seed=3, dur=0.22):
    rattle = env_exp(bandpass(noise(dur, seed), 1200, 6000), 0.06)
    tone = env_exp(osc(190.0, dur, "tri"), 0.04)
    return add(gain(rattle, 0.8), gain(tone, 0.5))


def hat(seed=5, dur=0.06, decay=0.015):
    return env_exp(highpass(noise(dur, seed), 6000), decay)


def shaker(seed=9):
    return env_exp(bandpass(noise(0.09, seed), 3000, 8000), 0.03, attack=0.015)


def pluck(freq, dur, bright=2500.0, decay=0.25, shape="saw"):
    s = osc(freq, dur, shape)
    s = lowpass(s, lambda t: 300 + bright * math.exp(-t / 0.08))
    return env_exp(s, decay)


def pad(freq, dur, shape="tri", detune=0.004, cutoff=1400.0):
    a = osc(freq * (1 + detune), dur, shape)
    b = osc(freq * (1 - detune), dur, shape, 0.37)
    s = lowpass(add(a, b), cutoff)
    return env_adsr(s, min(0.6, dur / 3), 0.3, 0.75, min(0.8, dur / 3))


def bass(freq, dur, shape="saw", cutoff=500.0, decay=0.35):
    s = add(osc(freq, dur, shape), gain(osc(freq / 2, dur, "sine"), 0.6))
    s = lowpass(s, cutoff)
    return env_adsr(env_exp(s, decay, 0.005), 0.005, 0.05, 0.9, 0.03)


# ---------------------------------------------------------------------------------------
# One-shot effects


def sfx_tower_attack():
    crack = env_exp(highpass(noise(0.2, 21), 900), 0.035)
    thump = env_exp(osc(lambda t: 60 + 140 * math.exp(-t / 0.02), 0.2), 0.03)
    tail = env_exp(lowpass(noise(0.2, 22), 1200), 0.07)
    return normalise(soft_clip(add(gain(crack, 1.8), gain(thump, 0.7), gain(tail, 1.5)), 1.6),
                     0.8)


def sfx_zombie_attack():
    growl_f = lambda t: 95 + 18 * math.sin(TAU * 23 * t) + 40 * math.exp(-t / 0.1)
    growl = lowpass(osc(growl_f, 0.45, "saw"), 900)
    growl = env_adsr(growl, 0.03, 0.1, 0.7, 0.15)
    swipe = bandpass(noise(0.18, 31), 1500, 5000)
    swipe = [v * math.sin(math.pi * i / len(swipe)) for i, v in enumerate(swipe)]
    hit = env_exp(lowpass(noise(0.15, 32), 500), 0.04)
    return normalise(soft_clip(concat_at([(0, growl, 0.8), (0.12, swipe, 0.6),
                                          (0.28, hit, 0.9)], 0.45), 1.8), 0.8)


def sfx_zombie_damaged():
    thud = env_exp(lowpass(noise(0.2, 41), 700), 0.05)
    grunt = env_adsr(lowpass(osc(lambda t: 170 - 120 * t, 0.22, "saw"), 800),
                     0.01, 0.06, 0.6, 0.08)
    squish = env_exp(bandpass(noise(0.1, 42), 400, 2000), 0.03)
    return normalise(concat_at([(0, thud, 1.0), (0, squish, 0.5), (0.03, grunt, 0.6)], 0.28),
                     0.75)


def sfx_tower_damaged():
    partials = [(420, 1.0, 0.18), (1134, 0.6, 0.12), (1792, 0.4, 0.09), (2460, 0.25, 0.06)]
    ring = add(*[gain(env_exp(osc(f, 0.45), d), a) for f, a, d in partials])
    knock = env_exp(lowpass(noise(0.05, 51), 2500), 0.01)
    return normalise(add(ring, gain(knock, 0.8)), 0.7)


def sfx_blocker_damaged():
    knock = add(env_exp(osc(210, 0.25, "tri"), 0.05), gain(env_exp(osc(330, 0.25), 0.03), 0.5))
    crack = env_exp(bandpass(noise(0.25, 61), 600, 3500), 0.025)
    return normalise(add(knock, gain(crack, 0.8)), 0.75)


def sfx_player_damaged():
    voice = osc(lambda t: 290 - 300 * t, 0.3, "pulse")
    voice = lowpass(voice, 1100)
    voice = env_adsr(voice, 0.01, 0.08, 0.6, 0.12)
    thud = env_exp(lowpass(noise(0.12, 71), 600), 0.03)
    return normalise(add(gain(voice, 0.7), thud), 0.75)


def hammer(seed, pitch=900.0):
    h = env_exp(bandpass(noise(0.12, seed), pitch * 0.6, pitch * 3), 0.015)
    ring = env_exp(osc(pitch, 0.12), 0.03)
    return add(h, gain(ring, 0.4))


def sfx_build_tower():
    parts = [(0.0, hammer(81, 1200), 0.9), (0.14, hammer(82, 1250), 0.9),
             (0.28, hammer(83, 1150), 0.9)]
    for k, (nm, at) in enumerate((("C5", 0.42), ("E5", 0.5), ("G5", 0.58), ("C6", 0.66))):
        parts.append((at, pluck(note_freq(nm), 0.3, 3000, 0.15, "square"), 0.35))
    return normalise(concat_at(parts, 0.95), 0.8)


def sfx_build_blocker():
    wood = lambda seed: add(env_exp(osc(180, 0.2, "tri"), 0.04),
                            env_exp(bandpass(noise(0.2, seed), 500, 2500), 0.02))
    parts = [(0.0, wood(91), 1.0), (0.16, wood(92), 1.0), (0.34, kick(0.25, 110, 40), 0.9),
             (0.34, pluck(note_freq("G4"), 0.25, 1500, 0.1, "tri"), 0.3)]
    return normalise(concat_at(parts, 0.6), 0.8)


def sfx_take_supply():
    thump = env_exp(lowpass(noise(0.1, 101), 400), 0.03)
    parts = [(0.0, thump, 1.0), (0.04, pluck(note_freq("D5"), 0.2, 2500, 0.08, "tri"), 0.6),
             (0.12, pluck(note_freq("A5"), 0.25, 2500, 0.1, "tri"), 0.6)]
    return normalise(concat_at(parts, 0.38), 0.75)


def sfx_take_gas():
    parts = []
    rng = random.Random(111)
    t = 0.0
    for k in range(6):
        f0 = 220 + rng.uniform(0, 120) + k * 30
        dur = 0.07
        blip = osc(lambda tt, f0=f0: f0 * (1 + 2.5 * tt / dur), dur)
        parts.append((t, env_adsr(blip, 0.005, 0.02, 0.7, 0.03), 0.5))
        t += 0.055 + rng.uniform(0, 0.02)
    slosh = lowpass(noise(0.5, 112), lambda tt: 400 + 800 * math.sin(math.pi * tt / 0.5))
    slosh = env_adsr(slosh, 0.05, 0.1, 0.6, 0.2)
    parts.append((0.0, slosh, 0.6))
    parts.append((0.36, pluck(note_freq("E6"), 0.2, 4000, 0.08, "sine"), 0.4))
    return normalise(concat_at(parts, 0.55), 0.75)


def sfx_zombie_killed():
    groan = lowpass(osc(lambda t: 150 - 70 * t + 10 * math.sin(TAU * 9 * t), 0.8, "saw"), 700)
    groan = env_adsr(groan, 0.02, 0.2, 0.7, 0.35)
    splat = env_exp(lowpass(noise(0.3, 121), 1200), 0.06)
    fall = kick(0.3, 90, 35)
    return normalise(soft_clip(concat_at([(0, groan, 0.7), (0.0, splat, 0.8),
                                          (0.55, fall, 0.8)], 0.85), 1.5), 0.8)


def sfx_tower_killed():
    boom = env_exp(osc(lambda t: 30 + 90 * math.exp(-t / 0.08), 0.9), 0.3)
    blast = lowpass(noise(0.9, 131), lambda t: 200 + 3000 * math.exp(-t / 0.08))
    blast = env_exp(blast, 0.25, 0.004)
    debris = [(0.2 + 0.09 * k, env_exp(bandpass(noise(0.06, 140 + k), 2000, 6000), 0.01),
               0.25) for k in range(5)]
    return normalise(soft_clip(concat_at([(0, boom, 0.8), (0, blast, 4.0)] + debris, 0.95),
                               2.0), 0.85)


def sfx_blocker_killed():
    parts = []
    for k, at in enumerate((0.0, 0.07, 0.16, 0.3)):
        crack = env_exp(bandpass(noise(0.2, 151 + k), 400, 4000), 0.03)
        parts.append((at, crack, 1.0 - k * 0.15))
        parts.append((at, env_exp(osc(160 - 20 * k, 0.2, "tri"), 0.05), 0.5))
    parts.append((0.3, kick(0.35, 100, 38), 0.8))
    return normalise(soft_clip(concat_at(parts, 0.7), 1.4), 0.8)


def sfx_player_killed():
    parts = []
    for k, nm in enumerate(("E4", "D4", "C4", "A3")):
        parts.append((k * 0.22, pluck(note_freq(nm), 0.6, 1500, 0.3, "square"), 0.4))
        parts.append((k * 0.22, pad(note_freq(nm) / 2, 0.5, "tri"), 0.3))
    parts.append((0.0, kick(0.4, 100, 35), 0.8))
    parts.append((0.0, env_exp(lowpass(noise(0.3, 161), 800), 0.06), 0.6))
    return normalise(fade_out(concat_at(parts, 1.3), 0.3), 0.8)


# extras for the interface (not bound to game events)


def sfx_click():
    return normalise(add(env_exp(osc(1500, 0.05, "tri"), 0.008), gain(hat(171, 0.05, 0.006),
                                                                         0.4)), 0.6)


def sfx_coin():
    parts = [(0.0, pluck(note_freq("B5"), 0.12, 5000, 0.05, "square"), 0.5),
             (0.07, pluck(note_freq("E6"), 0.3, 5000, 0.12, "square"), 0.5)]
    return normalise(concat_at(parts, 0.36), 0.7)


def sfx_win():
    parts = []
    for nm, at, ln in (("C5", 0.0, 0.14), ("E5", 0.14, 0.14), ("G5", 0.28, 0.14),
                       ("C6", 0.42, 0.6)):
        parts.append((at, pluck(note_freq(nm), ln + 0.3, 3500, 0.25 if ln > 0.2 else 0.1,
                                "square"), 0.45))
    for nm in ("C4", "E4", "G4"):
        parts.append((0.42, pad(note_freq(nm), 0.7, "saw", cutoff=2000), 0.2))
    parts.append((0.42, kick(), 0.6))
    parts.append((0.42, snare(), 0.4))
    return normalise(fade_out(concat_at(parts, 1.2), 0.2), 0.8)


def sfx_fail():
    parts = []
    for k, nm in enumerate(("G4", "F#4", "F4", "E4")):
        ln = 0.22 if k < 3 else 0.7
        parts.append((k * 0.24, pad(note_freq(nm), ln, "saw", 0.006, 1500), 0.4))
    parts.append((0.72, kick(0.4, 90, 35), 0.6))
    return normalise(fade_out(concat_at(parts, 1.5), 0.3), 0.8)


def sfx_ad():
    """A bright jingle under the desktop ad: a rising arpeggio over a held chord."""
    parts = []
    for k, nm in enumerate(("G4", "C5", "E5", "G5", "E5", "G5", "C6")):
        parts.append((k * 0.11, pluck(note_freq(nm), 0.35, 4200, 0.12, "square"), 0.4))
    for nm in ("C4", "E4", "G4"):
        parts.append((0.0, pad(note_freq(nm), 1.1, "tri", cutoff=1800), 0.18))
    parts.append((0.66, kick(0.3, 120, 45), 0.4))
    parts.append((0.0, shaker(), 0.15))
    return normalise(fade_out(concat_at(parts, 1.4), 0.3), 0.75)


EFFECTS = {
    "zombie_attack": sfx_zombie_attack,
    "tower_attack": sfx_tower_attack,
    "zombie_damaged": sfx_zombie_damaged,
    "tower_damaged": sfx_tower_damaged,
    "blocker_damaged": sfx_blocker_damaged,
    "player_damaged": sfx_player_damaged,
    "build_tower": sfx_build_tower,
    "build_blocker": sfx_build_blocker,
    "take_supply": sfx_take_supply,
    "take_gas": sfx_take_gas,
    "zombie_killed": sfx_zombie_killed,
    "tower_killed": sfx_tower_killed,
    "blocker_killed": sfx_blocker_killed,
    "player_killed": sfx_player_killed,
    "click": sfx_click,
    "coin": sfx_coin,
    "win": sfx_win,
    "fail": sfx_fail,
    "ad": sfx_ad,
}


# ---------------------------------------------------------------------------------------
# Music


class Loop:
    """A circular mix buffer: anything written past the end wraps to the start."""

    def __init__(self, seconds):
        self.n = n_samples(seconds)
        self.buf = [0.0] * self.n

    def put(self, at_seconds, sig, g=1.0):
        o = n_samples(at_seconds)
        n = self.n
        buf = self.buf
        for i, v in enumerate(sig):
            buf[(o + i) % n] += v * g


def music_menu():
    # 96 BPM, four bars of 4/4 in A minor: Am - F - C - G, soft and slow
    bpm = 96
    beat = 60.0 / bpm
    bar = 4 * beat
    loop = Loop(4 * bar)
    chords = [("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]),
              ("C3", ["G3", "C4", "E4"]), ("G2", ["G3", "B3", "D4"])]
    for b, (root, notes) in enumerate(chords):
        t0 = b * bar
        for nm in notes:
            loop.put(t0, pad(note_freq(nm), bar + 0.4, "tri", 0.005, 1100), 0.10)
        loop.put(t0, bass(note_freq(root), beat * 2.5, "tri", 400, 0.8), 0.35)
        loop.put(t0 + beat * 2.5, bass(note_freq(root), beat * 1.3, "tri", 400, 0.5), 0.25)
        # gentle arpeggio in eighths
        arp = notes + [notes[1]]
        for k in range(8):
            nm = arp[k % 4]
            f = note_freq(nm) * 2
            loop.put(t0 + k * beat / 2, pluck(f, 0.6, 1800, 0.22, "tri"), 0.08)
        # heartbeat-like kick and a brush shaker
        loop.put(t0, kick(0.3, 90, 40), 0.35)
        loop.put(t0 + beat * 2, kick(0.3, 90, 40), 0.25)
        for k in range(4):
            loop.put(t0 + k * beat + beat / 2, shaker(200 + b * 4 + k), 0.06)
    # a lonely melody over the second half
    melody = [("E5", 8, 1.5), ("D5", 9.5, 0.5), ("C5", 10, 1.0), ("A4", 11, 1.0),
              ("G4", 12, 1.5), ("A4", 13.5, 0.5), ("B4", 14, 2.0)]
    for nm, at, ln in melody:
        f = note_freq(nm)
        tone = add(osc(f, ln * beat + 0.3, "sine"), gain(osc(f * 2, ln * beat + 0.3, "sine"), 0.15))
        loop.put(at * beat, env_adsr(tone, 0.04, 0.2, 0.6, 0.3), 0.12)
    return normalise(loop.buf, 0.7)


def music_ingame():
    # 120 BPM, four bars in D minor: Dm - Bb - Gm - A, driving eighth-note bass and a
    # sixteenth-note ostinato
    bpm = 120
    beat = 60.0 / bpm
    bar = 4 * beat
    loop = Loop(4 * bar)
    roots = ["D2", "Bb1", "G1", "A1"]
    ost = [["D4", "F4", "A4", "F4"], ["D4", "F4", "Bb4", "F4"], ["D4", "G4", "Bb4", "G4"],
           ["C#4", "E4", "A4", "E4"]]
    for b in range(4):
        t0 = b * bar
        rf = note_freq(roots[b])
        for k in range(8):
            loop.put(t0 + k * beat / 2, bass(rf * (2 if k % 4 == 3 else 1), beat / 2 - 0.02,
                                             "saw", 700, 0.2), 0.30)
        for k in range(16):
            f = note_freq(ost[b][k % 4])
            loop.put(t0 + k * beat / 4, pluck(f, 0.16, 2200, 0.06, "square"), 0.06)
        for k in range(4):
            loop.put(t0 + k * beat, kick(0.28, 140, 45), 0.55)
            if k % 2 == 1:
                loop.put(t0 + k * beat, snare(300 + b * 4 + k), 0.30)
            for h in range(4):
                loop.put(t0 + k * beat + h * beat / 4, hat(400 + b * 16 + k * 4 + h),
                         0.10 if h % 2 else 0.05)
        # low string-like swell under each bar
        loop.put(t0, pad(rf * 2, bar + 0.2, "saw", 0.007, 700), 0.12)
    # a rising alarm figure in the last bar
    for k, nm in enumerate(("A4", "Bb4", "C5", "C#5")):
        loop.put(3 * bar + k * beat, pluck(note_freq(nm), beat, 1800, 0.25, "saw"), 0.10)
    return normalise(soft_clip(loop.buf, 1.2), 0.7)


MUSIC = {"menu": music_menu, "ingame": music_ingame}


def build_all(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    made = []
    for name, fn in EFFECTS.items():
        # a few milliseconds of fade so no effect ends on a click
        write_wav(os.path.join(out_dir, name + ".wav"), fade_out(fn(), 0.012))
        made.append(name)
    for name, fn in MUSIC.items():
        write_wav(os.path.join(out_dir, name + ".wav"), fn())
        made.append(name)
    return made
