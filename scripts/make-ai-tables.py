#!/usr/bin/env python3
"""Writes content/ai/<track>.json for every track of content/worlds.json.

The AI level tables are design data; this keeps them as a few straight lines per game type and
difficulty list (value at level 1, value at level 20), which is what the difficulty batch
(`gaterush --batch N`) is tuned against. Edit PROFILES (or add a track to TRACK_OVERRIDES) and rerun:

    python3 scripts/make-ai-tables.py            # all tracks
    python3 scripts/make-ai-tables.py RacePark_1 # one track
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = 20

# cars on grid slots 0-3 (slot multipliers 0.7/0.9/1.0/1.2 at pilot level 1, 0.7/0.8/0.9/1.1 from 10)
AI_CARS = ["Hatch", "Hatch", "Coupe", "GT"]

# per game type, per list: the displayed top speed (km/h), engine torque, brake torque and wheel
# friction multiplier, as (level 1, level 20) or as {level: value} points joined by straight lines.
# The Hard list also serves Challenging, which races AI levels 10-20 (the pilot level plus 4):
# its climb from level 10 to 14 is what sets Challenging apart from Hard.
PROFILES = {
    "AIRace": {
        "aiCarPerformances_NORMAL": {"Engine": (150, 185), "Transmision": (250, 300), "Brake": (2400, 2600), "Control": (0.95, 1.0)},
        "aiCarPerformances_HARD": {"Engine": {1: 215, 10: 240, 14: 272, 20: 280}, "Transmision": {1: 350, 10: 395, 14: 450, 20: 470},
                                   "Brake": (2600, 2900), "Control": {1: 1.0, 10: 1.02, 14: 1.1, 20: 1.12}},
    },
    "SpeedTrap": {
        "aiCarPerformances_NORMAL": {"Engine": (150, 185), "Transmision": (250, 300), "Brake": (2400, 2600), "Control": (0.95, 1.0)},
        "aiCarPerformances_HARD": {"Engine": {1: 200, 10: 222, 14: 236, 20: 242}, "Transmision": {1: 330, 10: 360, 14: 400, 20: 420},
                                   "Brake": (2600, 2900), "Control": {1: 1.0, 10: 1.02, 14: 1.1, 20: 1.12}},
    },
    "TimeChallange": {
        "aiCarPerformances_NORMAL": {"Engine": (170, 210), "Transmision": (280, 340), "Brake": (2400, 2600), "Control": (1.0, 1.05)},
        "aiCarPerformances_HARD": {"Engine": (190, 235), "Transmision": (310, 380), "Brake": (2600, 2900), "Control": (1.0, 1.1)},
    },
}
TYPES = ["Engine", "Transmision", "Brake", "Control"]

# tracks that need their own numbers: {"Track_1": {"AIRace": {"aiCarPerformances_HARD": {...}}}}
TRACK_OVERRIDES = {
    # long straights into both traps and fast sweepers: the AI needs more to keep up
    "RacePark_2": {
        "SpeedTrap": {"aiCarPerformances_HARD": {"Engine": {1: 215, 10: 245, 14: 275, 20: 285},
                                                 "Transmision": {1: 350, 10: 400, 14: 460, 20: 480}}},
        "AIRace": {"aiCarPerformances_HARD": {"Engine": {1: 225, 10: 255, 14: 290, 20: 300},
                                              "Transmision": {1: 365, 10: 420, 14: 480, 20: 500}}},
    },
}


def value_at(points, level):
    if isinstance(points, tuple):
        points = {1: points[0], LEVELS: points[1]}
    keys = sorted(points)
    if level <= keys[0]:
        return points[keys[0]]
    for a, b in zip(keys, keys[1:]):
        if level <= b:
            return points[a] + (points[b] - points[a]) * (level - a) / (b - a)
    return points[keys[-1]]


def level_table(profile):
    levels = []
    for level in range(1, LEVELS + 1):
        perf = []
        for kind in TYPES:
            v = value_at(profile[kind], level)
            perf.append({"performanceType": kind, "value": round(v, 3) if kind == "Control" else round(v, 1)})
        levels.append({"level": level, "AICarPerformances": perf})
    return levels


def tracks():
    with open(os.path.join(ROOT, "content", "worlds.json")) as f:
        worlds = json.load(f)["worlds"]
    for w in worlds:
        for t in w["tracks"]:
            yield t["sceneNameToLoad"], sorted({g["gameType"] for g in t["gameTypes"]})


def main(only):
    os.makedirs(os.path.join(ROOT, "content", "ai"), exist_ok=True)
    for name, game_types in tracks():
        if only and name not in only:
            continue
        out = {"name": name, "aiCars": AI_CARS, "gameTypes": {}}
        for g in ["TimeChallange", "SpeedTrap", "AIRace"]:
            if g not in game_types:
                continue
            lists = {}
            for key, profile in PROFILES[g].items():
                profile = dict(profile)
                profile.update(TRACK_OVERRIDES.get(name, {}).get(g, {}).get(key, {}))
                lists[key] = level_table(profile)
            out["gameTypes"][g] = lists
        path = os.path.join(ROOT, "content", "ai", name + ".json")
        with open(path, "w") as f:
            json.dump(out, f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main(set(sys.argv[1:]))
