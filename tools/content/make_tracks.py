#!/usr/bin/env python3
"""Generates content/tracks/<name>.json for the tracks laid out here (RacePark_1 and RacePark_2
are hand-made and left alone). Each layout is a closed loop of straights and arcs; the script
places checkpoints, gates, speed traps, the grid and props by distance, then checks the result:
race length 1.5-4 km, radii, grades, clearance where the road passes itself (only a bridge may),
and that every trigger sits clear of jumps and crossings. Run from the repository root:

    python3 tools/content/make_tracks.py            # write the files
    python3 tools/content/make_tracks.py --check    # only check, print the summary
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from tracklib import Polygon, sample, jump_height, radii  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

# world looks: road and ground colours
LOOKS = {
    "RacePark": dict(road=[0.22, 0.22, 0.24, 1], ground=[0.30, 0.55, 0.25, 1]),
    "LakeShore": dict(road=[0.25, 0.25, 0.27, 1], ground=[0.36, 0.58, 0.34, 1]),
    "Desert": dict(road=[0.30, 0.28, 0.26, 1], ground=[0.80, 0.68, 0.45, 1]),
    "Airport": dict(road=[0.32, 0.32, 0.33, 1], ground=[0.45, 0.52, 0.40, 1]),
    "Canal": dict(road=[0.24, 0.23, 0.25, 1], ground=[0.42, 0.44, 0.42, 1]),
}


def layouts():
    """name -> (description, Polygon, width, jumps as (edge, fraction of its straight, height),
    bridge planned). A corner is (x, z, radius, height); radius 0 carries only a height."""
    P = Polygon
    return {
        "RacePark_3": ("Park infield: two hairpins, a rise to the back straight and a long sweeper home.",
                       P("RacePark_3", [(0, -200, 60), (0, 420, 40), (120, 420, 40), (120, 150, 35),
                                        (230, 150, 35), (230, 480, 80, 6), (520, 480, 120, 8), (600, 100, 60, 2),
                                        (450, -150, 150), (200, -320, 90)]), 13, [], False),
        "LakeShore_1": ("Along the shore: long fast bends, a climb over the headland and back down to the water.",
                        P("LakeShore_1", [(0, -300, 200), (0, 450, 250, 4), (300, 750, 180, 6), (650, 650, 140, 4),
                                          (750, 300, 100, 10), (580, 20, 90, 8), (760, -280, 70, 3),
                                          (400, -480, 220)]), 14, [], False),
        "LakeShore_2": ("Figure of eight: the lake road crosses itself on a bridge, over the lower loop.",
                        P("LakeShore_2", [(300, -300, 100), (-300, -300, 45), (300, 300, 120), (-300, 300, 50, 9),
                                          (-150, 150, 0, 9), (100, -100, 0, 9)]), 13, [], True),
        "LakeShore_3": ("Inlet run: the jump over the inlet on the opening straight, a chicane and a climb along the point.",
                        P("LakeShore_3", [(0, -300, 80), (0, 500, 90), (200, 550, 80), (350, 500, 80),
                                          (520, 560, 90, 5), (580, 150, 80, 4),
                                          (450, -100, 110), (300, -300, 70)]), 13, [(1, 0.3, 1.3)], False),
        "Desert_1": ("Open desert: the longest straights of the game joined by fast open corners.",
                     P("Desert_1", [(0, -300, 150), (0, 550, 130), (500, 600, 300), (900, 700, 110),
                                    (950, 150, 140, 5), (850, -250, 200), (450, -420, 200)]), 14,
                     [(3, 0.3, 1.3)], False),
        "Desert_2": ("Canyon: climbs between the dunes, a plateau of tight bends and a run down the gorge.",
                     P("Desert_2", [(0, -150, 60), (0, 300, 70, 5), (-200, 400, 50, 10), (-200, 650, 90, 14),
                                    (150, 700, 80, 12), (250, 450, 60, 8), (450, 500, 60, 6), (550, 150, 120, 3),
                                    (300, -50, 50), (350, -300, 80), (100, -350, 100)]), 12, [], False),
        "Desert_3": ("Oasis loop: a dune bridge over the road below and a jump past the oasis.",
                     P("Desert_3", [(0, 450, 80), (600, 450, 100, 4), (600, -150, 80, 9), (150, -150, 0, 9),
                                    (-150, -150, 0, 9), (-300, -150, 60, 4), (-300, -450, 70), (0, -450, 60)]), 13,
                     [(7, 0.3, 1.3)], True),
        "Airport_1": ("Runway circuit: down the runway flat out, then square taxiway corners round the aprons.",
                      P("Airport_1", [(0, -500, 60), (0, 600, 60), (250, 600, 60), (250, 300, 60, 3), (500, 300, 75, 4),
                                      (500, -200, 60, 1), (300, -200, 90), (300, -500, 60)]), 14, [], False),
        "Airport_2": ("Terminal loop: up the departures ramp, along the flyover and a jump off the cargo road.",
                      P("Airport_2", [(0, -350, 90), (0, 350, 90), (350, 350, 75, 6), (350, 650, 120, 10),
                                      (700, 650, 75, 10), (700, 100, 90, 4), (450, 100, 60), (450, -350, 140)]), 14,
                      [(6, 0.3, 1.3)], False),
        "Canal_1": ("Canal streets: narrow lanes, right-angle corners and a hump over the lock.",
                    P("Canal_1", [(0, -300, 40), (0, 300, 35), (200, 300, 35), (200, 500, 45), (350, 500, 0, 4),
                                  (500, 500, 60), (500, 150, 30), (350, 150, 30), (350, -100, 80), (600, -100, 35),
                                  (600, -400, 60), (0, -400, 0)]), 12, [], False),
        "Canal_2": ("Canal side: over the high bridge above the towpath, the jump at the old wharf.",
                    P("Canal_2", [(0, -300, 70), (0, 300, 60), (300, 300, 60, 5), (300, 0, 60, 8), (-100, 0, 0, 8),
                                  (-200, 0, 80, 4), (-200, 450, 90), (400, 450, 70), (400, -300, 100)]), 13,
                    [(7, 0.3, 1.3)], True),
    }


def layout_corners(name):
    return layouts()[name][1].corners


def horiz(a, b):
    return math.hypot(a[0] - b[0], a[2] - b[2])


def build(name, desc, layout, width, jumpSpecs, bridge):
    pts, marks, total = layout.control_points()
    shoulder = 3.0
    jumps = []
    for edge, frac, height in jumpSpecs:
        runs = [m for m in marks if m[2] == ("straight", edge)]
        s0, s1, _ = max(runs, key=lambda m: m[1] - m[0])
        jumps.append(dict(at=s0 + (s1 - s0) * frac, rampLength=45, height=height, landingLength=90))
    samples, length = sample(pts, 3.0, width)
    return finish(name, desc, pts, marks, samples, length, width, shoulder, jumps, bridge)


def spline_distances(pts):
    """Spline distance of each control point, as the game walks it."""
    n = len(pts)
    P = [(p["x"], p.get("y", 0.0), p["z"]) for p in pts]
    from tracklib import catmull
    s = 0.0
    out = []
    prev = None
    for i in range(n):
        c0, c1, c2, c3 = P[(i - 1) % n], P[i], P[(i + 1) % n], P[(i + 2) % n]
        for k in range(40):
            p = catmull(c0, c1, c2, c3, k / 40)
            if prev is not None:
                s += math.dist(p, prev)
            if k == 0:
                out.append(s)
            prev = p
    return out


def finish_gate(finish_at, nearest_free):
    """The last gate stands just before the finish line: the allowances then time the whole race,
    and what is left on the clock at the last gate is what the finish counts."""
    return round(nearest_free(finish_at - 20, finish_at - 40, finish_at - 12))


def road_prop_groups(grid_front, race, finish_at, nearest_free):
    """Two groups on the road itself, where the cars drive: a row of three crates across the lane
    early on (they break under the player's car) and a pair of barrels half way (any car sets them
    off). The props beside the road stay as they are."""
    crates = nearest_free(grid_front + 150, 150, finish_at - 30)
    barrels = nearest_free(grid_front + race * 0.5, 150, finish_at - 30)
    return ([dict(type="crate", at=round(crates), offset=o) for o in (-3, 0, 3)] +
            [dict(type="barrel", at=round(barrels), offset=o) for o in (-1, 1)])


def finish(name, desc, pts, marks, samples, length, width, shoulder, jumps, bridge):
    # turtle distance -> spline distance, through the control points
    turtle = [p["d"] for p in pts]
    spl = spline_distances(pts)

    def to_spline(t):
        for i in range(1, len(turtle)):
            if turtle[i] >= t:
                f = (t - turtle[i - 1]) / max(1e-6, turtle[i] - turtle[i - 1])
                return spl[i - 1] + (spl[i] - spl[i - 1]) * f
        return spl[-1] + (t - turtle[-1])

    for j in jumps:
        j["at"] = round(to_spline(j["at"]))
    N = len(samples)
    step = length / N

    def sample_at(d):
        return samples[int(round((d % length) / step)) % N]

    # heights: the spline's plus jumps, as the game builds it
    def y_at(d):
        return sample_at(d)[1][1] + jump_height(jumps, d % length)

    # where the road passes over itself: both places are kept clear of triggers
    clear = 2 * (width / 2 + shoulder) + 6
    crossings = []
    worst = None
    for i in range(0, N, 2):
        for k in range(i + 2, N, 2):
            sep = min(k - i, N - (k - i)) * step
            if sep < 80:
                continue
            a, b = samples[i][1], samples[k][1]
            if horiz(a, b) < clear:
                dy = abs(y_at(samples[i][0]) - y_at(samples[k][0]))
                if worst is None or dy < worst:
                    worst = dy
                crossings.append((samples[i][0], samples[k][0], dy))
    problems = []
    if crossings:
        if not bridge:
            problems.append("road passes within %.0f m of itself (no bridge planned)" % clear)
        elif worst < 7.0:
            problems.append("bridge clearance only %.1f m" % worst)
    if bridge and not crossings:
        problems.append("a bridge was planned but the road never crosses itself")

    def blocked(d, margin=30):
        for j in jumps:
            if j["at"] - j["rampLength"] - margin <= d <= j["at"] + j["landingLength"] + margin:
                return True
        for a, b, _ in crossings:
            if abs(a - d) < margin or abs(b - d) < margin:
                return True
        return False

    def nearest_free(d, lo, hi):
        for off in range(0, 200, 5):
            for c in (d + off, d - off):
                if lo <= c <= hi and not blocked(c):
                    return c
        raise AssertionError(name + ": no free place near %.0f" % d)

    grid_front = 45
    finish_at = length - 70
    race = finish_at - grid_front
    # checkpoints about every 240 m, the last is the finish
    n_cp = max(6, int(round(race / 240)))
    cps = []
    for i in range(1, n_cp):
        d = grid_front + race * i / n_cp
        cps.append(round(nearest_free(d, (cps[-1] + 60) if cps else 100, finish_at - 80)))
    cps.insert(0, min(120, cps[0] - 60))
    if blocked(finish_at):
        problems.append("finish line on a jump or a crossing")
    cps.append(round(finish_at))
    # gates about every 330 m from 250 m on
    gates = []
    d = 250
    while d < finish_at - 120:
        g = nearest_free(d, (gates[-1] + 150) if gates else 200, finish_at - 100)
        gates.append(round(g))
        d = g + 330
    gates.append(finish_gate(finish_at, nearest_free))
    # speed traps: near the end of the longest straights (turtle distances)
    straights = sorted([(m[1] - m[0], m) for m in marks if m[2][0] == "straight"], key=lambda x: -x[0])
    traps = []
    for L, (s0, s1, p) in straights:
        if len(traps) == 3 or L < 150:
            break
        t = to_spline(s0 + 0.8 * L)
        if not (200 < t < finish_at - 50) or blocked(t, 20):
            continue
        if any(abs(t - o) < 300 for o in traps):
            continue
        traps.append(round(t))
    traps.sort()
    if len(traps) < 2:
        problems.append("fewer than two speed traps")
    # (the road's colliders meet every 12 samples, 36 m: no slot sits on a seam)
    grid = [dict(at=45, offset=0), dict(at=33, offset=-3.5), dict(at=33, offset=3.5),
            dict(at=22, offset=-3.5), dict(at=22, offset=3.5)]
    props = [dict(type="cone", at=110, offset=-(width / 2 + 1.5)), dict(type="cone", at=110, offset=width / 2 + 1.5)]
    kinds = ["barrel", "crate", "barrel", "crate", "cone", "barrel"]
    for i, f in enumerate([0.15, 0.3, 0.45, 0.6, 0.75, 0.9]):
        at = nearest_free(grid_front + race * f + 17, 150, finish_at - 30)
        side = 1 if i % 2 == 0 else -1
        props.append(dict(type=kinds[i], at=round(at), offset=side * (width / 2 + 2)))
    props += road_prop_groups(grid_front, race, finish_at, nearest_free)

    rr = radii(samples)
    tight = min(rr)
    if tight < 25:
        problems.append("tightest radius %.0f m" % tight)
    grades = []
    for i in range(N):
        a, b = samples[i], samples[(i + 4) % N]
        grades.append(abs(b[1][1] - a[1][1]) / (4 * step))
    if max(grades) > 0.1:
        problems.append("grade %.0f%%" % (100 * max(grades)))
    if not (1500 <= race <= 4000):
        problems.append("race length %.0f m" % race)
    arcs = sorted({c["r"] for c in layout_corners(name) if c["r"] > 0})
    track = {
        "name": name,
        "description": desc,
        "width": width,
        "shoulder": shoulder,
        "wallHeight": 1.2,
        "sampleSpacing": 3,
        "roadColor": LOOKS[name.split("_")[0]]["road"],
        "groundColor": LOOKS[name.split("_")[0]]["ground"],
        "centerLine": [
            dict(x=round(p["x"], 1), z=round(p["z"], 1), **({"y": round(p["y"], 2)} if abs(p["y"]) > 0.005 else {}),
                 **({"bank": round(p["bank"], 1)} if p["bank"] else {}))
            for p in pts],
        "jumps": jumps,
        "checkpoints": cps,
        "gates": gates,
        "speedTraps": traps,
        "grid": grid,
        "props": props,
    }
    summary = dict(name=name, km=round(race / 1000, 2), loop=round(length), radii=arcs, tightest=round(tight),
                   maxGrade=round(100 * max(grades), 1), climb=round(max(s[1][1] for s in samples), 1),
                   jumps=len(jumps), bridge=round(worst, 1) if crossings else None,
                   checkpoints=len(cps), gates=len(gates), traps=len(traps), problems=problems)
    return track, summary


def main():
    check = "--check" in sys.argv
    bad = False
    for name, (desc, layout, width, jumps, bridge) in layouts().items():
        track, summary = build(name, desc, layout, width, jumps, bridge)
        print(json.dumps(summary))
        if summary["problems"]:
            bad = True
            continue
        if not check:
            with open(os.path.join(ROOT, "content", "tracks", name + ".json"), "w") as f:
                json.dump(track, f, indent=1)
                f.write("\n")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
