#!/usr/bin/env python3
"""Makes the level pack: candidates from generate.py, each played by the solver, one chosen a
slot along the difficulty curve, saved as the editor saves levels, with the editor's screenshots
and a stored winning shot a level.

    scripts/levelpack/make_pack.py [--editor build/bin/bantovelle-editor] [--candidates 8]

Run from the project folder. It replaces Assets/_Bantovelle/Resources/Levels/, the screenshots
and Assets/_Bantovelle/Solutions/; then run scripts/levelpack/report.py for docs/levels.md and
the plot.
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import generate  # noqa: E402

LEVELS = "Assets/_Bantovelle/Resources/Levels"
SCREENSHOTS = "Assets/_Bantovelle/Screenshots"
SOLUTIONS = "Assets/_Bantovelle/Solutions"
WORK = "build/levelpack"


def target_share(n):
    """The difficulty curve: the share of sampled shots that win, from 24% at level 1 down to
    about 1% at the last level, falling evenly on a log scale."""
    return 0.24 * (0.01 / 0.24) ** ((n - 1) / (generate.SLOTS - 1))


def solve(editor, files, extra=()):
    out = subprocess.run([editor, "solve", *files, "--json", *extra], stdout=subprocess.PIPE,
                         text=True)
    if out.returncode == 2:
        sys.exit("solve: usage error")
    return [json.loads(line) for line in out.stdout.splitlines() if line.strip()]


def editor_save(editor, n, level):
    """Saves `level` as level n the way the editor does: `create` makes the next level's file,
    and the file gets the text the editor writes for the layout (`check` prints exactly that)."""
    made = subprocess.run([editor, "create"], stdout=subprocess.PIPE, text=True, check=True)
    if made.stdout.strip() != str(n):
        sys.exit(f"create made level {made.stdout.strip()}, expected {n}")
    draft = os.path.join(WORK, f"draft-{n}.json")
    with open(draft, "w") as f:
        json.dump(level, f)
    canonical = subprocess.run([editor, "check", draft], stdout=subprocess.PIPE, text=True,
                               check=True).stdout.strip()
    with open(os.path.join(LEVELS, f"{n}.json"), "w") as f:
        f.write(canonical)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--editor", default="build/bin/bantovelle-editor")
    p.add_argument("--candidates", type=int, default=12)
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()
    os.makedirs(WORK, exist_ok=True)

    pool = generate.candidates(a.candidates, a.seed)
    files = []
    for n, levels in pool.items():
        for k, level in enumerate(levels):
            path = os.path.join(WORK, f"cand-{n}-{k}.json")
            with open(path, "w") as f:
                json.dump(level, f)
            files.append((n, k, path))
    reports = solve(a.editor, [f for _, _, f in files])
    by_file = {r["file"]: r for r in reports}

    chosen = {}
    for n, levels in pool.items():
        best = None
        for k, level in enumerate(levels):
            r = by_file.get(os.path.join(WORK, f"cand-{n}-{k}.json"))
            if not r or not r["found"] or r["trapped"] > 0:
                continue
            miss = abs(math.log(max(r["winShare"], 1e-4)) - math.log(target_share(n)))
            if best is None or miss < best[0]:
                best = (miss, level, r)
        if best is None:
            sys.exit(f"no candidate of slot {n} was won without trapped shots; try more")
        level, r = best[1], best[2]
        # The hint marker stands where the found shot was placed.
        level["HintData"]["Position"] = {"x": round(r["shot"]["x"], 3),
                                         "y": round(r["shot"]["y"], 3), "z": 0}
        chosen[n] = level
        print(f"slot {n}: share {r['winShare']:.4f} (target {target_share(n):.4f})")

    shutil.rmtree(LEVELS, ignore_errors=True)
    os.makedirs(LEVELS)
    shutil.rmtree(SCREENSHOTS, ignore_errors=True)
    for n in sorted(chosen):
        editor_save(a.editor, n, chosen[n])
    subprocess.run([a.editor, "screenshot-all"], check=True, stdout=subprocess.DEVNULL)
    shutil.rmtree(SOLUTIONS, ignore_errors=True)
    final = solve(a.editor, [str(n) for n in sorted(chosen)], ["--replays", SOLUTIONS])
    with open(os.path.join(WORK, "pack.json"), "w") as f:
        for r in final:
            f.write(json.dumps(r) + "\n")
    lost = [r["level"] for r in final if not r["found"] or r["trapped"] > 0]
    if lost:
        sys.exit(f"levels not proven or with trapped shots: {lost}")
    print(f"{len(final)} levels, every one with a stored winning shot in {SOLUTIONS}")


if __name__ == "__main__":
    main()
