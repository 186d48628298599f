#!/usr/bin/env python3
"""Draws the page's icons (a gold keyhole on the room's night purple) as PNG files into the folder given.

icon-192.png and icon-512.png have rounded corners; icon-maskable-512.png fills its square, the keyhole
inside the safe zone, for launchers that cut their own shape. Only the standard library: no rasteriser
is needed for two shapes."""
import math
import struct
import sys
import zlib
from pathlib import Path

GOLD = (232, 196, 110)
DEEP = (24, 10, 40)
GLOW = (92, 52, 130)


def png(path, size, pixels):
    raw = b"".join(b"\0" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def keyhole_distance(x, y, k):
    """Signed distance (in units of the icon's side) to the keyhole, scaled by k around the centre."""
    x = 0.5 + (x - 0.5) / k
    y = 0.5 + (y - 0.5) / k
    circle = math.hypot(x - 0.5, y - 0.42) - 0.12
    # The slot below: a trapezoid from y 0.46 to 0.74, half-width 0.045 at the top, 0.095 at the bottom.
    t = min(max((y - 0.46) / 0.28, 0.0), 1.0)
    half = 0.045 + 0.05 * t
    slot = max(abs(x - 0.5) - half, 0.46 - y, y - 0.74)
    return min(circle, slot) * k


def draw(size, rounded, k):
    out = bytearray(size * size * 4)
    radius = 0.18 if rounded else 0.0
    for py in range(size):
        for px in range(size):
            x = (px + 0.5) / size
            y = (py + 0.5) / size
            # The background: a glow in the middle fading to the deep purple at the edges.
            g = min(1.0, math.hypot(x - 0.5, y - 0.45) / 0.6)
            bg = [GLOW[i] + (DEEP[i] - GLOW[i]) * g for i in range(3)]
            d = keyhole_distance(x, y, k) * size
            cover = min(max(0.5 - d, 0.0), 1.0)
            halo = max(0.0, 1.0 - max(d, 0.0) / (0.06 * size)) * 0.35 * (1 - cover)
            rgb = [bg[i] * (1 - cover - halo) + GOLD[i] * (cover + halo) for i in range(3)]
            alpha = 1.0
            if rounded:
                cx = min(max(x, radius), 1 - radius)
                cy = min(max(y, radius), 1 - radius)
                edge = (math.hypot(x - cx, y - cy) - radius) * size
                alpha = min(max(0.5 - edge, 0.0), 1.0)
            o = (py * size + px) * 4
            out[o:o + 4] = bytes([round(min(255, c)) for c in rgb] + [round(alpha * 255)])
    return out


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, size, rounded, k in [("icon-192.png", 192, True, 1.0), ("icon-512.png", 512, True, 1.0),
                                   ("icon-maskable-512.png", 512, False, 0.8)]:
        target = folder / name
        if not target.exists():
            png(target, size, draw(size, rounded, k))


if __name__ == "__main__":
    main()
