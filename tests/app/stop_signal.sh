#!/usr/bin/env bash
# stop_signal.sh GATERUSH: SIGTERM and SIGINT end a --script run in a window as they end one
# headless: at once, with the exit status of that signal, and the profile on the device holds
# what the script changed before (the window run tears down and saves; nothing is lost).
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
cat >long.txt <<'STEPS'
garage coins=12345
wait 3600
STEPS
coins() {
  "$bin" --headless --data-dir "$1" --profile-json 2>/dev/null | python3 -c 'import json,sys; print(json.load(sys.stdin)["TotalCoin"])'
}
# runs the script, sends the signal once the script waits, and prints the exit status (a job in
# the background of a script starts with SIGINT ignored: it gets its default back)
run() {  # NAME SIGNAL [window]
  local name="$1" sig="$2" started
  rm -f "$name.pid"
  if [ "${3:-}" = window ]; then
    xvfb-run -a -s "-screen 0 1280x720x24" sh -c 'echo $$ >"$0"; exec env --default-signal=INT,TERM stdbuf -oL "$@"' "$name.pid" \
      "$bin" --fixed-dt 0.1 --size 640x360 --data-dir "$work/$name" --script long.txt >"$name.log" 2>&1 &
  else
    # small frames, so the hour of waiting outlasts the test
    sh -c 'echo $$ >"$0"; exec env --default-signal=INT,TERM stdbuf -oL "$@"' "$name.pid" \
      "$bin" --headless --fixed-dt 0.001 --data-dir "$work/$name" --script long.txt >"$name.log" 2>&1 &
  fi
  local job=$!
  for _ in $(seq 1 300); do grep -q "long.txt:2: wait 3600" "$name.log" 2>/dev/null && break; sleep 0.1; done
  grep -q "long.txt:2: wait 3600" "$name.log" || { kill "$job"; cat "$name.log"; fail "$name never reached its wait"; }
  sleep 1
  local pid
  pid=$(cat "$name.pid")
  kill -s "$sig" "$pid"
  for _ in $(seq 1 200); do kill -0 "$job" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$job" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null
    wait "$job"
    fail "$name was still running 20 s after SIG$sig"
  fi
  wait "$job"
  echo "$?"
}
for sig in TERM INT; do
  want=$((128 + $(kill -l "$sig")))
  code=$(run "headless-$sig" "$sig") || { echo "$code"; exit 1; }
  [ "$code" = "$want" ] || fail "headless run ended with $code on SIG$sig, not $want"
  code=$(run "window-$sig" "$sig" window) || { echo "$code"; exit 1; }
  [ "$code" = "$want" ] || { cat "window-$sig.log"; fail "window run ended with $code on SIG$sig, not $want (as headless)"; }
  grep -q "wait stopped: SIG$sig arrived" "window-$sig.log" || { cat "window-$sig.log"; fail "the window run did not say why it stopped"; }
  got=$(coins "$work/window-$sig")
  [ "$got" = 12345 ] || fail "after SIG$sig the window run's profile holds $got coins, not 12345"
  echo "SIG$sig: headless and window both $want; the window run saved 12345 coins"
done
echo ok
