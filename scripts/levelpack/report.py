#!/usr/bin/env python3
"""docs/levels.md and docs/difficulty.png: the level pack's table and its difficulty curve, from
the solver's figures.

    scripts/levelpack/report.py [--editor build/bin/bantovelle-editor] [--figures FILE]

Without --figures it runs `bantovelle-editor solve --json` on every level of the project first
(a minute or so on two cores). Run from the project folder.
"""
import argparse
import glob
import json
import math
import os
import struct
import subprocess
import zlib

LEVELS = "Assets/_Bantovelle/Resources/Levels"
ACTIONS = {1: "move", 2: "turn", 3: "scale"}
CURVES = ["Liner", "EaseInQuad", "EaseOutQuad", "EaseInOutQuad", "EaseInCubic", "EaseOutCubic",
          "EaseInOutCubic", "EaseInQuart", "EaseOutQuart", "EaseInOutQuart", "EaseInQuint",
          "EaseOutQuint", "EaseInOutQuint", "EaseInElastic", "EaseOutElastic", "EaseInOutElastic"]


def figures(editor, path):
    if path:
        with open(path) as f:
            return [json.loads(line) for line in f if line.strip()]
    count = len(glob.glob(os.path.join(LEVELS, "*.json")))
    out = subprocess.run([editor, "solve", *map(str, range(1, count + 1)), "--json"],
                         stdout=subprocess.PIPE, text=True)
    return [json.loads(line) for line in out.stdout.splitlines() if line.strip()]


def describe(level):
    parts = []
    for kind, key in (("ListReflectObjectData", "ReflectObjectID"), ("ListObstacleData", "ObstacleID")):
        for o in level[kind]:
            name = o[key].replace("Reflect_Object_", "R").replace("Obstacle_", "O")
            a = o["ActionData"]
            if a["ActionType"] in ACTIONS:
                how = ACTIONS[a["ActionType"]]
                if a["ActionType"] == 2 and a["RotatingType"] == 1:
                    how = "spin"
                name += f" ({how}, {CURVES[a['LerpType']] if 0 <= a['LerpType'] < 16 else 'Liner'})"
            parts.append(name)
    return ", ".join(parts)


# --- a small PNG plot, no library needed -----------------------------------------------------
DIGITS = {  # 3x5 pixel digits
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001001001001", "8": "111101111101111",
    "9": "111101111001111", "%": "101001010100101", ".": "000000000000010"}


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [list(bg) * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][3 * x:3 * x + 3] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.px[y][3 * x:3 * x + 3] = c

    def line(self, x0, y0, x1, y1, c, width=2):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            self.rect(x - width / 2, y - width / 2, x + width / 2, y + width / 2, c)

    def text(self, x, y, s, c, scale=2):
        for ch in s:
            glyph = DIGITS.get(ch)
            if glyph:
                for i, bit in enumerate(glyph):
                    if bit == "1":
                        self.rect(x + (i % 3) * scale, y + (i // 3) * scale,
                                  x + (i % 3 + 1) * scale, y + (i // 3 + 1) * scale, c)
            x += 4 * scale

    def png(self):
        raw = b"".join(b"\x00" + bytes(row) for row in self.px)

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(
                ">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def plot(rows, path):
    """Bars: each level's share of sampled shots that win, on a log scale; the line: the mean of
    five levels round each one. Lower is harder."""
    w, h = 900, 420
    left, right, top, bottom = 60, 20, 20, 40
    c = Canvas(w, h, (24, 27, 38))
    lo, hi = math.log10(0.002), math.log10(0.5)

    def y_of(share):
        v = (math.log10(max(share, 0.002)) - lo) / (hi - lo)
        return top + (1 - v) * (h - top - bottom)
    for share in (0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5):
        y = y_of(share)
        c.rect(left, y, w - right, y + 1, (60, 66, 86))
        label = f"{share * 100:g}%"
        c.text(left - 8 - 8 * len(label), y - 5, label, (170, 176, 196))
    n = len(rows)
    slot = (w - left - right) / n
    for i, r in enumerate(rows):
        x0 = left + i * slot + 1
        share = r["winShare"]
        t = i / max(1, n - 1)
        colour = (int(80 + 175 * t), int(200 - 120 * t), int(230 - 170 * t))
        c.rect(x0, y_of(share), x0 + slot - 2, h - bottom, colour)
        if (i + 1) % 10 == 0 or i == 0:
            label = str(i + 1)
            c.text(x0 + slot / 2 - 4 * len(label), h - bottom + 8, label, (170, 176, 196))
    means = []
    for i in range(n):
        window = [rows[j]["winShare"] for j in range(max(0, i - 2), min(n, i + 3))]
        means.append(math.exp(sum(math.log(max(s, 0.002)) for s in window) / len(window)))
    for i in range(n - 1):
        c.line(left + (i + 0.5) * slot, y_of(means[i]), left + (i + 1.5) * slot, y_of(means[i + 1]),
               (255, 255, 255))
    with open(path, "wb") as f:
        f.write(c.png())


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--editor", default="build/bin/bantovelle-editor")
    p.add_argument("--figures", help="the solver's --json output, instead of running it")
    a = p.parse_args()
    rows = sorted(figures(a.editor, a.figures), key=lambda r: int(r["level"]))
    lines = [
        "# The level pack",
        "",
        "Made by `scripts/levelpack/report.py` from the figures of `bantovelle-editor solve`;",
        "do not edit by hand. *Difficulty* is the share of the solver's sampled shots (placements",
        "on a 0.5-unit grid, 24 directions, launch moments across the level's cycle) that win the",
        "level: lower is harder. Objects: R*n* reflect objects, O*n* obstacles, with their action",
        "and easing curve.",
        "",
        "![The difficulty curve](difficulty.png)",
        "",
        "| Level | Thumbnail | Objects | Moves | Threshold | Difficulty | Trapped |",
        "|---:|---|---|---:|---:|---:|---:|",
    ]
    for r in rows:
        n = int(r["level"])
        with open(os.path.join(LEVELS, f"{n}.json")) as f:
            level = json.load(f)
        lines.append(
            f"| {n} | <img src=\"../Assets/_Bantovelle/Screenshots/{n}.png\" width=\"68\"> | "
            f"{describe(level)} | {level['NumberOfMoves']} | {level['PercentToCompleteLevel']}% | "
            f"{r['winShare'] * 100:.1f}% | {r['trapped']} |")
    os.makedirs("docs", exist_ok=True)
    with open("docs/levels.md", "w") as f:
        f.write("\n".join(lines) + "\n")
    plot(rows, "docs/difficulty.png")
    lost = [r["level"] for r in rows if not r["found"]]
    print(f"docs/levels.md and docs/difficulty.png: {len(rows)} levels"
          + (f"; No winning shot found for {lost}" if lost else ""))


if __name__ == "__main__":
    main()
