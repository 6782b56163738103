#!/usr/bin/env bash
# Fails when an OGRE, Bullet, SDL or OpenAL header is included outside the engine's backend files.
# Backend files live in engine/<module>/backend/ (and engine/input|audio backends likewise).
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='#[[:space:]]*include[[:space:]]*[<"](Ogre|OGRE/|Bites/|RTShaderSystem/|Overlay/|btBullet|Bullet|bullet/|BulletCollision/|BulletDynamics/|LinearMath/|SDL|AL/|al\.h|alc\.h)'
bad=$(grep -rnE "$pattern" engine game app tests bench --include='*.h' --include='*.hpp' --include='*.cpp' \
      | grep -vE '^engine/[a-z]+/backend/' || true)
if [ -n "$bad" ]; then
  echo "Platform headers outside engine/*/backend/:"
  echo "$bad"
  exit 1
fi
echo "layer check: ok"
