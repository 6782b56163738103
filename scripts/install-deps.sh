#!/usr/bin/env bash
# Installs every Debian package GateRush builds, tests or plays with. Safe to run again:
# packages already present are skipped, so a warm machine costs one dpkg query.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang-format
  # fuzzing (make fuzz, the fuzz_* tests): clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # build checks (scripts/check-type-names.py)
  python3
  # 3D rendering (GL3Plus + RT shader system, ParticleFX, Overlay)
  libogre-1.12-dev
  # window, input, touch, tilt
  libsdl2-dev
  # physics and the raycast vehicle
  libbullet-dev
  # audio: OpenAL Soft; clips are synthesised, so no codec library
  libopenal-dev
  # design data and stored JSON
  nlohmann-json3-dev
  # preference stores (atomic commits)
  libsqlite3-dev
  # encrypted store (XChaCha20-Poly1305)
  libsodium-dev
  # HTTP client and the loopback stand-ins used by tests
  libcurl4-openssl-dev libcpp-httplib-dev
  # maths and text formatting
  libglm-dev libfmt-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fonts for the UI (Open Sans for text, Roboto Condensed for figures, DejaVu for symbols),
  # found through fontconfig; freetype rasterises them
  fonts-dejavu-core fonts-open-sans fonts-roboto-unhinted libfontconfig-dev libfreetype-dev
  # rendering tests and screenshots without a display (Mesa llvmpipe)
  xvfb xauth libgl1-mesa-dri libglx-mesa0
  # the menu's RATE opens the store page in the desktop's browser (xdg-open)
  xdg-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
