#!/usr/bin/env bash
# The game's window against a blank SDL2 window, side by side in one run on one display: frames
# presented and CPU on each scene, the cost of a frame while a ring turns, start-up to the first
# frame, how soon a press right after the first frame is answered, and peak memory after a walk
# over the planets (in a window and headless). Run it on a display, e.g.
#   xvfb-run -a -s "-screen 0 720x1280x24" bench/measure_window.sh build
# Every line stands beside two blank windows measured at the same time: first the one that draws
# the way the game does (SDL's software renderer on the window's own surface, "blank on its
# surface"), then SDL's default (GL, "blank GL").
# PARTS= picks sections (default "idle turn startup tap memory gpu"), SCENES= the scenes measured idle;
# RUNS=, IDLE_SECONDS=, PLANETS= the counts.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-20}
idle=${IDLE_SECONDS:-30}
planets=${PLANETS:-20}
parts=${PARTS:-idle turn startup tap memory gpu}
scenes=${SCENES:-Menu SelectLevel Progress SignUp Game}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
hz=$(getconf CLK_TCK)
counter=$build/libpresent_counter.so
game=$build/hexspin
blank=$build/blank_window

# Figures taken on a busy machine say little: the load it had goes beside them.
load() { awk '{print $1, $2, $3}' /proc/loadavg; }
echo "== load average at the start: $(load) ($(nproc) cores)"
trap 'kill $(jobs -p) 2>/dev/null || true; echo "== load average at the end: $(load)"; rm -rf "$work"' EXIT

# A store two planets in, tutorial and intro seen, music off, so every scene opens the same way.
store=$work/store
mkdir -p "$store"
"$game" --headless --store "$store" --script - >/dev/null <<'SCRIPT'
set int hasTutorial 1
set int HasIntro 1
set int SoundOn 0
set int currentPlanetPattern 1
set int currentLevel 0
set text user {"id":"3c9d2f1e-7a4b-4c8d-9e6f-0a1b2c3d4e5f","lifes":5,"name":"","lastName":"","points":0,"patternPlanet":1,"email":"","planetDTO":[{"planetNumber":0,"levelDTOs":[],"hasFinished":true},{"planetNumber":1,"levelDTOs":[{"score":0,"levelNumber":0,"cantStar":0}],"hasFinished":false}],"pictureURL":""}
SCRIPT

# start NAME CMD...: runs CMD in the background with a present counter; its pid in pid_NAME.
start() {
  local name=$1
  shift
  PRESENT_COUNT_FILE=$work/$name.presents LD_PRELOAD=$counter "$@" >/dev/null 2>&1 &
  printf -v "pid_$name" '%s' $!
}
stop() { kill -TERM "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }
# CPU time in clock ticks of the process's threads now alive, from the scheduler's nanoseconds
# (finer than the 10 ms steps of /proc/PID/stat, which a 4 s measurement would make coarse).
ticks() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk -v hz="$hz" '{ns += $1} END {printf "%.3f\n", ns * hz / 1e9}'; }
presents() { od -An -t u8 "$work/$1.presents" 2>/dev/null | tr -d ' ' || echo 0; }

# report LABEL TICKS PRESENTS SECONDS: CPU share, presents a second and CPU a present.
report() {
  awk -v l="$1" -v t="$2" -v p="$3" -v s="$4" -v hz="$hz" 'BEGIN {
    ms = p > 0 ? 1000 * t / hz / p : 0
    printf "%s %5.2f %% of a core, %5.1f presents/s, %6.3f ms CPU a present\n", l, 100 * t / hz / s, p / s, ms }'
}

# side_by_side LABEL SETTLE SECONDS GAME-ARGS...: the game and both blank windows at once, all
# measured over the same SECONDS after SETTLE: the blank on its surface (drawing the way the game
# does by default) and the blank on SDL's default renderer (GL).
side_by_side() {
  local label=$1 settle=$2 secs=$3
  shift 3
  start soft env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$blank"
  start blank "$blank"
  start game "$game" "$@"
  sleep "$settle"
  local bt0 gt0 bp0 gp0 bt1 gt1 bp1 gp1 st0 sp0 st1 sp1
  bt0=$(ticks "$pid_blank") gt0=$(ticks "$pid_game") bp0=$(presents blank) gp0=$(presents game)
  st0=$(ticks "$pid_soft") sp0=$(presents soft)
  sleep "$secs"
  bt1=$(ticks "$pid_blank") gt1=$(ticks "$pid_game") bp1=$(presents blank) gp1=$(presents game)
  st1=$(ticks "$pid_soft") sp1=$(presents soft)
  stop "$pid_game"
  stop "$pid_soft"
  stop "$pid_blank"
  echo "$label"
  local st bt gt
  st=$(awk -v a="$st0" -v b="$st1" 'BEGIN {print b - a}')
  bt=$(awk -v a="$bt0" -v b="$bt1" 'BEGIN {print b - a}')
  gt=$(awk -v a="$gt0" -v b="$gt1" 'BEGIN {print b - a}')
  report "  blank on its surface:" "$st" $((sp1 - sp0)) "$secs"
  report "  blank GL:            " "$bt" $((bp1 - bp0)) "$secs"
  report "  game:                " "$gt" $((gp1 - gp0)) "$secs"
  ratio() {  # ratio NAME BLANK-TICKS BLANK-PRESENTS
    awk -v n="$1" -v g="$gt" -v b="$2" -v gp=$((gp1 - gp0)) -v bp="$3" 'BEGIN {
      printf "  game / %s: CPU %s", n, (b > 0 ? sprintf("%.3f", g / b) : "-")
      if (gp > 0 && bp > 0 && b > 0) printf ", CPU a present %.2f", (g / gp) / (b / bp)
      print "" }'
  }
  ratio "blank on its surface" "$st" $((sp1 - sp0))
  ratio "blank GL" "$bt" $((bp1 - bp0))
}
if [[ $parts == *idle* ]]; then
  echo "== CPU and presents over ${idle} s, each scene untouched (after it settles), beside the blank windows"
  for scene in $scenes; do
    side_by_side "$scene" 6 "$idle" --store "$store" --seed 1 --scene "$scene"
  done
