#!/usr/bin/env python3
"""Writes the car templates content/cars/<name>.json and the garage catalogue
content/garage/cars.json from the table below, so the two stay in step. Garage order is the
order of CARS: a car's position is its index in the players' car records, so new cars go at the
end. Catalogues follow one pattern: prices are the base price list times the car's class, and an
item unlocks at the car's own level plus the base offset (item 0 is fitted and owned)."""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

# name, price, unlock level, free, class (price multiplier), car bonus (gold, xp), mass kg,
# shown top speed, torque, gears, shift delay, brake torque, ABS, tyre grip, steer, drive,
# body (length, width, height, cabin, clearance), colour, wheels (radius, width, track, base); shape
# is the body's class outline (game/content/CarBody.cpp: hatch, coupe, roadster, pickup, muscle, wedge)
CARS = [
    dict(name="Hatch", shape="hatch", price=0, level=1, free=1, cls=1, bonus=(0, 0), mass=1050, top=175, torque=300, gears=5,
         shift=0.3, brake=2300, abs=0.3, grip=1.25, steer=35, drive="front",
         body=(3.9, 1.72, 0.62, 0.55, 0.2), color=(0.9, 0.35, 0.05), wheels=(0.31, 0.2, 1.48, 2.45),
         nitro=(1.12, 1.7, 1.25), ranges=dict(shift=0.15, abs=0.7, spring=45, top=30, torque=80, nitro=(50, 90, 2, 5), tires=1.3)),
    dict(name="Coupe", shape="coupe", price=25000, level=4, free=0, cls=2, bonus=(5, 0), mass=1250, top=215, torque=420, gears=6,
         shift=0.22, brake=2800, abs=0.35, grip=1.35, steer=32, drive="all",
         body=(4.3, 1.8, 0.55, 0.5, 0.18), color=(0.1, 0.35, 0.9), wheels=(0.33, 0.23, 1.56, 2.6),
         nitro=(1.15, 1.8, 1.3), ranges=dict(shift=0.12, abs=0.8, spring=50, top=35, torque=100, nitro=(60, 110, 3, 6), tires=1.35)),
    dict(name="GT", shape="wedge", price=90000, level=10, free=0, cls=4, bonus=(0, 10), mass=1400, top=265, torque=560, gears=6,
         shift=0.15, brake=3200, abs=0.4, grip=1.45, steer=30, drive="all",
         body=(4.5, 1.9, 0.5, 0.45, 0.2), color=(0.95, 0.9, 0.1), wheels=(0.35, 0.26, 1.62, 2.7),
         nitro=(1.18, 1.9, 1.35), ranges=dict(shift=0.08, abs=0.9, spring=55, top=35, torque=140, nitro=(70, 130, 4, 8), tires=1.4)),
    # light and sticky, slow at the top end
    dict(name="Roadster", shape="roadster", price=12000, level=2, free=0, cls=1.5, bonus=(0, 3), mass=900, top=190, torque=290, gears=5,
         shift=0.25, brake=2200, abs=0.35, grip=1.45, steer=36, drive="all",
         body=(3.8, 1.7, 0.5, 0.4, 0.16), color=(0.85, 0.1, 0.15), wheels=(0.3, 0.2, 1.46, 2.3),
         nitro=(1.12, 1.7, 1.25), ranges=dict(shift=0.13, abs=0.75, spring=40, top=30, torque=70, nitro=(50, 90, 2, 5), tires=1.35)),
    # heavy, pulls hard (quicker off the line than the free Hatch), leans on its tyres
    dict(name="Pickup", shape="pickup", price=15000, level=3, free=0, cls=1.5, bonus=(5, 0), mass=1750, top=185, torque=610, gears=5,
         shift=0.26, brake=3400, abs=0.3, grip=1.2, steer=32, drive="rear",
         body=(4.8, 1.9, 0.8, 0.65, 0.3), color=(0.25, 0.45, 0.25), wheels=(0.37, 0.26, 1.62, 2.9),
         nitro=(1.1, 1.6, 1.2), ranges=dict(shift=0.18, abs=0.65, spring=70, top=25, torque=120, nitro=(50, 90, 2, 5), tires=1.25)),
    # grip first: quick out of corners, modest top speed
    dict(name="Rally", shape="hatch", price=40000, level=6, free=0, cls=2.5, bonus=(0, 5), mass=1150, top=210, torque=430, gears=6,
         shift=0.18, brake=2800, abs=0.4, grip=1.55, steer=34, drive="all",
         body=(4.1, 1.78, 0.6, 0.52, 0.24), color=(0.95, 0.95, 0.95), wheels=(0.32, 0.22, 1.54, 2.5),
         nitro=(1.14, 1.8, 1.3), ranges=dict(shift=0.1, abs=0.85, spring=48, top=30, torque=100, nitro=(60, 110, 3, 6), tires=1.4)),
    # straight-line power, heavy and loose in the bends
    dict(name="Muscle", shape="muscle", price=60000, level=8, free=0, cls=3, bonus=(8, 0), mass=1600, top=255, torque=640, gears=5,
         shift=0.25, brake=3000, abs=0.3, grip=1.2, steer=30, drive="all",
         body=(4.8, 1.92, 0.62, 0.48, 0.18), color=(0.1, 0.1, 0.12), wheels=(0.35, 0.27, 1.62, 2.85),
         nitro=(1.18, 1.9, 1.35), ranges=dict(shift=0.14, abs=0.7, spring=62, top=35, torque=140, nitro=(70, 130, 4, 7), tires=1.3)),
    dict(name="Sport", shape="wedge", price=120000, level=12, free=0, cls=5, bonus=(0, 8), mass=1380, top=270, torque=560, gears=6,
         shift=0.14, brake=3300, abs=0.45, grip=1.5, steer=31, drive="all",
         body=(4.4, 1.88, 0.5, 0.44, 0.16), color=(0.0, 0.6, 0.55), wheels=(0.34, 0.25, 1.6, 2.65),
         nitro=(1.18, 1.9, 1.35), ranges=dict(shift=0.08, abs=0.9, spring=55, top=30, torque=140, nitro=(70, 130, 4, 7), tires=1.4)),
    # fast and sharp: the quickest before the legend
    dict(name="Racer", shape="wedge", price=180000, level=15, free=0, cls=6, bonus=(10, 0), mass=1200, top=275, torque=580, gears=6,
         shift=0.12, brake=3200, abs=0.45, grip=1.55, steer=29, drive="all",
         body=(4.4, 1.9, 0.42, 0.38, 0.12), color=(0.95, 0.5, 0.0), wheels=(0.34, 0.27, 1.64, 2.7),
         nitro=(1.18, 2.0, 1.4), ranges=dict(shift=0.07, abs=0.95, spring=48, top=25, torque=150, nitro=(80, 140, 4, 8), tires=1.45)),
    # the legendary car: no faster at the top than the GT (the walls hold cars up to that speed), but
# the strongest engine, the most grip and four-wheel drive
    dict(name="Legend", shape="wedge", price=300000, level=18, free=0, cls=8, bonus=(0, 15), mass=1250, top=285, torque=720, gears=7,
         shift=0.1, brake=3600, abs=0.5, grip=1.6, steer=30, drive="all",
         body=(4.6, 1.95, 0.45, 0.4, 0.13), color=(0.55, 0.1, 0.75), wheels=(0.35, 0.28, 1.66, 2.75),
         nitro=(1.18, 2.0, 1.4), ranges=dict(shift=0.06, abs=1.0, spring=55, top=15, torque=160, nitro=(90, 150, 5, 8), tires=1.5)),
]

