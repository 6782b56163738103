#!/usr/bin/env bash
# The link half of the layer check must name a rule test that links a platform library.
set -euo pipefail
check="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/build.ninja" <<'N'
build bin/test_game_data: CXX_EXECUTABLE_LINKER__test_game_data_Release a.o
  LINK_LIBRARIES = game/data/libgame_data.a  engine/render/libengine_render_ogre.a  /usr/lib/x86_64-linux-gnu/libOgreMain.so.1.12.10
build bin/gaterush: CXX_EXECUTABLE_LINKER__gaterush_Release b.o
  LINK_LIBRARIES = /usr/lib/x86_64-linux-gnu/libOgreMain.so.1.12.10  /usr/lib/x86_64-linux-gnu/libSDL2.so
N
if out=$(bash "$check" "$dir"); then
  echo "the check passed a rule test linking OGRE: $out"
  exit 1
fi
grep -q "test_game_data links OgreMain" <<<"$out" || { echo "unexpected: $out"; exit 1; }
grep -q "gaterush links" <<<"$out" && { echo "the program may link its backends: $out"; exit 1; }
echo "link check catches it"
