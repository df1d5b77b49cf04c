#!/usr/bin/env bash
# Builds the web version: sets up what is missing (scripts/setup_web.sh), then builds the game for
# a page (hexspin.js, .wasm, .worker.js, .data) and for node (hexspin-node.js and its launcher
# hexspin-node) into BUILD_DIR, with the page around it (index.html, the manifest and its icons, the
# service worker).
# Usage: scripts/build_web.sh [BUILD_DIR] [extra cmake args...]   (default build-web)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-web}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
shift || true
"$root/scripts/setup_web.sh" "$build" "$@"
cmake --build "$build" -j"${HEXSPIN_WEB_JOBS:-8}" --target hexspin hexspin_node hexspin_page >/dev/null
echo "build_web: the game for a page is in $build (hexspin.js, hexspin.wasm, hexspin.worker.js, hexspin.data)"
