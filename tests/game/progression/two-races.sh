#!/usr/bin/env bash
# Two headless races on RacePark_1 Normal with one data folder. After each, the stored profile
# holds the XP, level, coins, best score and stars the results rules give; the second race pays
# NEW STARS only for stars not held before; both races reach the local leaderboards.
set -u
bin="$1"
fail() { echo "FAIL: $*"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
race() { "$bin" --headless --data-dir "$dir" --race RacePark_1 --game-type TimeChallange --difficulty Normal \
           --autopilot --report json 2>/dev/null; }
first=$(race) || fail "first race exited with $?"
profile1=$("$bin" --headless --data-dir "$dir" --profile-json 2>/dev/null) || fail "profile-json exited with $?"
second=$(race) || fail "second race exited with $?"
profile2=$("$bin" --headless --data-dir "$dir" --profile-json 2>/dev/null) || fail "profile-json exited with $?"
boards=$("$bin" --headless --data-dir "$dir" --services-json 2>/dev/null) || fail "services-json exited with $?"

python3 - "$first" "$profile1" "$second" "$profile2" "$boards" <<'PY' || exit 1
import json, math, struct, sys
first, p1, second, p2, boards = (json.loads(a) for a in sys.argv[1:])

def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]

def earn(score, rate):  # the ceiling of a 32-bit float product
    return math.ceil(f32(f32(rate) * f32(score)))

def full(level):
    return 1000 if level == 1 else 1200 if level == 2 else 4500 + 3000 * (level - 3)

def after(level, xp, gained):
    while xp + gained >= full(level) and level < 20:
        gained -= full(level) - xp
        level, xp = level + 1, 0
    return level, min(xp + gained, full(level))

def check(what, cond):
    if not cond:
        print("FAIL:", what)
        sys.exit(1)

def record(profile):
    return json.loads(profile["WorldJson"])["wrlds"][0]["trcks"][0]["gmtyps"][0]

level, xp, coins = 1, 1, 0  # a new player
best = 0
held = 0
for n, (race, profile) in enumerate(((first, p1), (second, p2)), 1):
    check(f"race {n} finished: {race['result']}", race["result"] == "finished")
    stars = race["stars"]
    star_line = race["bonusLines"]["NEW STARS"]
    check(f"race {n}: NEW STARS {star_line} for {stars} stars with {held} held",
          star_line == [0, 1200, 2400, 3600][max(0, stars - held)])
    score = race["score"]
    check(f"race {n}: score is the sum of the lines", score == sum(v for v in race["bonusLines"].values() if v > 0))
    gained_xp, gained_coins = earn(score, 0.09), earn(score, 1.2)
    p = race["progress"]
    check(f"race {n}: earned {p['earnedXP']} / {p['earnedCoins']}",
          p["earnedXP"]["total"] == gained_xp and p["earnedCoins"]["total"] == gained_coins and p["saved"])
    level_after, xp_after = after(level, xp, gained_xp)
    check(f"race {n}: level {p['levelBefore']} -> {p['levelAfter']}",
          (p["levelBefore"], p["xpBefore"], p["levelAfter"], p["xpAfter"]) == (level, xp, level_after, xp_after))
    level, xp, coins = level_after, xp_after, coins + gained_coins
    best, held = max(best, score), max(held, stars)
    check(f"race {n}: profile XP {profile['XP']} level {profile['PilotLevel']} coins {profile['TotalCoin']}",
          (profile["XP"], profile["PilotLevel"], profile["TotalCoin"]) == (xp, level, coins))
    rec = record(profile)
    check(f"race {n}: record {rec}", rec == {"st": held, "sc": best})
    check(f"race {n}: report of the record", p["bestScore"] == best and p["starsSaved"] == held)

check("the second race pays fewer points", second["score"] < first["score"])
lb = boards["leaderboards"]
check(f"total-score board {lb['lb_total_score']}", [r["value"] for r in lb["lb_total_score"]] == [best])
times = [first["progress"]["bestTimePostedMs"], second["progress"]["bestTimePostedMs"]]
check(f"best-time board {lb['lb_racepark_1']} for {times}", [r["value"] for r in lb["lb_racepark_1"]] == [min(times)])
ach = boards["achievements"]
check("welcome unlocked, two races counted",
      ach["ach_wellcome"]["unlocked"] and ach["ach_race_complete_25"]["steps"] == 2)
print("ok", first["score"], second["score"], "level", level, "xp", xp, "coins", coins)
PY
