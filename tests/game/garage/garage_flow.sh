#!/usr/bin/env bash
# garage_flow.sh GATERUSH SCRIPT [WxH]: runs a garage script headless and then in a window under
# Xvfb, each on a fresh player (purchases stick), and checks the window run saved its pictures.
# Set KEEP_SHOTS=DIR to keep them.
set -u
bin="$1" script="$2" size="${3:-1280x720}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
"$bin" --headless --data-dir "$work/headless" --script "$script" >headless.log 2>&1 ||
  { cat headless.log; echo "FAIL: headless run of $script"; exit 1; }
xvfb-run -a -s "-screen 0 ${size}x24" timeout 180 "$bin" --data-dir "$work/window" --size "$size" \
  --script "$script" >window.log 2>&1 || { cat window.log; echo "FAIL: window run of $script"; exit 1; }
for png in $(sed -n 's/^screenshot //p' "$script"); do
  bytes=$(stat -c %s "$png" 2>/dev/null || echo 0)
  [ "$bytes" -gt 10000 ] || { cat window.log; echo "FAIL: $png missing or blank"; exit 1; }
  [ -n "${KEEP_SHOTS:-}" ] && cp "$png" "$KEEP_SHOTS/${size}_$png"
done
echo ok
