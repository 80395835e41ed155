#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing cobbler need; with "bench", also
# what the budget benchmarks need (scripts/bench-budgets.sh: a virtual X display, hyperfine, GNU time).
# Only missing packages are installed; sudo is used when not running as root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  # The sanitizer build's runtimes (g++ 12 brings them; named so that a leaner compiler set does not
  # leave them out).
  libasan8 libubsan1
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libbullet-dev libglm-dev nlohmann-json3-dev libstb-dev libcli11-dev
  fonts-dejavu-core
  # The fuzz targets: clang with libFuzzer and the sanitizer runtimes.
  clang-14 libclang-rt-14-dev
  libgl-dev libegl-dev libgles-dev libopengl-dev
  # Headless drawing: SDL's offscreen driver loads libEGL (glvnd) and libGL, Mesa's EGL vendor
  # library and its software rasteriser (llvmpipe, in the DRI drivers).
  libsdl2-2.0-0 libegl1 libgl1 libegl-mesa0 libgbm1 libgl1-mesa-dri
)
if [ "${1:-}" = "bench" ]; then
  PACKAGES+=(xvfb xauth hyperfine time util-linux)
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
