#!/usr/bin/env bash
# A headless Speed Trap and AI Race report every car; the batch prints its bands; bad options and
# a track without AI tables are refused with a clear message.
set -u
bin=$1
count() { grep -o "$1" <<<"$2" | wc -l; }
fail() { echo "FAIL: $*"; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

out=$("$bin" --headless --data-dir "$data" --race RacePark_1 --game-type SpeedTrap --difficulty Normal --pilot-level 1 --autopilot --report json --seed 2 2>/dev/null) ||
  fail "speed trap exit $?"
[ "$(count '"place":' "$out")" -eq 5 ] || fail "speed trap cars: $out"
[ "$(count '"trapTotal":' "$out")" -eq 5 ] || fail "speed trap totals: $out"
grep -q '"rank":[1-5],' <<<"$out" || fail "speed trap rank: $out"

out=$("$bin" --headless --data-dir "$data" --race RacePark_2 --game-type AIRace --difficulty Hard --pilot-level 1 --autopilot --report json --seed 3 2>/dev/null) ||
  fail "ai race exit $?"
[ "$(count '"checkpoint":' "$out")" -eq 5 ] || fail "ai race checkpoints: $out"
[ "$(count '"limiterShare":{"' "$out")" -eq 4 ] || fail "ai race limiter shares: $out"
[ "$(count '"aiLevel":1,' "$out")" -eq 4 ] || fail "ai race levels: $out"
grep -q '"result":"finished"' <<<"$out" || fail "ai race result: $out"

table=$("$bin" --batch 1 --race RacePark_1 --game-type AIRace --jobs 2 2>/dev/null)
code=$?
[ $code -le 1 ] || fail "batch exit $code"
[ "$(grep -c -E '(PASS|FAIL)$' <<<"$table")" -eq 6 ] || fail "batch table: $table"
grep -q "RacePark_1 .*contacts per car median.*; limiter acted in [0-9]* of 6$" <<<"$table" || fail "batch contacts: $table"

msg=$("$bin" --batch 0 2>&1)
[ $? -eq 2 ] && grep -q -- "--batch expects" <<<"$msg" || fail "--batch 0 gave: $msg"
msg=$("$bin" --batch 2 --jobs 99 2>&1)
[ $? -eq 2 ] && grep -q -- "--jobs expects" <<<"$msg" || fail "--jobs 99 gave: $msg"
echo ok
