#!/usr/bin/env bash
# The web build in headless Chromium: tests/web/run.sh [WEB_BUILD_DIR] [DESKTOP_BUILD_DIR]
# (defaults build-web and build). The page is served by the desktop's hexspin-services; the
# browser is the machine's own chromium (HEXSPIN_CHROMIUM, else chromium on PATH), driven by
# playwright-core from npm, installed from the lockfile into the web build's web-tests folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
web=${1:-$root/build-web}
desktop=${2:-$root/build}
case "$web" in /*) ;; *) web="$root/$web" ;; esac
case "$desktop" in /*) ;; *) desktop="$root/$desktop" ;; esac

browser=${HEXSPIN_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
if [ -z "$browser" ] || [ ! -x "$browser" ]; then
  echo "tests/web: no chromium (install Debian's chromium, or set HEXSPIN_CHROMIUM)" >&2
  exit 1
fi
for f in "$web/hexspin.js" "$web/index.html" "$desktop/hexspin-services"; do
  [ -e "$f" ] || { echo "tests/web: $f is missing: build the web and desktop trees first" >&2; exit 1; }
done

# playwright-core from the lockfile, once (again when the lockfile changes); no browser download.
modules="$web/web-tests"
if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" || [ ! -d "$modules/node_modules/playwright-core" ]; then
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  (cd "$modules" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

export NODE_PATH="$modules/node_modules"
export HEXSPIN_WEB_DIR="$web" HEXSPIN_SERVICES_BINARY="$desktop/hexspin-services" HEXSPIN_CHROMIUM="$browser"
exec node --test --test-concurrency=1 "$here"/*.test.js
