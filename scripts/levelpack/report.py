#!/usr/bin/env python3
"""docs/levels.md and docs/difficulty.png: the level pack's table, its difficulty curve and
its stored shots' tolerance, from the solver's figures (docs/levels.json, which make_pack.py
writes; the hashes of each level file and stored shot they were measured on are added to it).

    scripts/levelpack/report.py [--figures FILE]
    scripts/levelpack/report.py --check --tolerances FILE

--check changes nothing: it fails (exit status 1) when the docs are stale: a level file or a
stored shot is not the one the figures were measured on, a level has no figures, the table or
the picture is not what the figures give, or the tolerance measured now (`bantovelle-editor
tolerance --json`, given as FILE) is not the one in the figures. Run from the project folder.
"""
import argparse
import glob
import hashlib
import json
import math
import os
import struct
import sys
import zlib

LEVELS = "Assets/_Bantovelle/Resources/Levels"
SOLUTIONS = "Assets/_Bantovelle/Solutions"
FIGURES = "docs/levels.json"
ACTIONS = {1: "move", 2: "turn", 3: "scale"}
CURVES = ["Liner", "EaseInQuad", "EaseOutQuad", "EaseInOutQuad", "EaseInCubic", "EaseOutCubic",
          "EaseInOutCubic", "EaseInQuart", "EaseOutQuart", "EaseInOutQuart", "EaseInQuint",
          "EaseOutQuint", "EaseInOutQuint", "EaseInElastic", "EaseOutElastic", "EaseInOutElastic"]


def figures(path):
    with open(path) as f:
        return [json.loads(line) for line in f if line.strip()]