fi

if [[ $parts == *turn* ]]; then
  # Ring turns back to back in the window, a tap as soon as the last turn is over, for the level's
  # first 14 moves (5 s from 5 s on); measured over 4 s of them.
  {
    echo "wait 5"
    for _ in $(seq 7); do printf 'tap rotate9\nwait 0.35\ntap rotate5\nwait 0.35\n'; done
    echo "wait 2"
  } >"$work/turn.script"
  echo "== frames while rings turn, 4 s, beside the blank windows"
  side_by_side "ring turns" 5.5 4 --store "$store" --seed 1 --scene Game --script "$work/turn.script"
fi
if [[ $parts == *turn* || $parts == *gpu* ]]; then
  {
    echo "wait 5"
    for _ in $(seq 7); do printf 'tap rotate9\nwait 0.35\ntap rotate5\nwait 0.35\n'; done
    echo "wait 2"
  } >"$work/turn.script"
fi

first_frame() {  # prints the "first frame N ms" of one start
  HEXSPIN_FIRST_FRAME_LOG=1 timeout -s TERM 2 "$@" 2>&1 | sed -n 's/^.*first frame \([0-9]*\) ms.*/\1/p' | head -1 || true
}
stats() {  # median, quartiles and range of the numbers on standard input
  sort -n | awk '{v[NR] = $1} END {
    if (NR == 0) { print "no figures"; exit }
    printf "median %d ms (quartiles %d-%d, range %d-%d, %d starts)\n", v[int((NR + 1) / 2)], v[int((NR + 3) / 4)],
      v[int((3 * NR + 3) / 4)], v[1], v[NR], NR }'
}

if [[ $parts == *startup* ]]; then
  echo "== start-up to the first frame, $runs starts of each, interleaved"
  # One cache directory for all, warmed first: the graphics driver keeps its compiled shaders there,
  # the game the images it drew (in hexspin/). A first run after a build finds no images there: each
  # round empties the game's part before a first start of a scene, and the start after it is a later
  # run, which finds what the first one kept.
  export XDG_CACHE_HOME=$work/cache
  mkdir -p "$XDG_CACHE_HOME"
  for scene in Menu Game; do timeout -s TERM 3 "$game" --store "$store" --scene $scene >/dev/null 2>&1 || true; done
  timeout -s TERM 1 "$blank" >/dev/null 2>&1 || true
  series="soft blank menu-first menu game-first game"
  for f in $series; do : >"$work/ff-$f"; done
  for _ in $(seq "$runs"); do
    first_frame env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$blank" >>"$work/ff-soft"
    first_frame "$blank" >>"$work/ff-blank"
    rm -rf "$XDG_CACHE_HOME/hexspin"
    first_frame "$game" --store "$store" >>"$work/ff-menu-first"
    first_frame "$game" --store "$store" >>"$work/ff-menu"
    rm -rf "$XDG_CACHE_HOME/hexspin"
    first_frame "$game" --store "$store" --scene Game >>"$work/ff-game-first"
    first_frame "$game" --store "$store" --scene Game >>"$work/ff-game"
  done
  echo "  blank on its surface:        $(stats <"$work/ff-soft")"
  echo "  blank GL:                    $(stats <"$work/ff-blank")"
  echo "  game, Menu, first run:       $(stats <"$work/ff-menu-first")"
  echo "  game, Menu, later run:       $(stats <"$work/ff-menu")"
  echo "  game, Game, first run:       $(stats <"$work/ff-game-first")"
  echo "  game, Game, later run:       $(stats <"$work/ff-game")"
  for f in menu-first menu game-first game; do
    for b in soft blank; do
      name="blank on its surface"
      [[ $b == blank ]] && name="blank GL"
      printf '  paired, %-10s - %-20s %s\n' "$f" "$name:" "$(paste "$work/ff-$f" "$work/ff-$b" | awk 'NF == 2 {print $1 - $2}' | stats)"
    done
  done
  unset XDG_CACHE_HOME
