#!/usr/bin/env python3
"""Candidate layouts for the level pack, slot by slot.

Each of the 60 slots has its features (how many reflect objects, how many of them one shot must
fade, obstacles, which timed actions, moves); this draws several random layouts a slot that
have them. make_pack.py has the solver play every candidate and keeps, for each slot, the one
whose difficulty figure lies nearest the pack's curve. Deterministic for a seed.
"""
import json
import math
import random

REFLECTS = [f"Reflect_Object_{i}" for i in range(7)]
OBSTACLES = [f"Obstacle_{i}" for i in range(4)]
COLOURS = ["4FC3F7", "FFB74D", "81C784", "E57373", "BA68C8", "FFD54F", "4DD0E1", "F06292",
           "AED581", "9575CD", "FF8A65", "64B5F6"]
# Where objects may stand: inside the screen (5.625 x 10 units), clear of the top bar.
X_RANGE = (-2.1, 2.1)
Y_RANGE = (-2.6, 3.2)
SLOTS = 60


def vec(x=0.0, y=0.0, z=0.0):
    return {"x": round(x, 3), "y": round(y, 3), "z": round(z, 3)}


def action(kind=0, rotating=0, end=(0, 0, 0), time=1.0, delay=0.0, lerp=0):
    return {"ActionType": kind, "RotatingType": rotating, "EndValue": vec(*end),
            "ActionTime": time, "ActionDelay": delay, "LerpType": lerp}


