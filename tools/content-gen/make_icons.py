#!/usr/bin/env python3
"""Writes the placeholder icon atlas (content/resources/Textures/Icons.png) and one sprite
descriptor per icon under content/resources/Sprites/. Each icon is a 64 x 64 cell: a disc in
the icon's colour with a lighter rim, on transparency. Run from the project folder."""
import json
import math
import os
import struct
import zlib

CELL = 64
ICONS = [
    ("Style/Soft", (245, 190, 40)),
    ("Style/Hard", (80, 200, 120)),
    ("Style/Time", (90, 150, 235)),
    ("Style/Complete", (110, 200, 90)),
    ("Style/Lock", (150, 150, 160)),
    ("Elements/Colorable", (255, 255, 255)),
    ("Elements/Multicolor", (230, 120, 200)),
    ("Boosts/HardPack", (70, 190, 110)),
    ("Boosts/IncomeRate", (240, 170, 30)),
    ("Boosts/MoneySoft", (250, 210, 60)),
    ("Boosts/OfflineIncome", (120, 120, 220)),
    ("Boosts/RemoveAds", (220, 80, 80)),
    ("Boosts/Roulette", (200, 100, 230)),
    ("Boosts/TimeMachine", (60, 170, 200)),
    ("Buildings/Cottage", (200, 130, 90)),
    ("Buildings/Mill", (210, 180, 120)),
    ("Buildings/Lighthouse", (230, 90, 70)),
    ("Buildings/Observatory", (120, 110, 200)),
    ("Decorations/Bench", (160, 110, 70)),
    ("Decorations/Flowerbed", (240, 120, 160)),
    ("Decorations/Fountain", (90, 180, 230)),
    ("Decorations/Lamp", (250, 220, 120)),
    ("Decorations/Statue", (180, 180, 170)),
    ("Decorations/Tree", (70, 160, 70)),
]
COLUMNS = 8


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    rows_of_cells = (len(ICONS) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * CELL, rows_of_cells * CELL
    pixels = [[0] * (width * 4) for _ in range(height)]  # top row first
    for index, (_, colour) in enumerate(ICONS):
        cx0, cy0 = (index % COLUMNS) * CELL, (index // COLUMNS) * CELL
        for y in range(CELL):
            for x in range(CELL):
                d = math.hypot(x + 0.5 - CELL / 2, y + 0.5 - CELL / 2)
                alpha = max(0.0, min(1.0, CELL / 2 - 2 - d))
                if alpha <= 0:
                    continue
                rim = d > CELL / 2 - 8
                shade = 1.15 if rim else (1.0 - 0.25 * (y / CELL))
                r, g, b = (min(255, int(c * shade)) for c in colour)
                p = pixels[cy0 + y]
                i = (cx0 + x) * 4
                p[i:i + 4] = [r, g, b, int(alpha * 255)]
    root = os.path.join("content", "resources")
    os.makedirs(os.path.join(root, "Textures"), exist_ok=True)
    with open(os.path.join(root, "Textures", "Icons.png"), "wb") as f:
        f.write(png(width, height, pixels))
    for index, (name, _) in enumerate(ICONS):
        # Sprite rects count rows from the bottom of the texture.
        x = (index % COLUMNS) * CELL
        y = height - (index // COLUMNS + 1) * CELL
        sprite = {"type": "Engine.Sprite", "texture": {"asset": "Textures/Icons"},
                  "rect": {"x": x, "y": y, "width": CELL, "height": CELL}, "pixelsPerUnit": 100}
        path = os.path.join(root, "Sprites", name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(sprite, f)
            f.write("\n")


if __name__ == "__main__":
    main()
