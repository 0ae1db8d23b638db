#!/usr/bin/env python3
"""Candidate layouts for the level pack, slot by slot.

Each of the 60 slots has its features (how many reflect objects, how many of them one shot must
fade, obstacles, which timed actions, moves); this draws several random layouts a slot that
have them. make_pack.py has the solver play every candidate and keeps, for each slot, the one
whose difficulty figure lies nearest the pack's curve. Deterministic for a seed.
"""
import json
import math
import os
import random

REFLECTS = [f"Reflect_Object_{i}" for i in range(7)]
OBSTACLES = [f"Obstacle_{i}" for i in range(4)]
# Shapes on which a turn shows: every kind but the round ones.
TURNING_REFLECTS = [r for r in REFLECTS if r != "Reflect_Object_0"]
TURNING_OBSTACLES = [o for o in OBSTACLES if o != "Obstacle_2"]
# The reflect objects' palette, chosen to stay apart for every colour vision (docs/art.md).
with open(os.path.join(os.path.dirname(__file__), "..", "..", "Assets", "_Bantovelle",
                       "palette.json")) as _f:
    COLOURS = [c["hex"] for c in json.load(_f)["reflect"]]
# Where objects' centres may stand: inside the screen (5.625 x 10 units), a unit clear of the
# strip of the banner and the buttons at the top (which begins at y = 3.4).
X_RANGE = (-2.0, 2.0)
Y_RANGE = (-2.6, 2.4)
SLOTS = 60
CHAPTER = 10
# Easing curves by how gently they move: the chapter of moving objects starts with the first
# and ends with the elastic ones (13 to 15); the ones after it draw from all.
GENTLE = [0, 3, 6, 9, 1, 2]
LIVELY = [4, 5, 7, 8, 10, 11, 12]
ELASTIC = [13, 14, 15]


def vec(x=0.0, y=0.0, z=0.0):
    return {"x": round(x, 3), "y": round(y, 3), "z": round(z, 3)}


def action(kind=0, rotating=0, end=(0, 0, 0), time=1.0, delay=0.0, lerp=0):
    return {"ActionType": kind, "RotatingType": rotating, "EndValue": vec(*end),
            "ActionTime": time, "ActionDelay": delay, "LerpType": lerp}


def chapter(n):
    """1 to 6: shapes alone; obstacles and bank shots; moving objects; turning and spinning;
    growing and shrinking; everything, tight."""
    return (n - 1) // CHAPTER + 1


def features(n):
    """What slot n asks for. Each chapter brings in one thing, on its own before it is mixed;
    its first level is a breather and it climbs from there (a saw-tooth over the pack)."""
    c, k = chapter(n), (n - 1) % CHAPTER  # k: 0 for the breather, 9 for the chapter's last
    if c == 1:
        return dict(reflects=(2, 3) if k < 5 else (3, 4), fade_all_but=1, obstacles=(0, 0),
                    kinds=[], actions=0, moves=3, scale=1.4 if k < 5 else 1.2)
    if c == 2:
        return dict(reflects=(2, 3) if k < 4 else (3, 4), fade_all_but=1,
                    obstacles=(1, 1) if k < 4 else (2, 3), kinds=[], actions=0, moves=3,
                    scale=1.2)
    # A new action comes in on a few large shapes with nothing in the way, then grows busier.
    easy = dict(reflects=(2, 3), obstacles=(0, 0), scale=1.2) if k < 3 else {}
    if c == 3:
        curves = GENTLE if k < 4 else LIVELY if k < 8 else ELASTIC
        return dict(dict(reflects=(3, 4), fade_all_but=1, obstacles=(0, 1) if k < 5 else (1, 2),
                         kinds=["move"], actions=1 if k < 5 else 2, moves=3, curves=curves),
                    **easy)
    if c == 4:
        return dict(dict(reflects=(3, 4), fade_all_but=1, obstacles=(0, 1) if k < 5 else (1, 2),
                         kinds=["rotate"], actions=1 if k < 5 else 2, moves=3,
                         curves=GENTLE if k < 5 else GENTLE + LIVELY), **easy)
    if c == 5:
        return dict(dict(reflects=(3, 4) if k < 5 else (4, 5), fade_all_but=1,
                         obstacles=(0, 1) if k < 5 else (1, 2), kinds=["scale"],
                         actions=1 if k < 5 else 2, moves=3,
                         curves=GENTLE if k < 5 else GENTLE + LIVELY), **easy)
    return dict(reflects=(4, 5) if k < 5 else (5, 6), fade_all_but=1, obstacles=(1, 2),
                kinds=["move", "rotate", "scale"], actions=1 if k == 0 else (2, 3),
                moves=3 if k == 0 else 2, curves=GENTLE + LIVELY + ELASTIC)


def pick(rng, value):
    return rng.randint(*value) if isinstance(value, tuple) else value


