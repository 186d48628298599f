#!/usr/bin/env python3
"""Makes assets/video/intro.webm: the intro picture, shown from the first frame and brightening to
its full light in half a second, slowly zooming, its stars twinkling and the window glow breathing,
then fading out to black.

Run from anywhere:  python3 assets/tools/make_video.py
Needs rsvg-convert (Debian: librsvg2-bin) and ffmpeg with libvpx and libvorbis. Deterministic: the
frames depend only on the frame number, the soundtrack on a fixed seed, and ffmpeg encodes bit-exact in
one thread. The soundtrack (Vorbis, mono 44.1 kHz): a pad swelling out of silence, a bell for each
bright star's twinkle, and the picture's fade out back to silence.
"""

import array
import math
import os
import subprocess
import sys
import tempfile
import wave
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_pictures  # noqa: E402
import make_sounds as snd  # noqa: E402

FPS = 30
SECONDS = 6.0
FRAMES = int(FPS * SECONDS)
W, H = 1170, 540
# The first frame already shows the picture at half its light: a player launching the game sees the
# room's night at once, not a black window, and the last dimness lifts within half a second.
PICTURE_FADE_FROM, PICTURE_FADE_IN = 0.5, 0.5
SOUND_FADE_IN, FADE_OUT = 1.2, 1.0
ZOOM_FROM, ZOOM_TO = 1.0, 1.08
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "video", "intro.webm")


def smooth(x):
    x = min(1.0, max(0.0, x))
    return x * x * (3 - 2 * x)


def frame_svg(k):
    t = k / FPS

    def star_alpha(i, base):
        # each star keeps its own rate and phase; brighter stars twinkle more
        rate = 0.6 + (i * 0.37) % 1.4
        phase = (i * 0.61803) % 1.0
        wave = 0.5 + 0.5 * math.sin(2 * math.pi * (rate * t + phase))
        return max(0.0, min(1.0, 0.25 + 0.5 * base + 0.45 * (wave - 0.5) * (0.6 + base)))

    glow = 1.0 + 0.06 * math.sin(2 * math.pi * t / 2.0)
    svg = make_pictures.intro_svg(star_alpha=star_alpha, glow=glow)
    z = ZOOM_FROM + (ZOOM_TO - ZOOM_FROM) * smooth(t / SECONDS)
    cx, cy = 1170, 640
    svg.body.insert(0, f'<g transform="translate({cx} {cy}) scale({z:.5f}) translate({-cx} {-cy})">')
    svg.body.append("</g>")
    dark = max(PICTURE_FADE_FROM * (1.0 - smooth(t / PICTURE_FADE_IN)), 1.0 - smooth((SECONDS - t) / FADE_OUT))
    if dark > 0.001:
        svg.rect(0, 0, 2340, 1080, "#000000", fill_opacity=round(dark, 4))
    return svg.render()


def soundtrack():
    total = snd.secs(SECONDS)
    buf = [0.0] * total
    # D minor, as the start screen's music that follows it
    for m in snd.chord_notes("Dm", 3):
        snd.place(buf, 0, snd.pad(snd.midi(m), SECONDS - 1.6, 0.2, attack=1.6, release=1.4))
    snd.place(buf, 0, snd.bass(snd.midi(snd.n("D2")), SECONDS - 1.0, 0.3, tau=3.0))
    for t, note in ((1.0, "A5"), (1.9, "D6"), (2.6, "F6"), (3.4, "E6"), (4.1, "A6"), (4.7, "D6")):
        snd.place(buf, snd.secs(t), snd.bell(snd.midi(snd.n(note)), snd.secs(1.2), 0.12))
    buf = snd.reverb(buf, mix=0.4, size=1.2)[:total]
    for i in range(total):
        t = i / snd.SR
        buf[i] *= min(smooth(t / SOUND_FADE_IN), smooth((SECONDS - t) / FADE_OUT))
    return snd.normalise(buf, 10 ** (-6 / 20))


def write_wav(data, path):
    pcm = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in data))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(snd.SR)
        w.writeframes(pcm.tobytes())


def render_frame(args):
    k, folder = args
    png = os.path.join(folder, f"f{k:04d}.png")
    subprocess.run(["rsvg-convert", "-w", str(W), "-h", str(H), "-b", "#000000", "-o", png],
                   input=frame_svg(k).encode(), check=True)
    return png


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        with Pool(min(8, os.cpu_count() or 1)) as pool:
            pool.map(render_frame, [(k, tmp) for k in range(FRAMES)])
        wav = os.path.join(tmp, "sound.wav")
        write_wav(soundtrack(), wav)
        subprocess.run(["ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-framerate", str(FPS),
                        "-i", os.path.join(tmp, "f%04d.png"), "-i", wav, "-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p",
                        "-b:v", "0", "-crf", "30", "-deadline", "good", "-cpu-used", "2", "-threads", "1",
                        "-g", str(FRAMES), "-c:a", "libvorbis", "-q:a", "4", "-ar", str(snd.SR),
                        "-fflags", "+bitexact", "-flags", "+bitexact", "-flags:a", "+bitexact",
                        "-map_metadata", "-1", OUT], check=True)
    print(f"{OUT}: {FRAMES} frames, {SECONDS:.1f} s at {FPS} fps, {W}x{H}, {os.path.getsize(OUT) / 1024:.0f} KiB")


if __name__ == "__main__":
    main()