# base price lists, unlock offsets (from the car's level; item 0 always at level 1) and bonuses
BASE = {
    "Engine": ([0, 2000, 3500, 5000, 6500], [0, 0, 2, 4, 6], {}),
    "Transmision": ([0, 1800, 3100, 4400, 5700], [0, 0, 2, 4, 6], {}),
    "Brake": ([0, 1200, 2100, 3000, 3900], [0, 0, 2, 4, 6], {}),
    "Color": ([0, 500, 750, 1000, 1250, 1500], [0, 0, 1, 2, 3, 4], {4: (2, 0), 5: (0, 2)}),
    "Wheel": ([0, 800, 1200, 1600], [0, 0, 2, 4], {3: (3, 0)}),
    "Decal": ([0, 600, 900, 1200], [0, 0, 2, 4], {3: (0, 3)}),
    "Nitro": ([0, 1500, 2600, 3700, 4800], [0, 0, 2, 4, 6], {}),
    "FrontDecal": ([0, 400, 700], [0, 0, 3], {}),
    "Control": ([0, 1000, 1800, 2600, 3400], [0, 0, 2, 4, 6], {}),
}

PAINT = [(0.0, 0.0, 0.0), (0.95, 0.95, 0.95), (0.8, 0.05, 0.05), (0.05, 0.3, 0.85), (0.95, 0.75, 0.05),
         (0.2, 0.7, 0.2)]


