#!/usr/bin/env python3
"""Writes content/worlds.json: the five worlds, their tracks in leaderboard order, nine game-type
entries per track (each game type at Normal, Hard, Challenging), the stars that open each world and
its AI level cap. Track lengths are read from content/tracks/<name>.json (start line to finish).
Run after make_tracks.py, from anywhere."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from tracklib import sample  # noqa: E402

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


def load(name):
    with open(os.path.join(ROOT, "content", "tracks", name + ".json")) as f:
        return json.load(f)


def race_km(t):
    return round((t["checkpoints"][-1] - t["grid"][0]["at"]) / 1000.0, 2)


def mini_map(t):
    """Where the track builder's map picture sits, in world metres: the road's square box with a
    20 m margin, centred (x, y = world x, z)."""
    pts = [dict(x=p["x"], z=p["z"], y=p.get("y", 0.0), bank=p.get("bank", 0.0)) for p in t["centerLine"]]
    samples, _ = sample(pts, t.get("sampleSpacing", 3), t["width"])
    edge = t["width"] / 2 + t.get("shoulder", 3)
    xs = [s[1][0] for s in samples]
    zs = [s[1][2] for s in samples]
    x0, x1 = min(xs) - edge - 20, max(xs) + edge + 20
    z0, z1 = min(zs) - edge - 20, max(zs) + edge + 20
    extent = max(x1 - x0, z1 - z0)
    return {"x": round((x0 + x1) / 2, 1), "y": round((z0 + z1) / 2, 1), "rotation": 0,
            "width": round(extent, 1), "height": round(extent, 1)}


def main():
    worlds = []
    for title, prefix, count, stars, cap, level in WORLDS:
        tracks = []
        for k in range(1, count + 1):
            name = "%s_%d" % (prefix, k)
            data = load(name)
            tracks.append({
                "trackName": "%s %d" % (title, k),
                "sceneNameToLoad": name,
                "miniMap": name + "_MiniMap",
                "miniMapCoordinates": mini_map(data),
                "trackBannerSprite": name + "_Banner",
                "lengthKm": race_km(data),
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
