#!/usr/bin/env bash
# Sign-in from the tap to the greeting against the in-process stand-in, headless at 60 fps, without
# the browser step (the script's `browser approve` is timed on its own).
# Usage: bench/measure_sign_in.sh [BUILD_DIR]   (RUNS=5 by default)
set -euo pipefail
build=${1:-build}
runs=${RUNS:-5}
ms() { echo $(( ($2 - $1) / 1000000 )); }
for ((i = 0; i < runs; i++)); do
  dir=$(mktemp -d)
  coproc GAME { XDG_CONFIG_HOME="$dir/config" "$build/hexspin" --headless --store "$dir/data" --scene SignUp --script - 2>/dev/null; }
  last=""
  send() {
    echo "$1" >&"${GAME[1]}"
    while read -r last <&"${GAME[0]}"; do [[ $last == ok || $last == fail* ]] && break; done
  }
  send "wait 0.2"
  t0=$(date +%s%N); send "tap singinFB"; t1=$(date +%s%N)
  send "browser approve Ada Lovelace"; t2=$(date +%s%N)
  frames=0
  while true; do
    send "frames 1"; frames=$((frames + 1))
    send "expect shown loggedPanel"
    [[ $last == ok ]] && break
    ((frames < 600)) || { echo "no greeting after 600 frames" >&2; exit 1; }
  done
  t3=$(date +%s%N)
  exec {GAME[1]}>&-
  wait "$GAME_PID" || true
  rm -rf "$dir"
  echo "run $((i + 1)): tap $(ms "$t0" "$t1") ms + after the browser $(ms "$t2" "$t3") ms ($frames frames) = $(( $(ms "$t0" "$t1") + $(ms "$t2" "$t3") )) ms; browser step $(ms "$t1" "$t2") ms"
done