def features(n):
    """What slot n asks for: reflect objects, how many to fade, obstacles, actions, moves."""
    if n <= 4:
        return dict(reflects=2, fade_all_but=1, obstacles=(0, 0), actions=0, kinds=[], moves=3,
                    scale=1.5)
    if n <= 10:
        return dict(reflects=(2, 3), fade_all_but=(1, 2), obstacles=(1, 2), actions=0, kinds=[],
                    moves=3, scale=1.2)
    if n <= 18:
        return dict(reflects=(3, 4), fade_all_but=(1, 2), obstacles=(1, 2), actions=(1, 2),
                    kinds=["move"], moves=3)
    if n <= 26:
        return dict(reflects=(3, 4), fade_all_but=(1, 2), obstacles=(1, 3), actions=(1, 3),
                    kinds=["rotate", "move"], moves=3)
    if n <= 34:
        return dict(reflects=(4, 5), fade_all_but=(1, 2), obstacles=(2, 3), actions=(2, 3),
                    kinds=["scale", "rotate", "move"], moves=3)
    if n <= 42:
        return dict(reflects=(4, 5), fade_all_but=1, obstacles=(2, 3), actions=(2, 4),
                    kinds=["move", "rotate", "scale"], moves=(2, 3))
    if n <= 50:
        return dict(reflects=(4, 6), fade_all_but=(0, 1), obstacles=(2, 4), actions=(3, 4),
                    kinds=["move", "rotate", "scale"], moves=2)
    return dict(reflects=(5, 6), fade_all_but=(0, 1), obstacles=(2, 4), actions=(3, 5),
                kinds=["move", "rotate", "scale"], moves=(1, 2))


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
    # The first levels' objects are drawn larger: easier to hit.
    size = f.get("scale", 1.0)
    # One leg length and one pause for every action of the level, so that their cycles share a
    # common multiple the solver can find.
    leg = rng.choice([1.0, 1.5, 2.0])
    pause = rng.choice([0.0, 0.5])
    # Spots the web tests shoot from stay free on the first two levels.
    keep_free = [(0.0, -3.0), (-1.6, -3.0)] if n <= 2 else []
    # Late levels cluster their objects, so that one shot can bounce among several.
    cluster = n > 10
    centre = (rng.uniform(-0.8, 0.8), rng.uniform(-0.5, 1.8))
    taken = []
    objects = []
    for i in range(reflects + obstacles):
        if cluster:
            for _ in range(200):
                x = centre[0] + rng.gauss(0, 1.2)
                y = centre[1] + rng.gauss(0, 1.4)
                if X_RANGE[0] <= x <= X_RANGE[1] and Y_RANGE[0] <= y <= Y_RANGE[1] and all(
                        math.hypot(x - a, y - b) >= 1.15 for a, b in taken):
                    break
            else:
                return None
        else:
            spot = place(rng, taken, 1.4, keep_free)
            if spot is None:
                return None
            x, y = spot
        taken.append((x, y))
        objects.append((x, y))
    # Which objects act, and how.
    acting = rng.sample(range(len(objects)), min(actions, len(objects)))
    kinds = f["kinds"]
    level_reflects = []
    level_obstacles = []
    for i, (x, y) in enumerate(objects):
        act = action()
        if i in acting:
            kind = kinds[acting.index(i) % len(kinds)] if len(kinds) else "move"
            # The slot picks the curve, whichever candidate wins it: over the 50 slots with
            # actions every one of the 16 curves comes round several times.
            lerp = (n + 5 * acting.index(i)) % 16
            if kind == "move":
                dx, dy = rng.choice([(1.2, 0), (-1.2, 0), (0, 1.0), (0, -1.0), (0.9, 0.9)])
                ex = min(max(x + dx, X_RANGE[0]), X_RANGE[1])
                ey = min(max(y + dy, Y_RANGE[0]), Y_RANGE[1])
                act = action(1, 0, (ex, ey, 0), leg, pause, lerp)
            elif kind == "rotate":
                continuous = rng.random() < 0.5
                turn = rng.choice([90, 180]) if continuous else rng.choice([45, 90, 135])
                act = action(2, 1 if continuous else 0, (0, 0, turn), leg, pause, lerp)
            else:
                s = rng.choice([1.5, 0.6, 1.3])
                act = action(3, 0, (s, s, 1), leg, pause, lerp)
        angle = rng.choice([0, 0, 15, 30, 45, 90])
        if i < reflects:
            level_reflects.append({
                "ReflectObjectID": rng.choice(REFLECTS), "Position": vec(x, y),
                "Angles": vec(0, 0, angle), "Scale": vec(size, size, 1),
                "HexColor": rng.choice(COLOURS), "ActionData": act})
        else:
            level_obstacles.append({
                "ObstacleID": rng.choice(OBSTACLES), "Position": vec(x, y),
                "Angles": vec(0, 0, angle), "Scale": vec(1, 1, 1), "ActionData": act})
    return {
        "LevelNumber": n, "NumberOfMoves": moves,
        "PercentToCompleteLevel": threshold(reflects, left),
        "HintData": {"Position": vec(0, -3.5), "Angles": vec()},
        "ListReflectObjectData": level_reflects, "ListObstacleData": level_obstacles}


def first_level():
    """Level 1: a big round one straight above the start, a big square to its left, half to fade."""
    return {
        "LevelNumber": 1, "NumberOfMoves": 3, "PercentToCompleteLevel": 50,
        "HintData": {"Position": vec(0, -3), "Angles": vec()},
        "ListReflectObjectData": [
            {"ReflectObjectID": "Reflect_Object_0", "Position": vec(0, 2), "Angles": vec(),
             "Scale": vec(2, 2, 1), "HexColor": "4FC3F7", "ActionData": action()},
            {"ReflectObjectID": "Reflect_Object_1", "Position": vec(-1.4, -0.2), "Angles": vec(),
             "Scale": vec(2, 2, 1), "HexColor": "FFB74D", "ActionData": action()}],
        "ListObstacleData": []}


def candidates(per_slot, seed):
    """{slot: [level, ...]} with per_slot candidates a slot (one for level 1)."""
    out = {1: [first_level()]}
    for n in range(2, SLOTS + 1):
        found = []
        k = 0
        while len(found) < per_slot and k < per_slot * 20:
            c = candidate(n, k, seed)
            k += 1
            if c is not None:
                found.append(c)
        out[n] = found
    return out


if __name__ == "__main__":
    import sys
    print(json.dumps(candidates(int(sys.argv[1]) if len(sys.argv) > 1 else 4, 1))[:400])