fi

if [[ $parts == *tap* ]]; then
  # A press (xdotool, held down, so no tap fires and no scene loads) sent as soon as the game logs
  # its first frame (the log is looked at every millisecond); the game logs when the frame that
  # took it is done, on the same clock.
  command -v xdotool >/dev/null || { echo "the tap part needs xdotool (apt-get install xdotool)" >&2; exit 1; }
  echo "== the first press right after the first frame, $runs starts of the Menu"
  export XDG_CACHE_HOME=$work/cache
  mkdir -p "$XDG_CACHE_HOME"
  : >"$work/tap-latency"
  : >"$work/tap-after"
  for _ in $(seq "$runs"); do
    log=$work/tap.log
    : >"$log"
    HEXSPIN_FIRST_FRAME_LOG=1 "$game" --store "$store" >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 3000); do grep -q 'first frame' "$log" && break; sleep 0.001; done
    win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    if [[ -n $win ]]; then
      xdotool mousemove --window "$win" 200 100
      sent=$(date +%s%3N)  # before the press: the figure includes starting xdotool (a few ms)
      xdotool mousedown 1
      for _ in $(seq 300); do grep -q 'first tap answered' "$log" && break; sleep 0.01; done
      xdotool mouseup 1
      sed -n 's/^.*first tap answered at \([0-9.]*\) ms (\([0-9.]*\) ms after.*/\1 \2/p' "$log" | head -1 |
        awk -v s="$sent" -v lat="$work/tap-latency" -v aft="$work/tap-after" \
          '{ printf "%d\n", $1 - s >>lat; printf "%d\n", $2 >>aft }'
    fi
    stop "$pid"
  done
  echo "  press sent to its frame done:         $(stats <"$work/tap-latency")"
  echo "  first frame to that frame done:       $(stats <"$work/tap-after")"
  unset XDG_CACHE_HOME
fi

peak() { awk '/Maximum resident/ {printf "%.1f MB", $6 / 1024}'; }

if [[ $parts == *memory* || $parts == *gpu* ]]; then
  "$here/planet_walk.sh" "$planets" >"$work/walk.script"
  SETTLE_SECONDS=2 "$here/planet_walk.sh" "$planets" >"$work/walk-window.script"
  walk_store=$work/walk-store
  # peak_of CMD...: the peak resident memory of a run, and whether it ended well.
  peak_of() {
    local rc=0 out
    out=$(/usr/bin/time -v "$@" 2>&1 >/dev/null) || rc=$?
    printf '%s' "$(awk '/Maximum resident/ {printf "%.1f MB", $6 / 1024}' <<<"$out")"
    # A run that timeout ended (124) ended as meant.
    [[ $rc == 0 || $rc == 124 ]] || printf ' (exit code %s)' "$rc"
  }
  bs=$(peak_of timeout -s TERM 10 env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$blank")
  b=$(peak_of timeout -s TERM 10 "$blank")
  bt=$(peak_of timeout -s TERM 10 "$blank" --texture)
fi

if [[ $parts == *memory* ]]; then
  echo "== peak memory"
  m=$(peak_of timeout -s TERM 10 "$game" --store "$store")
  rm -rf "$walk_store" && mkdir -p "$walk_store"
  w=$(peak_of "$game" --store "$walk_store" --script "$work/walk-window.script")
  rm -rf "$walk_store" && mkdir -p "$walk_store"
  h=$(peak_of "$game" --headless --store "$walk_store" --script "$work/walk.script")
  echo "  blank on its surface (10 s): $bs;  blank GL: $b (drawing a texture $bt)"
  echo "  game at the menu (10 s): $m"
  echo "  game after visiting $planets planets: in a window $w, headless $h"
fi

if [[ $parts == *gpu* ]]; then
  # The game on SDL's accelerated renderer, which draws the whole window every frame, beside the
  # blank windows; its memory against the GL blank drawing a texture (what the driver takes).
  echo "== --renderer gpu"
  side_by_side "Game untouched, gpu" 6 "$idle" --renderer gpu --store "$store" --seed 1 --scene Game
  side_by_side "ring turns, gpu" 5.5 4 --renderer gpu --store "$store" --seed 1 --scene Game --script "$work/turn.script"
  m=$(peak_of timeout -s TERM 10 "$game" --renderer gpu --store "$store")
  rm -rf "$walk_store" && mkdir -p "$walk_store"
  w=$(peak_of "$game" --renderer gpu --store "$walk_store" --script "$work/walk-window.script")
  echo "  blank on its surface (10 s): $bs;  blank GL: $b (drawing a texture $bt)"
  echo "  game, gpu, at the menu (10 s): $m; after visiting $planets planets: $w"
fi
