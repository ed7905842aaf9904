#!/usr/bin/env bash
# Shared set-up of ./run and ./test: installs the Debian packages the build needs (only when missing), then
# configures and builds one configuration. Usage: scripts/setup.sh <build-dir> [extra cmake options...]
# ZORPA_BUILD_TARGETS, when set, limits the build to those targets.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libopenal-dev libasound2-dev libsndfile1-dev libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libpng-dev libstb-dev zlib1g-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
  libexpat1-dev nlohmann-json3-dev libcurl4-openssl-dev librsvg2-bin
  clang libclang-rt-dev clang-format
  xvfb xdotool imagemagick libx11-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Some packages are missing. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

build_dir=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
# Paths relative to the checkout let ccache reuse objects across clones (CI builds a fresh clone each time).
export CCACHE_BASEDIR="$root"
if [ ! -f "$root/$build_dir/build.ninja" ]; then
  cmake -S "$root" -B "$root/$build_dir" -G Ninja "$@"
fi
# shellcheck disable=SC2086  # the target list is meant to split into words
cmake --build "$root/$build_dir" --parallel ${ZORPA_BUILD_TARGETS:+--target $ZORPA_BUILD_TARGETS}
