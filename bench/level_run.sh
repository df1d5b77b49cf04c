#!/usr/bin/env bash
# Plays N levels in a row in one headless run (default 200): each from the planet map, its ring
# turned until the moves run out, back to the map from the out-of-moves offer. Every 20 levels it prints
# the real time a level took, the game's resident memory and the size of the store's write-ahead log.
#   bench/level_run.sh build/hexspin 200
set -euo pipefail
bin=$1
levels=${2:-200}
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
record='{"id":"3c9d2f1e-7a4b-4c8d-9e6f-0a1b2c3d4e5f","lifes":5,"name":"","lastName":"","points":0,"patternPlanet":0,"email":"","planetDTO":[{"planetNumber":0,"levelDTOs":[{"score":0,"levelNumber":0,"cantStar":0}],"hasFinished":false}],"pictureURL":""}'
coproc game { exec "$bin" --headless --store "$store" --seed 1 --script - 2>/dev/null; }
send() {  # one line, then read up to its answer
  printf '%s\n' "$1" >&"${game[1]}"
  local line
  while IFS= read -r line <&"${game[0]}"; do [[ $line == ok || $line == fail:* ]] && break; done
  answer=$line
}
for cmd in "set int hasTutorial 1" "set int HasIntro 1" "set int SoundOn 0" "set text user $record" "tap playScript"; do
  send "$cmd"
done
start=$EPOCHREALTIME
turns=0
echo "level  ms a level  resident MB  log KB  ring turns"
for ((n = 1; n <= levels; n++)); do
  send "set text user $record"
  send "tap ManageLevelView0"
  [[ $answer == ok ]] || { echo "level $n did not start: $answer"; exit 1; }
  send "wait 4.5"
  for _ in $(seq 40); do
    send "tap rotate9"
    [[ $answer == ok ]] || break
    ((++turns))
    send "wait 0.4"
  done
  send "wait 3"
  send "tap GoHomeOffer"  # the more-moves offer, or else the lose panel
  [[ $answer == ok ]] || send "tap GoHomeLose"
  send "expect scene SelectLevel"
  [[ $answer == ok ]] || { echo "level $n did not end on the map: $answer"; exit 1; }
  if ((n % 20 == 0)); then
    now=$EPOCHREALTIME
    rss=$(awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$game_PID/status")
    wal=$(stat -c %s "$store/store.db-wal" 2>/dev/null || echo 0)
    awk -v n="$n" -v ms="$(echo "($now - $start) * 1000 / 20" | bc -l)" -v r="$rss" -v w="$wal" -v t="$turns" \
      'BEGIN {printf "%5d  %10.1f  %11s  %6.0f  %10d\n", n, ms, r, w / 1024, t}'
    start=$now
    turns=0
  fi
done
