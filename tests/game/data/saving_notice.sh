#!/usr/bin/env bash
# saving_notice.sh GATERUSH: a data folder the game can read but not write (as root too: the
# file-permission capabilities are dropped). The menu and the race show "Progress is not being
# saved: ..." with the reason, --report json says the same, and a folder that saves shows nothing.
set -u
bin="$1"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
data="$work/data"
"$bin" --headless --data-dir "$data" --profile-json >/dev/null 2>&1 || fail "the first start failed"
cat >saving.txt <<'STEPS'
expect SavingNotice/Strip inactive
scene MainMenu
expect SavingNotice/Strip inactive
STEPS
"$bin" --headless --data-dir "$data" --script saving.txt >saving.log 2>&1 || { cat saving.log; fail "a folder that saves shows the notice"; }

chmod a-w "$data"
unprivileged() { if [ "$(id -u)" = 0 ]; then setpriv --bounding-set -dac_override,-dac_read_search,-fowner "$@"; else "$@"; fi; }
text="Progress is not being saved: cannot write $data/gaterush.db (attempt to write a readonly database)"
cat >notice.txt <<STEPS
expect SavingNotice/Strip/Message text=$text
scene MainMenu
wait 0.5
expect SavingNotice/Strip/Message text=$text
race RacePark_1 autopilot
wait 2
expect SavingNotice/Strip/Message text=$text
STEPS
unprivileged "$bin" --headless --data-dir "$data" --script notice.txt >notice.log 2>&1 ||
  { cat notice.log; fail "the notice is missing"; }
report=$(unprivileged "$bin" --headless --data-dir "$data" --race RacePark_1 --game-type TimeChallange \
  --difficulty Normal --autopilot --report json 2>/dev/null)
code=$?
[ "$code" = 1 ] || fail "a race that could not be saved exited with $code, not 1"
python3 - "$report" "$text" <<'PY' || exit 1
import json, sys
j, text = json.loads(sys.argv[1]), sys.argv[2]
lead = "Progress is not being saved: "
if j.get("saving") is not False or j.get("savingProblem") != text[len(lead):] or j["progress"]["saved"]:
    print("FAIL: the report says saving", j.get("saving"), j.get("savingProblem"), j["progress"]["saved"])
    sys.exit(1)
PY
echo ok