def threshold(total, left):
    """The threshold that a shot leaving `left` of `total` unfaded just meets, as the game
    rounds the share (half to even)."""
    if total == 0:
        return 0
    return round(100.0 * left / total)


def place(rng, taken, spacing, keep_free):
    for _ in range(400):
        x = rng.uniform(*X_RANGE)
        y = rng.uniform(*Y_RANGE)
        if all(math.hypot(x - a, y - b) >= spacing for a, b in taken) and all(
                math.hypot(x - a, y - b) >= 1.3 for a, b in keep_free):
            return x, y
    return None


def candidate(n, k, seed):
    rng = random.Random(seed * 100003 + n * 1009 + k)
    f = features(n)
    reflects = pick(rng, f["reflects"])
    left = min(pick(rng, f["fade_all_but"]), reflects - 1)
    obstacles = pick(rng, f["obstacles"])
    actions = pick(rng, f["actions"]) if f["actions"] else 0
    moves = pick(rng, f["moves"])
    size = f.get("scale", 1.0)
    # One leg length and one pause for every action of the level, so that their cycles share a
    # common multiple the solver can find.
    leg = rng.choice([1.0, 1.5, 2.0])
    pause = rng.choice([0.5, 1.0])
    # Objects spread over the field, a little over a unit and a half apart (their shapes are
    # at most 1.2 across, the bars 2.0 long and laid along the gaps below).
    taken = []
    for _ in range(reflects + obstacles):
        spot = place(rng, taken, 1.55 * max(1.0, size), [])
        if spot is None:
            return None
        taken.append(spot)
    acting = rng.sample(range(len(taken)), min(actions, len(taken)))
    kinds = f["kinds"]
    colours = rng.sample(COLOURS, reflects)
    level_reflects, level_obstacles = [], []
    for i, (x, y) in enumerate(taken):
        is_reflect = i < reflects
        act = action()
        kind = None
        if i in acting:
            kind = kinds[acting.index(i) % len(kinds)]
            lerp = rng.choice(f["curves"])
            if kind == "move":
                dx, dy = rng.choice([(1.0, 0), (-1.0, 0), (0, 0.8), (0, -0.8)])
                ex = min(max(x + dx, X_RANGE[0]), X_RANGE[1])
                ey = min(max(y + dy, Y_RANGE[0]), Y_RANGE[1])
                act = action(1, 0, (ex, ey, 0), leg, pause, lerp)
            elif kind == "rotate":
                continuous = rng.random() < 0.5
                turn = rng.choice([90, 180]) if continuous else rng.choice([45, 90])
                act = action(2, 1 if continuous else 0, (0, 0, turn), leg, pause, lerp)
            else:
                s_ = rng.choice([1.4, 0.6, 1.25]) * size
                act = action(3, 0, (s_, s_, 1), leg, pause, lerp)
        if is_reflect:
            pool = TURNING_REFLECTS if kind == "rotate" else REFLECTS
            # Bars only where they stand still and flat: long shapes crowd the field.
            pool = [r for r in pool if r != "Reflect_Object_4" or kind is None]
            ident = rng.choice(pool)
        else:
            pool = TURNING_OBSTACLES if kind == "rotate" else OBSTACLES
            ident = rng.choice([o for o in pool if o != "Obstacle_1" or kind is None])
        angle = 0 if ident in ("Reflect_Object_4", "Obstacle_1") else rng.choice([0, 0, 15, 30, 45])
        if is_reflect:
            level_reflects.append({
                "ReflectObjectID": ident, "Position": vec(x, y), "Angles": vec(0, 0, angle),
                "Scale": vec(size, size, 1), "HexColor": colours[i], "ActionData": act})
        else:
            level_obstacles.append({
                "ObstacleID": ident, "Position": vec(x, y), "Angles": vec(0, 0, angle),
                "Scale": vec(1, 1, 1), "ActionData": act})
    return {
        "LevelNumber": n, "NumberOfMoves": moves,
        "PercentToCompleteLevel": threshold(reflects, left),
        "HintData": {"Position": vec(0, -3.5), "Angles": vec()},
        "ListReflectObjectData": level_reflects, "ListObstacleData": level_obstacles}


def candidates(per_slot, seed, slots=None):
    """{slot: [level, ...]} with per_slot candidates for each slot of `slots` (default all)."""
    out = {}
    for n in (slots or range(1, SLOTS + 1)):
        found = []
        k = 0
        while len(found) < per_slot and k < per_slot * 40:
            c = candidate(n, k, seed)
            k += 1
            if c is not None:
                found.append(c)
        out[n] = found
    return out


if __name__ == "__main__":
    import sys
    print(json.dumps(candidates(int(sys.argv[1]) if len(sys.argv) > 1 else 4, 1))[:400])
