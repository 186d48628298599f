#!/usr/bin/env python3
"""Decodes every assets/sounds/*.ogg with ffmpeg and reports length, peak and, for loops, the seam.

Run:  python3 assets/tools/check_sounds.py
Exits non-zero if a file does not decode, clips, or a loop jumps at its seam.
"""

import array
import math
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOUNDS = os.path.join(HERE, "..", "sounds")
LOOPS = {"home", "room", "ceiling", "candle", "fire"}


def decode(path):
    # sox (libvorbisfile) honours the stream's exact end; ffmpeg's own decoder can pad short files.
    if shutil.which("sox"):
        raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-"], check=True,
                             capture_output=True).stdout
        return array.array("h", raw)
    raw = subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-i", path, "-f", "s16le", "-ac", "1",
                          "-ar", "44100", "-"], check=True, capture_output=True).stdout
    return array.array("h", raw)


def main():
    bad = 0
    total = 0
    for name in sorted(os.listdir(SOUNDS)):
        if not name.endswith(".ogg"):
            continue
        path = os.path.join(SOUNDS, name)
        total += os.path.getsize(path)
        pcm = decode(path)
        stem = name[:-4]
        peak = max(abs(v) for v in pcm) / 32768
        db = 20 * math.log10(peak) if peak else -99
        line = f"{stem:12s} {len(pcm) / 44100:6.2f} s  peak {db:6.2f} dBFS  {os.path.getsize(path) / 1024:6.1f} KiB"
        if peak >= 0.999:
            line += "  CLIPS"
            bad += 1
        if stem in LOOPS:
            steps = sorted(abs(pcm[i + 1] - pcm[i]) for i in range(len(pcm) - 1))
            typical = steps[int(len(steps) * 0.999)] or 1
            seam = abs(pcm[0] - pcm[-1])
            line += f"  seam jump {seam} (99.9% of steps <= {typical})"
            if seam > typical:
                line += "  SEAM"
                bad += 1
        else:
            edge = max(abs(pcm[0]), abs(pcm[-1])) / 32768
            if edge > 0.02:
                line += f"  edge {edge:.3f}"
                bad += 1
        print(line)
    print(f"total {total / 1024 / 1024:.2f} MiB")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
