#!/usr/bin/env bash
# Installs the Debian packages the game needs (only those missing) and configures the build.
# Usage: scripts/setup.sh [BUILD_DIR] [extra cmake args...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libpixman-1-dev libx11-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libssl-dev nettle-dev zlib1g-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core clang-format
  xvfb time xdotool x11-utils openbox  # the window measurements of bench/README.md, the fullscreen test
)

# shellcheck source=scripts/lib/apt.sh
. "$root/scripts/lib/apt.sh"
install_missing setup "${packages[@]}"

build=${1:-build}
shift || true
case "$build" in /*) ;; *) build="$root/$build" ;; esac
if [ ! -f "$build/CMakeCache.txt" ] || [ $# -gt 0 ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
