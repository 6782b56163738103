#!/usr/bin/env bash
# The headless autopilot race prints one JSON line: finished with stars on Normal, failed when
# the allowances are too short, and a clear error for a bad option.
set -u
bin="$1"
fail() { echo "FAIL: $*"; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

out=$("$bin" --headless --data-dir "$data" --race RacePark_1 --game-type TimeChallange --difficulty Normal --car 0 --pilot-level 1 \
      --autopilot --report json 2>/dev/null) || fail "finished race exited with $?"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "expected one line, got: $out"
for field in '"result":"finished"' '"banner":"RACE FINISHED"' '"bonusLines":{' '"score":' '"rank":0' \
             '"simulatedSeconds":' '"wallSeconds":' '"frames":' '"averageFrameMs":' '"worstFrameMs":' '"clock":"'; do
  case "$out" in *"$field"*) ;; *) fail "missing $field in $out" ;; esac
done
printf '%s' "$out" | grep -Eq '"stars":[123][,}]' || fail "no star: $out"
# the crates across the opening straight break under the player's car
printf '%s' "$out" | grep -Eq '"propsBroken":[1-9]' || fail "no prop broken: $out"

out=$("$bin" --headless --data-dir "$data" --race RacePark_2 --autopilot --gate-time-scale 0.3 --report json 2>/dev/null) ||
  fail "failed race exited with $?"
case "$out" in *'"result":"failed"'*'"banner":"RACE FAILED"'*'"clock":"00:00:00"'*) ;; *) fail "not failed: $out" ;; esac

err=$("$bin" --headless --data-dir "$data" --race RacePark_1 --difficulty Easy --autopilot 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "bad difficulty should exit 2"
case "$err" in *"--difficulty expects Normal, Hard or Challenging"*) ;; *) fail "unclear error: $err" ;; esac
echo ok