def r2(v):
    return round(v + 0.0, 3)


def template(i, c):
    L, W, H, cab, clr = c["body"]
    rad, ww, track, base = c["wheels"]
    rg = c["ranges"]
    spring = rg["spring"]
    return {
        "name": c["name"],
        "index": i,
        "mass": c["mass"],
        "body": {"length": L, "width": W, "height": H, "cabinHeight": cab, "clearance": clr,
                 "color": [*c["color"], 1], "shape": c["shape"]},
        "wheels": {"radius": rad, "width": ww, "track": track, "wheelBase": base,
                   "suspensionDistance": 0.25 if clr >= 0.28 else (0.18 if clr < 0.2 else 0.2),
                   "spring": spring, "damper": r2(spring / 10)},
        "controller": {"topSpeedShown": c["top"], "engineTorque": c["torque"], "gears": c["gears"],
                       "gearShiftDelay": c["shift"], "brakeTorque": c["brake"], "ABSThreshold": c["abs"],
                       "tyreGrip": c["grip"], "maxSteerAngle": c["steer"], "drive": c["drive"]},
        "nitro": {"topSpeedMultiplier": c["nitro"][0], "higherMultiplier": c["nitro"][1],
                  "lowerMultiplier": c["nitro"][2]},
        "performance": {
            "engine": {"minValue": c["top"], "maxValue": c["top"] + rg["top"]},
            "transmission": {"minValue": c["torque"], "maxValue": c["torque"] + rg["torque"],
                             "minGearShiftDelay": c["shift"], "maxGearShiftDelay": rg["shift"]},
            "brake": {"minValue": c["abs"], "maxValue": rg["abs"]},
            "nitro": {"minCapacitiyValue": rg["nitro"][0], "maxCapacitiyValue": rg["nitro"][1],
                      "minRefillValue": rg["nitro"][2], "maxRefillValue": rg["nitro"][3]},
            "tires": {"minValue": 1.0, "maxValue": rg["tires"]},
        },
    }


def garage_entry(c):
    cats = {}
    for kind, (prices, offsets, bonuses) in BASE.items():
        items = []
        for k, (p, off) in enumerate(zip(prices, offsets)):
            item = {"price": int(round(p * c["cls"] / 50.0) * 50), "unlocked": 1 if k == 0 else 0,
                    "unlockAtLevel": 1 if k == 0 else min(20, c["level"] + off)}
            if k in bonuses:
                item["bonus"] = {"gold": bonuses[k][0], "xp": bonuses[k][1]}
            if kind == "Color":
                item["carColor"] = [*(c["color"] if k == 0 else PAINT[k]), 1]
            items.append(item)
        cats[kind] = items
    return {"name": c["name"], "isCarFree": c["free"], "coinsToUnlock": c["price"], "unlockAtLevel": c["level"],
            "bonus": {"gold": c["bonus"][0], "xp": c["bonus"][1]}, "catalogues": cats}


def main():
    for i, c in enumerate(CARS):
        with open(os.path.join(ROOT, "content", "cars", c["name"] + ".json"), "w") as f:
            json.dump(template(i, c), f, indent=1)
            f.write("\n")
    with open(os.path.join(ROOT, "content", "garage", "cars.json"), "w") as f:
        json.dump({"cars": [garage_entry(c) for c in CARS]}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
