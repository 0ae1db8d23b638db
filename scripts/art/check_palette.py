#!/usr/bin/env python3
"""Checks the game's palette for colour vision: every two reflect colours, and every reflect
colour against the ball, the obstacles' body and the background, must differ by CIEDE2000 10 or
more seen directly and through simulated protanopia, deuteranopia and tritanopia.

    scripts/art/check_palette.py [PALETTE.json] [--least 10]

Prints the closest pairs and exits 1 when any pair is closer than the least difference.
"""
import argparse
import itertools
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from colour_vision import least_difference  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("palette", nargs="?",
                        default=os.path.join(ROOT, "Assets", "_Bantovelle", "palette.json"))
    parser.add_argument("--least", type=float, default=10.0)
    args = parser.parse_args()
    with open(args.palette) as f:
        palette = json.load(f)
    reflect = [(c["name"], c["hex"]) for c in palette["reflect"]]
    fixed = [(key, palette[key]) for key in ("ball", "obstacleBody", "fieldTop", "fieldBottom")]
    pairs = list(itertools.combinations(reflect, 2))
    pairs += [(r, f) for r in reflect for f in fixed]
    found = sorted((least_difference(a[1], b[1]), a, b) for a, b in pairs)
    for (d, sim), a, b in found[:10]:
        print(f"{d:6.2f}  {a[0]} {a[1]} / {b[0]} {b[1]}  ({sim})")
    closest = found[0][0][0]
    if closest < args.least:
        print(f"closer than {args.least:g}: {sum(1 for x in found if x[0][0] < args.least)} pairs",
              file=sys.stderr)
        return 1
    print(f"every pair at least {closest:.2f} apart (needed {args.least:g})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
