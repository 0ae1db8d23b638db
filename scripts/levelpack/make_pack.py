#!/usr/bin/env python3
"""Makes the level pack: six chapters of ten levels, hand-made pinned levels kept as they are
and generated ones around them, each played by the solver, one chosen a slot along the
difficulty curve, saved as the editor saves levels, with the editor's screenshots and the most
tolerant winning shot a level.

    scripts/levelpack/make_pack.py [--editor build/bin/bantovelle-editor] [--candidates 10]

Run from the project folder. A level of scripts/levelpack/pinned/N.json is level N as it
stands (only its hint marker is moved to its stored shot). A level file that this script did
not write (scripts/levelpack/made.json keeps a hash of each one it wrote) is kept as it stands
too, and nothing it did not make is ever deleted. Every level must be won without trapped
shots, reach the tolerance floor (FLOOR) and have no layout warning; then run
scripts/levelpack/report.py for docs/levels.md and the plot.
"""
import argparse
import hashlib
import json
import math
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import generate  # noqa: E402

LEVELS = "Assets/_Bantovelle/Resources/Levels"
SOLUTIONS = "Assets/_Bantovelle/Solutions"
PINNED = "scripts/levelpack/pinned"
MADE = "scripts/levelpack/made.json"
FIGURES = "docs/levels.json"
WORK = "build/levelpack"


def floor(n):
    """The share of a finger's noisy repeats a level's stored shot must win: the first chapter
    is for learning, so 80%; every other level 50%."""
    return 0.8 if n <= 10 else 0.5


def target_share(n):
    """The difficulty curve, a saw-tooth: each chapter starts easier than the last one ended
    and falls by a factor of four over its ten levels, each chapter a little lower."""
    c, k = generate.chapter(n), (n - 1) % generate.CHAPTER
    start = 0.20 * 0.75 ** (c - 1)
    return start * 0.25 ** (k / (generate.CHAPTER - 1))


def sha(text):
    return hashlib.sha256(text.encode()).hexdigest()


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, text=True, **kw)


def solve(editor, files, jobs, replays):
    out = run([editor, "solve", *files, "--json", "--jobs", str(jobs), "--replays", replays])
    if out.returncode == 2:
        sys.exit("solve: usage error")
    return [json.loads(line) for line in out.stdout.splitlines() if line.strip()]


def warnings(editor, files):
    out = run([editor, "check", "--warnings", *files])
    found = {}
    for line in out.stdout.splitlines():
        path, _, text = line.partition(": ")
        found.setdefault(path, []).append(text)
    return found


def with_hint(level, shot):
    """The hint marker where the stored shot is placed, pointing its way."""
    level = json.loads(json.dumps(level))
    level["HintData"] = {"Position": {"x": round(shot["x"], 3), "y": round(shot["y"], 3), "z": 0},
                         "Angles": {"x": 0, "y": 0,
                                    "z": round(math.degrees(shot["angle"]) % 360.0, 2)}}
    return level


