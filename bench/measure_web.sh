#!/usr/bin/env bash
# The web build's figures beside the desktop's, one run each (bench/README.md):
#   bench/measure_web.sh [WEB_BUILD_DIR] [DESKTOP_BUILD_DIR]      (defaults build-web, build)
# the download's size (raw and gzipped), then in headless Chromium as a phone (390x844 at ratio 3,
# touch; bench/web/measure_web.js) the first frame from navigation and from main, a frame while
# rings turn, the game's memory at the menu and after a walk over the planets; then the desktop
# window's ring-turn frame and first frame (bench/measure_window.sh, on DISPLAY or under xvfb-run).
# PARTS= picks sections (default "size first turn memory desktop"; "shots" adds screenshots of every
# scene beside the desktop's, into SHOTS_DIR, default shots-web); RUNS=, PLANETS=, RATIO= the counts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=${1:-$root/build-web}
desktop=${2:-$root/build}
case "$web" in /*) ;; *) web="$root/$web" ;; esac
case "$desktop" in /*) ;; *) desktop="$root/$desktop" ;; esac
parts=${PARTS:-size first turn memory desktop}

if [[ $parts == *size* ]]; then
  echo "== the download (first visit)"
  total=0 total_gz=0
  for f in hexspin.wasm hexspin.data hexspin.js hexspin.worker.js index.html page.js sw.js; do
    raw=$(stat -c %s "$web/$f")
    gz=$(gzip -9c "$web/$f" | wc -c)
    total=$((total + raw)) total_gz=$((total_gz + gz))
    awk -v f="$f" -v r="$raw" -v g="$gz" 'BEGIN { printf "  %-18s %7.2f MB, gzipped %7.2f MB\n", f, r / 1048576, g / 1048576 }'
  done
  awk -v r="$total" -v g="$total_gz" 'BEGIN { printf "  %-18s %7.2f MB, gzipped %7.2f MB\n", "all", r / 1048576, g / 1048576 }'
fi

shots=${SHOTS_DIR:-$root/shots-web}
if [[ $parts == *shots* ]]; then
  # The desktop's of every scene (headless, 720x1280), for the page's to stand beside.
  "$root/bench/screens.sh" "$desktop/hexspin" "$shots/desktop" >/dev/null 2>&1
fi

browser_parts=""
for p in first turn memory shots; do [[ $parts == *$p* ]] && browser_parts="$browser_parts $p"; done
if [ -n "$browser_parts" ]; then
  echo "== in Chromium"
  # playwright-core as the browser tests install it (tests/web/run.sh), into the web build.
  modules="$web/web-tests/node_modules"
  [ -d "$modules/playwright-core" ] || { echo "measure_web: run tests/web/run.sh once first (it installs playwright-core)" >&2; exit 1; }
  browser=${HEXSPIN_CHROMIUM:-$(command -v chromium || command -v chromium-browser)}
  NODE_PATH="$modules" HEXSPIN_WEB_DIR="$web" SHOTS_DIR="$shots/web" DESKTOP_SHOTS_DIR="$shots/desktop" HEXSPIN_SERVICES_BINARY="$desktop/hexspin-services" \
    HEXSPIN_CHROMIUM="$browser" PARTS="$browser_parts" node "$root/bench/web/measure_web.js"
fi

if [[ $parts == *shots* ]]; then
  echo "screenshots: $shots (web/, desktop/, and each scene's pair side by side)"
fi

if [[ $parts == *desktop* ]]; then
  echo "== the desktop window, for comparison (bench/measure_window.sh)"
  run=("$root/bench/measure_window.sh" "$desktop")
  if [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a -s "-screen 0 720x1280x24" "${run[@]}"); fi
  PARTS="turn startup" RUNS=${RUNS:-10} "${run[@]}"
fi
