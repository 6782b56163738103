#!/usr/bin/env python3
"""Writes content/worlds.json: the five worlds, their tracks in leaderboard order, nine game-type
entries per track (each game type at Normal, Hard, Challenging), the stars that open each world and
its AI level cap. Track lengths are read from content/tracks/<name>.json (start line to finish).
Run after make_tracks.py, from anywhere."""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

# world name, leaderboard prefix, tracks, stars to open, AI level cap, pilot level shown
WORLDS = [
# (a capped world keeps its AI at the cap however far the pilot has climbed, so the early worlds
# stay the easy ones)
    ("Race Park", "RacePark", 3, 0, 8, 1),
    ("Lake Shore", "LakeShore", 3, 12, 12, 3),
    ("Desert", "Desert", 3, 40, 15, 6),
    ("Airport", "Airport", 2, 75, 18, 9),
    ("Canal", "Canal", 2, 110, 20, 12),
]


def race_km(name):
    with open(os.path.join(ROOT, "content", "tracks", name + ".json")) as f:
        t = json.load(f)
    return round((t["checkpoints"][-1] - t["grid"][0]["at"]) / 1000.0, 2)


def main():
    worlds = []
    for title, prefix, count, stars, cap, level in WORLDS:
        tracks = []
        for k in range(1, count + 1):
            name = "%s_%d" % (prefix, k)
            tracks.append({
                "trackName": "%s %d" % (title, k),
                "sceneNameToLoad": name,
                "miniMap": name + "_MiniMap",
                "trackBannerSprite": name + "_Banner",
                "lengthKm": race_km(name),
                "leaderboardName": name,
                "gameTypes": [{"gameType": g, "difficulty": d}
                              for g in ("TimeChallange", "SpeedTrap", "AIRace")
                              for d in ("Normal", "Hard", "Challenging")],
            })
        worlds.append({
            "worldName": title,
            "starsToUnlock": stars,
            "aiLevelCap": cap,
            "background": prefix + "Background",
            "unlockAtLevel": level,
            "tracks": tracks,
        })
    with open(os.path.join(ROOT, "content", "worlds.json"), "w") as f:
        json.dump({"worlds": worlds}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
