#!/usr/bin/env bash
# saving_notice.sh GATERUSH: a data folder the game can read but not write (as root too: the
# file-permission capabilities are dropped). The menu and the race show "Progress is not being
# saved: ..." with the reason, --report json says the same, and a folder that saves shows nothing.
# Then a disk that fills during play (the store opened fine): the same strip and report.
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

# A disk that fills during play: the store opens on a small file system with room for little more
# than its index, so the saves during the run fail. The strip and the report say so (own mount
# namespace, so no privilege is needed where user namespaces are allowed).
full="$work/full"
mkdir -p "$full"
rm -f "$data/gaterush.db-wal" "$data/gaterush.db-shm"
cat >full.sh <<'SH'
set -eu
bin="$1" data="$2" full="$3" text="$4"
mount -t tmpfs -o size=160k tmpfs "$full"
cp -a "$data"/. "$full"/
avail=$(df --output=avail -B1 "$full" | tail -1)
head -c $((avail - 40960)) /dev/zero >"$full/filler" 2>/dev/null || true
cat >full.txt <<STEPS
race RacePark_1 autopilot
wait-for MenuCanvas/GameOverPanel active timeout=240
wait 1
expect SavingNotice/Strip/Message text=$text
STEPS
"$bin" --headless --data-dir "$full" --script full.txt >full-script.log 2>&1 || { cat full-script.log; exit 10; }
"$bin" --headless --data-dir "$full" --race RacePark_1 --game-type TimeChallange --difficulty Normal \
  --autopilot --report json 2>/dev/null >full-report.json || echo "exit $?" >full-code.txt
SH
chmod -R u+w "$data"
fulltext="Progress is not being saved: cannot write $full/gaterush.db (database or disk is full)"
if ! unshare -rm true 2>/dev/null; then
  echo "note: no mount namespace here; the full-disk part is left out"
else
  unshare -rm bash full.sh "$bin" "$data" "$full" "$fulltext" || fail "the strip is missing on a disk that filled"
  [ "$(cat full-code.txt 2>/dev/null)" = "exit 1" ] || fail "a race that could not be saved on a full disk exited with $(cat full-code.txt 2>/dev/null || echo 0)"
  python3 - "$(cat full-report.json)" "$fulltext" <<'PY' || exit 1
import json, sys
j, text = json.loads(sys.argv[1]), sys.argv[2]
lead = "Progress is not being saved: "
if j.get("saving") is not False or j.get("savingProblem") != text[len(lead):] or j["progress"]["saved"]:
    print("FAIL: on a full disk the report says saving", j.get("saving"), j.get("savingProblem"), j["progress"]["saved"])
    sys.exit(1)
PY
fi
echo ok
