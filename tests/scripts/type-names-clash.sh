#!/usr/bin/env bash
# The type-name check must fail on two files that define one qualified name, and pass when the
# second lives in its own namespace or in an anonymous one.
set -euo pipefail
check="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/game/content" "$dir/game/data"
cat > "$dir/game/data/CarRecords.h" <<'H'
namespace game {
class CarData { std::string name; };
}
H
cat > "$dir/game/content/CarTemplates.h" <<'H'
namespace game {
// class Fake { };
template <class T> struct Holder { T t; };
struct CarData { float mass = 1; };
}
H
out=$(python3 "$check" "$dir" || true)
grep -q "game::CarData: defined in game/content/CarTemplates.h and in game/data/CarRecords.h" <<<"$out" \
    || { echo "clash not found: $out"; exit 1; }
sed -i 's/^namespace game {/namespace game::content {/' "$dir/game/content/CarTemplates.h"
python3 "$check" "$dir"
printf 'namespace game {\nnamespace {\nstruct CarData {};\n}\n}\n' > "$dir/game/content/Other.cpp"
python3 "$check" "$dir"