def canonical(editor, n, level):
    """The text the editor writes for `level` as level n (`check` prints exactly that)."""
    level = dict(level, LevelNumber=n)
    draft = os.path.join(WORK, f"draft-{n}.json")
    with open(draft, "w") as f:
        json.dump(level, f)
    return run([editor, "check", draft], check=True).stdout.strip()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--editor", default="build/bin/bantovelle-editor")
    p.add_argument("--candidates", type=int, default=10)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--jobs", type=int, default=6)
    a = p.parse_args()
    os.makedirs(WORK, exist_ok=True)
    made = json.load(open(MADE)) if os.path.exists(MADE) else {}

    # Which slots are kept as they stand: pinned ones, and files this script did not write.
    fixed = {}
    for n in range(1, generate.SLOTS + 1):
        pinned = os.path.join(PINNED, f"{n}.json")
        current = os.path.join(LEVELS, f"{n}.json")
        if os.path.exists(pinned):
            fixed[n] = ("pinned", json.load(open(pinned)))
        elif os.path.exists(current) and made.get(str(n)) != sha(open(current).read()):
            fixed[n] = ("kept", json.load(open(current)))
            print(f"level {n}: not made by this script, kept as it stands")
    pool = generate.candidates(a.candidates, a.seed,
                               [n for n in range(1, generate.SLOTS + 1) if n not in fixed])
    for n, (_, level) in fixed.items():
        pool[n] = [level]

    files = {}
    for n, levels in pool.items():
        for k, level in enumerate(levels):
            path = os.path.join(WORK, f"cand-{n}-{k}.json")
            with open(path, "w") as f:
                json.dump(level, f)
            files[path] = (n, k)
    shots = os.path.join(WORK, "shots")
    shutil.rmtree(shots, ignore_errors=True)
    reports = {r["file"]: r for r in solve(a.editor, list(files), a.jobs, shots)}

    # The hint marker at each found shot, then the layout warnings of every candidate.
    hinted = {}
    for path, (n, k) in files.items():
        r = reports.get(path)
        if r and r["found"]:
            hinted[path] = os.path.join(WORK, f"hinted-{n}-{k}.json")
            with open(hinted[path], "w") as f:
                json.dump(with_hint(pool[n][k], r["shot"]), f)
    warned = warnings(a.editor, list(hinted.values()))

    chosen, faults = {}, []
    for n in sorted(pool):
        best = None
        for k in range(len(pool[n])):
            path = os.path.join(WORK, f"cand-{n}-{k}.json")
            r = reports.get(path)
            why = None
            if not r or not r["found"]:
                why = "no winning shot"
            elif r["trapped"] > 0:
                why = f"{r['trapped']} trapped shots"
            elif r["tolerance"] is None or r["tolerance"] < floor(n):
                why = f"tolerance {r['tolerance']} below {floor(n)}"
            elif warned.get(hinted[path]):
                why = "; ".join(warned[hinted[path]])
            if why:
                if n in fixed:
                    faults.append(f"level {n} ({fixed[n][0]}): {why}")
                continue
            miss = abs(math.log(max(r["winShare"], 1e-4)) - math.log(target_share(n)))
            if best is None or miss < best[0]:
                best = (miss, k, r)
        if best is None:
            if n not in fixed:
                faults.append(f"slot {n}: no candidate was won fairly and cleanly; try more")
            continue
        chosen[n] = best
        print(f"level {n}: share {best[2]['winShare']:.4f} (target {target_share(n):.4f}), "
              f"tolerance {best[2]['tolerance']:.3f}")
    if faults:
        sys.exit("\n".join(faults))

    # Saved as the editor saves them; a slot never written before is made with `create`.
    os.makedirs(LEVELS, exist_ok=True)
    os.makedirs(SOLUTIONS, exist_ok=True)
    figures = []
    for n in sorted(chosen):
        _, k, r = chosen[n]
        text = canonical(a.editor, n, with_hint(pool[n][k], r["shot"]))
        target = os.path.join(LEVELS, f"{n}.json")
        if not os.path.exists(target):
            created = run([a.editor, "create"], check=True).stdout.strip()
            if created != str(n):
                sys.exit(f"create made level {created}, expected {n}")
        with open(target, "w") as f:
            f.write(text)
        if fixed.get(n, ("",))[0] != "kept":
            made[str(n)] = sha(text)
        shutil.copyfile(os.path.join(shots, f"cand-{n}-{k}.replay"),
                        os.path.join(SOLUTIONS, f"{n}.replay"))
        with open(os.path.join(SOLUTIONS, f"{n}.replay")) as f:
            replay = f.read()
        with open(os.path.join(SOLUTIONS, f"{n}.replay"), "w") as f:
            f.write(replay.replace(f"# Level cand-{n}-{k}:", f"# Level {n}:"))
        figures.append(dict(r, level=str(n), file=target,
                            replay=os.path.join(SOLUTIONS, f"{n}.replay"), heatmap=None))
    with open(MADE, "w") as f:
        json.dump(made, f, indent=1, sort_keys=True)
        f.write("\n")
    with open(FIGURES, "w") as f:
        for r in figures:
            f.write(json.dumps(r) + "\n")
    subprocess.run([a.editor, "screenshot-all"], check=True, stdout=subprocess.DEVNULL)
    print(f"{len(chosen)} levels, each with its most tolerant winning shot in {SOLUTIONS}")


if __name__ == "__main__":
    main()
