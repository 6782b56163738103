#!/usr/bin/env bash
# settings_restart.sh GATERUSH DIR: settings_change.txt then settings_kept.txt on one data dir (the
# program restarted between them), headless and then in a window under Xvfb; the window run's
# pictures at quality 6 and 11 must both exist and differ. Set KEEP_SHOTS=DIR to keep them.
set -u
bin="$1" dir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
run() {  # run NAME DATA [window]
  local log="$work/$1.$3.log"
  if [ "$3" = window ]; then
    xvfb-run -a -s "-screen 0 1280x720x24" timeout 180 "$bin" --data-dir "$2" --script "$dir/$1.txt" >"$log" 2>&1
  else
    "$bin" --headless --data-dir "$2" --script "$dir/$1.txt" >"$log" 2>&1
  fi || { cat "$log"; echo "FAIL: $3 run of $1.txt exited with $?"; exit 1; }
}
for mode in headless window; do
  run settings_change "$work/$mode" $mode
  run settings_kept "$work/$mode" $mode
done
for png in settings_quality6.png settings_quality11.png settings_panel.png; do
  size=$(stat -c %s "$png" 2>/dev/null || echo 0)
  [ "$size" -gt 10000 ] || { echo "FAIL: $png missing or blank ($size bytes)"; exit 1; }
  [ -n "${KEEP_SHOTS:-}" ] && cp "$png" "$KEEP_SHOTS/"
done
cmp -s settings_quality6.png settings_quality11.png && { echo "FAIL: quality 6 and 11 look the same"; exit 1; }
echo ok
