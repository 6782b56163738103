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
        "aiCarPerformances_HARD": {"Engine": {1: 200, 10: 222, 14: 255, 20: 262}, "Transmision": {1: 330, 10: 360, 14: 420, 20: 440},
                                   "Brake": (2600, 2900), "Control": {1: 1.0, 10: 1.02, 14: 1.1, 20: 1.12}},
    },
    "TimeChallange": {
        "aiCarPerformances_NORMAL": {"Engine": (120, 165), "Transmision": (200, 280), "Brake": (2400, 2600), "Control": (0.88, 0.97)},
        "aiCarPerformances_HARD": {"Engine": {1: 135, 10: 165, 20: 200}, "Transmision": {1: 222, 10: 280, 20: 340},
                                   "Brake": (2600, 2900), "Control": {1: 0.9, 10: 0.97, 20: 1.05}},
    },
}
TYPES = ["Engine", "Transmision", "Brake", "Control"]

# a little below the shared Hard lists from level 10 up
WEAKER_TRAPS = {"Engine": {1: 200, 10: 220, 14: 246, 20: 252}, "Transmision": {1: 330, 10: 356, 14: 405, 20: 422}}
# the top levels without the grip step at 14
GENTLE_RACE = {"Engine": {1: 215, 10: 232, 14: 248, 20: 256}, "Transmision": {1: 350, 10: 382, 14: 412, 20: 432},
               "Control": {1: 1.0, 10: 1.02, 14: 1.06, 20: 1.08}}
WEAKER_RACE = {"Engine": {1: 215, 10: 236, 14: 262, 20: 270}, "Transmision": {1: 350, 10: 388, 14: 435, 20: 455}}

# tracks that need their own numbers: {"Track_1": {"AIRace": {"aiCarPerformances_HARD": {...}}}}
TRACK_OVERRIDES = {
    # The first world caps the AI at level 8: from pilot level 8 up, Hard and Challenging race the
    # same level-8 field, so that level carries both bands. Long straights into the traps.
    "RacePark_1": {
        "SpeedTrap": {"aiCarPerformances_HARD": {"Engine": {1: 215, 10: 245, 14: 275, 20: 285},
                                                 "Transmision": {1: 350, 10: 400, 14: 460, 20: 480}}},
        "AIRace": {"aiCarPerformances_HARD": {"Engine": {1: 225, 8: 263, 10: 268, 14: 292, 20: 302},
                                              "Transmision": {1: 365, 8: 432, 10: 440, 14: 485, 20: 505}}},
    },
    # long straights into both traps and fast sweepers: the AI needs more to keep up
    "RacePark_2": {
        "SpeedTrap": {"aiCarPerformances_HARD": {"Engine": {1: 215, 10: 245, 14: 275, 20: 285},
                                                 "Transmision": {1: 350, 10: 400, 14: 460, 20: 480}}},
        "AIRace": {"aiCarPerformances_HARD": {"Engine": {1: 225, 8: 272, 10: 277, 14: 298, 20: 308},
                                              "Transmision": {1: 365, 8: 448, 10: 456, 14: 495, 20: 515},
                                              "Control": {1: 1.0, 8: 1.07, 10: 1.08, 14: 1.12, 20: 1.14}}},
    },
    # a hairpin track in the capped first world: the level-5 to level-8 fields carry Challenging
    "RacePark_3": {
        "SpeedTrap": {"aiCarPerformances_HARD": {"Engine": {1: 200, 5: 212, 8: 224, 10: 228, 14: 258, 20: 265},
                                                 "Transmision": {1: 330, 5: 345, 8: 366, 10: 372, 14: 425, 20: 445}}},
        "AIRace": {"aiCarPerformances_HARD": {"Engine": {1: 215, 8: 250, 10: 254, 14: 280, 20: 288},
                                              "Transmision": {1: 350, 8: 412, 10: 418, 14: 462, 20: 480}}},
    },
    # The rest: a little more or less than the shared lists where the batch put a track at the
    # edge of (or outside) a band, mostly from level 10 up, where the starting car meets them.
    "LakeShore_1": {"SpeedTrap": {"aiCarPerformances_HARD": WEAKER_TRAPS}},
    "LakeShore_2": {
        "SpeedTrap": {"aiCarPerformances_HARD": {"Engine": {1: 200, 10: 226, 14: 259, 20: 266},
                                                 "Transmision": {1: 330, 10: 366, 14: 426, 20: 446}}},
        "AIRace": {"aiCarPerformances_HARD": {"Engine": {1: 225, 10: 256, 14: 278, 20: 286},
                                              "Transmision": {1: 365, 10: 420, 14: 458, 20: 478}}},
    },
    "LakeShore_3": {
        "SpeedTrap": {"aiCarPerformances_HARD": {"Engine": {1: 200, 10: 222, 14: 240, 20: 248},
                                                 "Transmision": {1: 330, 10: 358, 14: 395, 20: 415}}},
    },
    "Desert_1": {"AIRace": {"aiCarPerformances_HARD": GENTLE_RACE}},
    "Desert_2": {
        "SpeedTrap": {"aiCarPerformances_HARD": WEAKER_TRAPS},
        "AIRace": {"aiCarPerformances_HARD": GENTLE_RACE},
    },
    # the traps come out of slow corners: the level-1 field was too slow, the top ones out of reach
    "Desert_3": {
        "SpeedTrap": {"aiCarPerformances_HARD": {"Engine": {1: 210, 10: 218, 14: 238, 20: 246},
                                                 "Transmision": {1: 345, 10: 352, 14: 395, 20: 415}}},
        "AIRace": {"aiCarPerformances_HARD": WEAKER_RACE},
    },
    "Airport_2": {
        "SpeedTrap": {"aiCarPerformances_HARD": {"Engine": {1: 200, 10: 218, 14: 238, 20: 244},
                                                 "Transmision": {1: 330, 10: 352, 14: 392, 20: 410}}},
    },
    "Canal_1": {
        "SpeedTrap": {"aiCarPerformances_HARD": WEAKER_TRAPS},
        "AIRace": {"aiCarPerformances_HARD": {"Engine": {1: 215, 10: 236, 14: 254, 20: 252},
                                              "Transmision": {1: 350, 10: 388, 14: 424, 20: 425},
                                              "Control": {1: 1.0, 10: 1.02, 14: 1.07, 20: 1.06}}},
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
