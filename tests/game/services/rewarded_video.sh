#!/usr/bin/env bash
# rewarded_video.sh GATERUSH SCRIPT: the double-coins flow headless, then in a window under Xvfb
# with its screenshots; after each run a new process reads the profile from the device and finds
# the balance the script's last expect-coins saw. The window run is kept quick: 10 frames a second
# (the physics steps as ever) at SHOT_SIZE (640x360; 1280x720 or 2340x1080 for the pictures to look
# at). Set KEEP_SHOTS=DIR to keep the pictures.
set -u
bin="$1" script="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
stored() {  # the last balance expect-coins logged, and the one a new start reads
  local seen read
  seen=$(grep -o '[0-9]* stored$' "$1" | tail -1 | cut -d' ' -f1)
  read=$("$bin" --headless --data-dir "$work/data" --profile-json 2>/dev/null |
         python3 -c 'import json,sys; print(json.load(sys.stdin)["TotalCoin"])') || fail "profile-json failed"
  [ -n "$seen" ] && [ "$seen" = "$read" ] || fail "the script saw $seen coins stored, a new start reads $read"
  echo "$1: $read coins on the device"
}
"$bin" --headless --data-dir "$work/data" --script "$script" >headless.log 2>&1 ||
  { rc=$?; cat headless.log; fail "headless run of $script exited with $rc"; }
stored headless.log
xvfb-run -a -s "-screen 0 2340x1080x24" timeout "${WINDOW_TIMEOUT:-250}" "$bin" --fixed-dt 0.1 --size "${SHOT_SIZE:-640x360}" \
  --data-dir "$work/data" --script "$script" \
  >window.log 2>&1 || { rc=$?; cat window.log; fail "window run of $script exited with $rc"; }
stored window.log
for png in rewarded_offer.png rewarded_ad.png rewarded_doubled.png rewarded_not_shown.png rewarded_closed.png; do
  size=$(stat -c %s "$png" 2>/dev/null || echo 0)
  [ "$size" -gt 5000 ] || { cat window.log; fail "$png missing or blank ($size bytes)"; }
  [ -n "${KEEP_SHOTS:-}" ] && cp "$png" "$KEEP_SHOTS/${SHOT_SIZE:-640x360}-$png"
done
echo ok