def sha_of(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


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

    def raw(self):
        return b"".join(b"\x00" + bytes(row) for row in self.px)

    def png(self):
        raw = self.raw()

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(
                ">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def floor(n):
    return 0.8 if n <= 10 else 0.5


def plot(rows):
    """Above, bars: each level's share of sampled shots that win, on a log scale; the line: the
    mean of five levels round each one (lower is harder). Below, bars: the share of a finger's
    noisy repeats of the stored shot that win, with the floor each level must reach."""
    w, h = 900, 640
    left, right, top, bottom = 60, 20, 20, 260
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
    # The tolerance panel, 0 to 100% from y1 up to y0.
    y0, y1 = h - bottom + 40, h - 40
    for share in (0, 0.5, 1.0):
        y = y1 - share * (y1 - y0)
        c.rect(left, y, w - right, y + 1, (60, 66, 86))
        label = f"{share * 100:g}%"
        c.text(left - 8 - 8 * len(label), y - 5, label, (170, 176, 196))
    for i, r in enumerate(rows):
        x0 = left + i * slot + 1
        tol = r.get("tolerance") or 0.0
        ok = tol >= floor(int(r["level"]))
        c.rect(x0, y1 - tol * (y1 - y0), x0 + slot - 2, y1, (120, 200, 140) if ok else (230, 80, 70))
        fy = y1 - floor(int(r["level"])) * (y1 - y0)
        c.rect(x0 - 1, fy, x0 + slot - 1, fy + 2, (255, 255, 255))
        if (i + 1) % 10 == 0 or i == 0:
            label = str(i + 1)
            c.text(x0 + slot / 2 - 4 * len(label), y1 + 8, label, (170, 176, 196))
    return c


def png_pixels(path):
    """The raw rows of a PNG file this script wrote (no filter, RGB)."""
    with open(path, "rb") as f:
        data = f.read()
    at, idat = 8, b""
    while at < len(data):
        length = struct.unpack(">I", data[at:at + 4])[0]
        tag = data[at + 4:at + 8]
        if tag == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    return zlib.decompress(idat)


def table(rows):
    lines = [
        "# The level pack",
        "",
        "Made by `scripts/levelpack/report.py` from the figures of `bantovelle-editor solve`",
        "(`docs/levels.json`); do not edit by hand. *Difficulty* is the share of the solver's",
        "sampled shots (placements on a 0.5-unit grid, 24 directions, launch moments across the",
        "level's cycle) that win the level: lower is harder. *Tolerance* is the share of 40",
        "repeats of the stored shot, each moved, turned and timed as a finger would (placement",
        "σ 0.07 world units, aim σ 1.5°, release σ 3 frames, a fixed seed), that still complete",
        "the level on a fresh run; the floor is 80% for levels 1-10 and 50% for the rest.",
        "Objects: R*n* reflect objects, O*n* obstacles, with their action and easing curve.",
        "",
        "![The difficulty curve and the tolerance of the stored shots](difficulty.png)",
        "",
        "| Level | Thumbnail | Objects | Moves | Threshold | Difficulty | Tolerance | Trapped |",
        "|---:|---|---|---:|---:|---:|---:|---:|",
    ]
    for r in rows:
        n = int(r["level"])
        with open(os.path.join(LEVELS, f"{n}.json")) as f:
            level = json.load(f)
        tol = r.get("tolerance")
        lines.append(
            f"| {n} | <img src=\"../Assets/_Bantovelle/Screenshots/{n}.png\" width=\"68\"> | "
            f"{describe(level)} | {level['NumberOfMoves']} | {level['PercentToCompleteLevel']}% | "
            f"{r['winShare'] * 100:.1f}% | {'-' if tol is None else f'{tol * 100:.1f}%'} | "
            f"{r['trapped']} |")
    return "\n".join(lines) + "\n"


def check(rows, tolerances):
    faults = []
    count = len(glob.glob(os.path.join(LEVELS, "*.json")))
    levels = {int(r["level"]) for r in rows}
    for n in range(1, count + 1):
        if n not in levels:
            faults.append(f"level {n} has no figures")
    for r in rows:
        n = int(r["level"])
        if r.get("levelSha") != sha_of(os.path.join(LEVELS, f"{n}.json")):
            faults.append(f"level {n}: the level file is not the one the figures were measured on")
        replay = os.path.join(SOLUTIONS, f"{n}.replay")
        if not os.path.exists(replay) or r.get("replaySha") != sha_of(replay):
            faults.append(f"level {n}: the stored shot is not the one the figures were measured on")
    with open(tolerances) as f:
        measured = {int(j["level"]): j for j in map(json.loads, filter(str.strip, f))}
    for r in rows:
        n = int(r["level"])
        m = measured.get(n)
        if m is None or abs(m["tolerance"] - (r.get("tolerance") or 0.0)) > 1e-9:
            faults.append(f"level {n}: tolerance {r.get('tolerance')} in the figures, "
                          f"{m and m['tolerance']} measured now")
    with open("docs/levels.md") as f:
        if f.read() != table(rows):
            faults.append("docs/levels.md is not what the figures give")
    if png_pixels("docs/difficulty.png") != plot(rows).raw():
        faults.append("docs/difficulty.png is not what the figures give")
    return faults


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--figures", default=FIGURES, help="the solver's --json lines, one a level")
    p.add_argument("--check", action="store_true", help="fail when the docs are stale")
    p.add_argument("--tolerances", help="with --check: `bantovelle-editor tolerance --json`")
    a = p.parse_args()
    rows = sorted(figures(a.figures), key=lambda r: int(r["level"]))
    if a.check:
        if not a.tolerances:
            sys.exit("--check needs --tolerances FILE")
        faults = check(rows, a.tolerances)
        for fault in faults:
            print(f"stale docs: {fault}", file=sys.stderr)
        if faults:
            print("Run scripts/levelpack/report.py (after make_pack.py or a new solve) to "
                  "write them again.", file=sys.stderr)
        sys.exit(1 if faults else 0)
    for r in rows:
        n = int(r["level"])
        r["levelSha"] = sha_of(os.path.join(LEVELS, f"{n}.json"))
        r["replaySha"] = sha_of(os.path.join(SOLUTIONS, f"{n}.replay"))
    with open(a.figures, "w") as f:
        for r in rows:
            f.write(json.dumps(r) + "\n")
    os.makedirs("docs", exist_ok=True)
    with open("docs/levels.md", "w") as f:
        f.write(table(rows))
    with open("docs/difficulty.png", "wb") as f:
        f.write(plot(rows).png())
    lost = [r["level"] for r in rows if not r["found"]]
    print(f"docs/levels.md and docs/difficulty.png: {len(rows)} levels"
          + (f"; No winning shot found for {lost}" if lost else ""))


if __name__ == "__main__":
    main()
