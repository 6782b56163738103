#!/bin/bash
# Bad command lines end at once with exit code 2 and a message naming the problem; none of them
# runs a mode or writes a data folder.
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
while IFS='|' read -r args want; do
    [ -z "$args" ] && continue
    out=$(cd "$dir" && HOME="$dir/home" XDG_DATA_HOME="$dir/xdg" timeout 20 "$bin" $args 2>&1)
    rc=$?
    if [ $rc -ne 2 ] || [[ "$out" != *"$want"* ]]; then
        echo "FAIL: gaterush $args -> exit $rc: $out (wanted: $want)"
        fail=1
    fi
done <<'CASES'
--headless --selftest --fixed-dt 1e-6|--fixed-dt expects a number from 0.001 to 1, got '1e-6'
--headless --screenshot a.png --after nan|--after expects a number from 0 to 600, got 'nan'
--headless --screenshot a.png --after 1e9|--after expects a number from 0 to 600
--headless --selftest --selftest|--selftest is given twice
--headless --drive-test RacePark_1 --car 1 --car 2|--car is given twice
--headless --data-dir --profile-json|--data-dir needs a value, not the option --profile-json
--headless --drive-test RacePark_1 --seed -1|--seed expects a whole number from 0 to 4294967295, got '-1'
--headless --drive-test RacePark_1 --seed 4294967296|--seed expects a whole number from 0 to 4294967295
--headless --screenshot a.png --quality 99|--quality expects a whole number from 6 to 11, got '99'
--headless --screenshot shot.jpg|--screenshot writes PNG only
--headless --selftest --car 1|--car is not an option of --selftest
--headless --race RacePark_1 --pilot-level 0|--pilot-level expects a whole number from 1 to 20
--headless --race RacePark_1 --time-limit 1e400|--time-limit expects a number from 1 to 3600
--headless --profile-json stray|unexpected 'stray'
CASES
# nothing above wrote a data folder
if [ -e "$dir/xdg" ] || [ -e "$dir/home" ]; then
    echo "FAIL: a refused command line wrote a data folder"
    fail=1
fi
# the edges of a range are fine
out=$(HOME="$dir/home" timeout 60 "$bin" --headless --selftest --fixed-dt 1 2>&1) || { echo "FAIL: --fixed-dt 1: $out"; fail=1; }
exit $fail
