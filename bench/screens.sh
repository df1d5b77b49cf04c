#!/usr/bin/env bash
# Screenshots of every scene at a fixed seed and fixed simulated times, to compare the look of two
# builds pixel by pixel (bench/README.md):
#   bench/screens.sh build/hexspin /tmp/shots-a            # headless (the offscreen renderer)
#   WINDOW=1 bench/screens.sh build/hexspin /tmp/shots-w   # in a window, on the display in DISPLAY
#   build/screen_diff /tmp/shots-a /tmp/shots-b
set -euo pipefail
bin=$1
out=$2
mkdir -p "$out"
mode=(--headless)
[[ ${WINDOW:-0} == 1 ]] && mode=()
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A player two levels into planet 3, with the tutorial and the intro seen.
record='{"id":"3c9d2f1e-7a4b-4c8d-9e6f-0a1b2c3d4e5f","lifes":5,"name":"","lastName":"","points":120,"patternPlanet":3,"email":"","planetDTO":[{"planetNumber":0,"levelDTOs":[],"hasFinished":true},{"planetNumber":1,"levelDTOs":[],"hasFinished":true},{"planetNumber":2,"levelDTOs":[],"hasFinished":true},{"planetNumber":3,"levelDTOs":[{"score":300,"levelNumber":0,"cantStar":3},{"score":100,"levelNumber":1,"cantStar":1},{"score":0,"levelNumber":2,"cantStar":0}],"hasFinished":false}],"pictureURL":""}'
seed_store() {
  rm -rf "$work/store"
  mkdir -p "$work/store"
  printf '%s\n' "set int hasTutorial ${2:-1}" "set int HasIntro 1" "set int SoundOn 0" \
    "set int currentPlanetPattern 3" "set int currentLevel 2" "set text user $record" |
    "$bin" --headless --store "$work/store" --seed 1 --script - >/dev/null
}

# shot SCENE NAME SCRIPT-LINES...: the scene from a seeded store, the lines, then a screenshot.
shot() {
  local scene=$1 name=$2
  shift 2
  seed_store
  printf '%s\n' "$@" "screenshot $out/$name.png" >"$work/s.script"
  "$bin" "${mode[@]}" --store "$work/store" --seed 1 --scene "$scene" --script "$work/s.script" >/dev/null
}

for scene in Menu Intro SignUp SelectLevel Progress; do
  shot "$scene" "$scene-0" "frames 1"
  shot "$scene" "$scene-1" "wait 1.5"
done
shot Intro Intro-5 "wait 5"
shot Game Game-loading "frames 1"
shot Game Game-1 "wait 1.5"
shot Game Game-still "wait 6"
shot Game Game-turning "wait 6" "tap rotate9" "frames 6"
shot Game Game-turned "wait 6" "tap rotate9" "wait 1"
shot Game Game-pause "wait 6" "tap backToHome" "wait 1"
shot Game Game-idle "wait 20"
ls "$out" | wc -l
