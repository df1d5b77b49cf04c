#!/usr/bin/env bash
# F11 on a real X display, with no window manager and under one (openbox, when installed): the
# window covers the whole display in fullscreen and goes back to its place and size after it.
# Starts its own Xvfb on a free display number; skipped (exit 77) without Xvfb, xdotool or xwininfo.
#   tests/e2e/fullscreen_x11.sh build/hexspin
set -euo pipefail
game=$1
for tool in Xvfb xdotool xwininfo xprop; do command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }; done
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display: no lock file and no socket for the number.
display=""
for n in $(seq $((300 + $$ % 200)) $((300 + $$ % 200 + 50))); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  display=:$n
  break
done
[[ -n $display ]] || { echo "no free display number"; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.05; done
xprop -root >/dev/null 2>&1 || { echo "Xvfb did not start on $display"; exit 1; }

# geometry WINDOW: "x y width height" of the window's outer corner as X has it.
geometry() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2}
    END {print x, y, w, h}'
}
# wait_for WINDOW WANT: until the window's geometry is WANT (at most 5 s); prints what it is.
wait_for() {
  local now=""
  for _ in $(seq 100); do
    now=$(geometry "$1")
    [[ $now == "$2" ]] && break
    sleep 0.05
  done
  echo "$now"
}

failed=0
check() {  # check WHAT GOT WANT
  if [[ $2 == "$3" ]]; then echo "ok: $1 ($2)"; else echo "FAILED: $1: $2, not $3"; failed=1; fi
}

play() {  # play LABEL: one run of the game, F11 twice
  local label=$1 store=$work/store-$1
  mkdir -p "$store"
  printf 'set int hasTutorial 1\nset int HasIntro 1\nset int SoundOn 0\n' |
    "$game" --headless --store "$store" --script - >/dev/null
  printf 'wait 60\n' >"$work/wait.script"
  XDG_CONFIG_HOME=$work/config-$label "$game" --store "$store" --scene Menu --script "$work/wait.script" \
    >"$work/game-$label.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  local win=""
  # A build with the sanitizers on a busy machine takes a while to open its window: up to 30 s.
  for _ in $(seq 600); do
    win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    [[ -n $win ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if [[ -z $win ]]; then
    echo "FAILED: $label: no window; the game said:"
    cat "$work/game-$label.log"
    failed=1
    kill "$pid" 2>/dev/null || true
    return
  fi
  sleep 0.5
  local before
  before=$(geometry "$win")
  xdotool key --window "$win" F11
  check "$label: fullscreen covers the display" "$(wait_for "$win" "0 0 1280 1024")" "0 0 1280 1024"
  xdotool key --window "$win" F11
  check "$label: back in its place" "$(wait_for "$win" "$before")" "$before"
  kill "$pid" 2>/dev/null || true
}

play "no window manager"
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
  play "openbox"
else
  echo "no openbox: the managed case is not run"
fi
exit $failed
