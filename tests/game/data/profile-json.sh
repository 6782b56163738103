#!/usr/bin/env bash
# gaterush --profile-json: makes a new player on first use and prints the stored profile.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
first=$("$bin" --headless --data-dir "$dir/data" --profile-json 2>/dev/null)
second=$("$bin" --headless --data-dir "$dir/data" --profile-json 2>/dev/null)
for field in '"PilotLevel":1' '"XP":1' '"TotalCoin":0' '\"name\":\"Hatch\"' '"Version":'; do
  grep -qF "$field" <<<"$first" || { echo "first run lacks $field: $first"; exit 1; }
done
[ "$first" = "$second" ] || { echo "second run differs:"; echo "$first"; echo "$second"; exit 1; }
[ "$(stat -c %a "$dir/data/install.key")" = 600 ] || { echo "install key is not 0600"; exit 1; }
if grep -qa PilotLevel "$dir/data/gaterush.db"*; then echo "profile readable in the database"; exit 1; fi
echo "profile-json: ok"
