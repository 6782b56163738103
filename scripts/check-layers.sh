#!/usr/bin/env bash
# The layer check, on the sources and on the link lines of a build:
# 1. an OGRE, Bullet, SDL, OpenAL or FreeType header is included only in the engine's backend files
#    (engine/<module>/backend/), and a backend header only there too;
# 2. with a build directory (default build/release, when it exists): only the programs that choose
#    a backend link its platform libraries. The rule tests (data, progression, race ...) link none
#    of OGRE, SDL, FreeType, fontconfig or OpenAL.
# usage: check-layers.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

pattern='#[[:space:]]*include[[:space:]]*[<"](Ogre|OGRE/|Bites/|RTShaderSystem/|Overlay/|btBullet|Bullet|bullet/|BulletCollision/|BulletDynamics/|LinearMath/|SDL|AL/|al\.h|alc\.h|ft2build|freetype/|fontconfig/|curl/)'
bad=$(grep -rnE "$pattern" engine game app tests bench --include='*.h' --include='*.hpp' --include='*.cpp' \
      | grep -vE '^engine/[a-z]+/backend/' || true)
if [ -n "$bad" ]; then
  echo "Platform headers outside engine/*/backend/:"
  echo "$bad"
  status=1
fi
bad=$(grep -rnE '#[[:space:]]*include[[:space:]]*"engine/[a-z]+/backend/' engine game app tests bench \
      --include='*.h' --include='*.hpp' --include='*.cpp' | grep -vE '^engine/[a-z]+/backend/' || true)
if [ -n "$bad" ]; then
  echo "Backend headers included outside the backends (use the engine's API headers):"
  echo "$bad"
  status=1
fi

build="${1:-build/release}"
if [ -f "$build/build.ninja" ]; then
  # platform library -> the programs allowed to link it (extended regular expressions)
  declare -A allowed=(
    [OgreMain]='gaterush|bench_.*|test_engine_render_window|test_game_demo'
    [SDL2]='gaterush|bench_.*|test_engine_render_window|test_game_demo'
    [freetype]='gaterush|bench_.*|test_engine_ui|test_game_demo'
    [fontconfig]='gaterush|bench_.*|test_engine_ui|test_game_demo'
    [openal]='gaterush|bench_.*|test_engine_audio|test_game_settings'
    [curl]='gaterush|bench_.*|test_engine_net|test_game_services'
  )
  checked=0
  # each executable's build statement is followed by its LINK_LIBRARIES line
  while IFS=$'\t' read -r program libs; do
    checked=$((checked + 1))
    for lib in "${!allowed[@]}"; do
      if grep -qE "(^|[ /])(lib)?${lib}([-.][^ ]*)?\.(so|a)|(^| )-l${lib}( |$)" <<<"$libs" \
         && ! grep -qxE "${allowed[$lib]}" <<<"$program"; then
        echo "$program links $lib (only a program that chooses that backend may)"
        status=1
      fi
    done
  done < <(awk '/^build [^:]*bin\/[^:]*: CXX_EXECUTABLE_LINKER/ { n = $2; sub(/:$/, "", n); sub(/.*\//, "", n); prog = n; next }
                prog != "" && /^  LINK_LIBRARIES = / { sub(/^  LINK_LIBRARIES = /, ""); print prog "\t" $0; prog = "" }' \
               "$build/build.ninja")
  if [ "$checked" -eq 0 ]; then
    echo "no link lines found in $build/build.ninja"
    status=1
  fi
  [ $status -eq 0 ] && echo "link check: ok ($checked programs in $build)"
fi

[ $status -eq 0 ] && echo "layer check: ok"
exit $status
