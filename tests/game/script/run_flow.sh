#!/usr/bin/env bash
# run_flow.sh GATERUSH SCRIPT [PNG [OPTION...]]: runs a UI script headless, then in a window under
# Xvfb (each run a new player; the options go to both, e.g. --fixed-dt 0.05 for fewer rendered
# frames in a long flow), and checks the window run saved PNG (when named). Set KEEP_SHOTS=DIR to
# keep the picture.
set -u
bin="$1" script="$2" png="${3:-}"
shift $(($# < 3 ? $# : 3))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
"$bin" --headless --data-dir "$work/data" "$@" --script "$script" >headless.log 2>&1 ||
  { cat headless.log; echo "FAIL: headless run of $script exited with $?"; exit 1; }
xvfb-run -a -s "-screen 0 1280x720x24" timeout 500 "$bin" --data-dir "$work/data-window" "$@" --script "$script" >window.log 2>&1 ||
  { cat window.log; echo "FAIL: window run of $script exited with $?"; exit 1; }
if [ -n "$png" ]; then
  size=$(stat -c %s "$png" 2>/dev/null || echo 0)
  [ "$size" -gt 10000 ] || { cat window.log; echo "FAIL: $png missing or blank ($size bytes)"; exit 1; }
  [ -n "${KEEP_SHOTS:-}" ] && cp "$png" "$KEEP_SHOTS/"
fi
echo ok
