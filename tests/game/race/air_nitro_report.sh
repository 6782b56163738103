#!/usr/bin/env bash
# RacePark_2's jump: the autopilot flies, the AIR TIME line is the credited seconds times 480
# rounded up, and each credited flight's counted time is its airborne physics time less one step.
# Holding the boost the whole way: the tank empties once, refills after the pause, and the lap is
# not faster than the autopilot's own.
set -u
bin="$1"
fail() { echo "FAIL: $*"; exit 1; }
# a fresh data folder per race: a first-level player every time, and no other run holding it
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() { "$bin" --headless --data-dir "$(mktemp -d -p "$data")" --race "$1" --game-type TimeChallange --difficulty Normal --autopilot --fixed-dt 0.02 \
        --report json "${@:2}" 2>/dev/null | tail -1; }

air=$(run RacePark_2) || fail "race exited with $?"
printf '%s' "$air" | python3 -c '
import json, math, sys
j = json.loads(sys.stdin.read())
jumps = [a for a in j["airJumps"] if a["credited"]]
assert jumps, "no credited flight: %s" % j["airJumps"]
for a in jumps:
    assert abs(a["counted"] - (a["airborne"] - 0.02)) < 0.005, a
line = j["bonusLines"]["AIR TIME"]
assert line > 0 and line == math.ceil(j["airTime"] * 480 - 1e-3), (line, j["airTime"])
assert abs(j["airTime"] - sum(a["counted"] for a in jumps)) < 0.01, j["airTime"]
' || fail "air time: $air"

# roomy gates: the comparison is of lap times, not of who beats the clock
plain=$(run RacePark_1 --gate-time-scale 2) || fail "race exited with $?"
held=$(run RacePark_1 --gate-time-scale 2 --hold-boost) || fail "held race exited with $?"
printf '%s\n%s' "$plain" "$held" | python3 -c '
import json, sys
plain, held = (json.loads(l) for l in sys.stdin.read().splitlines())
assert held["result"] == "finished", held["result"]
tank = [v for t, v in held["nitroTank"]]
cap = held["nitroCapacity"]
first_empty = next(i for i, v in enumerate(tank) if v <= 0)
assert first_empty * 0.5 <= cap / 25 + 0.5, "empties in capacity/25 s"
assert max(tank[first_empty:]) >= cap, "refills to full"
# the pause counts from the tank leaving full (the boost went on at once): nothing comes back
# before 5 s, then 2 a second
series = held["nitroTank"]
assert all(v < 0.01 for t, v in series if first_empty * 0.5 <= t <= 5.0), series[:14]
at = {t: v for t, v in series}
assert abs(at[10.0] - at[8.0] - 4.0) < 0.1, (at[8.0], at[10.0])
assert held["nitroUsed"] <= cap + 1, "one tank, no more, while held"
assert held["raceSeconds"] > plain["raceSeconds"] - 2, (held["raceSeconds"], plain["raceSeconds"])
' || fail "held boost: $held"
echo ok
