#!/usr/bin/env bash
# Prints a script that visits planets 0 .. N-1 (default 20, two rounds of the ten themes) in one
# run: for each, its planet map and level 1 of its game, each left to settle for a few seconds.
#   bench/planet_walk.sh 20 > /tmp/walk.script; build/hexspin --headless --store DIR --script /tmp/walk.script
set -euo pipefail
planets=${1:-20}
settle=${SETTLE_SECONDS:-5}  # on each planet map
game=${GAME_SECONDS:-5}        # in each game: the loading overlay goes after about 4 s
echo "set int hasTutorial 1"
echo "set int HasIntro 1"
echo "set int SoundOn 0"
dtos=""
for ((k = 0; k < planets; k++)); do
  dto="{\"planetNumber\":$k,\"levelDTOs\":[{\"score\":0,\"levelNumber\":0,\"cantStar\":0}],\"hasFinished\":false}"
  dtos=${dtos:+$dtos,}$dto
  echo "set int currentPlanetPattern $k"
  echo "set int currentLevel 0"
  echo "set text user {\"id\":\"3c9d2f1e-7a4b-4c8d-9e6f-0a1b2c3d4e5f\",\"lifes\":5,\"name\":\"\",\"lastName\":\"\",\"points\":0,\"patternPlanet\":$k,\"email\":\"\",\"planetDTO\":[$dtos],\"pictureURL\":\"\"}"
  # From wherever the last visit left off, back to the menu and on to this planet's map.
  echo "expect scene ${scene:-Menu}"
  if [[ ${scene:-Menu} == Game ]]; then
    echo "tap backToHome"
    echo "tap GoHome"
    echo "expect scene SelectLevel"
    echo "tap GoHome"
    echo "expect scene Menu"
  fi
  echo "tap playScript"
  echo "expect scene SelectLevel"
  echo "wait $settle"
  echo "tap ManageLevelView0"
  echo "expect scene Game"
  echo "wait $game"
  scene=Game
done
