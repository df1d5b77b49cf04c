#!/usr/bin/env bash
# Start-up to the first frame, idle CPU and peak memory of the game's window against a blank SDL2
# window, side by side on one display, and of a headless run. Run it on a display, e.g.
#   xvfb-run -a -s "-screen 0 720x1280x24" bench/measure_window.sh build
set -euo pipefail
build=${1:-build}
runs=${RUNS:-10}
idle=${IDLE_SECONDS:-30}
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
game=("$build/hexspin" --store "$store")
blank=("$build/blank_window")

# A first run makes the player record, so every measured run starts the same way.
timeout -s TERM 2 "${game[@]}" >/dev/null 2>&1 || true

first_frame() {  # median of the "first frame N ms" lines of $runs starts
  for _ in $(seq "$runs"); do
    HEXSPIN_FIRST_FRAME_LOG=1 timeout -s TERM 2 "$@" 2>&1 | sed -n 's/^first frame \([0-9]*\) ms.*/\1/p'
  done | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)] " ms (median of " NR ")"}'
}

idle_cpu() {  # percent of one core over $idle seconds, after 5 s to settle
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 5
  local a b
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$idle"
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v t="$((b - a))" -v s="$idle" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f %% of a core\n", 100 * t / hz / s}'
}

peak_rss() {  # peak resident memory of a 10 s run
  /usr/bin/time -v timeout -s TERM 10 "$@" 2>&1 >/dev/null | awk '/Maximum resident/ {printf "%.1f MB\n", $6 / 1024}'
}

echo "start-up to the first frame:  blank $(first_frame "${blank[@]}"),  game $(first_frame "${game[@]}")"
echo "idle CPU over ${idle} s:          blank $(idle_cpu "${blank[@]}"),  game $(idle_cpu "${game[@]}")"
echo "peak memory:                  blank $(peak_rss "${blank[@]}"),  blank with one texture $(peak_rss \
  "${blank[@]}" --texture),  game $(peak_rss "${game[@]}")"
printf 'screenshot %s/shot.png\nwait 3\n' "$store" >"$store/shot.script"
echo "headless peak memory:         $(/usr/bin/time -v "$build/hexspin" --headless --store "$store" \
  --script "$store/shot.script" 2>&1 >/dev/null | awk '/Maximum resident/ {printf "%.1f MB\n", $6 / 1024}') (3 s and a screenshot)"
