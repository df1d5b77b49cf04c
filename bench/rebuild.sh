#!/usr/bin/env bash
# How much a change to a much-included header costs: for each of two revisions, the units that
# rebuild after touching each header, the rebuild's wall and CPU time (ninja and the compilers and
# linkers under it, as /usr/bin/time counts them), and the whole test suite's wall time; the two
# revisions alternate run by run, so a load that comes and goes falls on both (bench/README.md):
#   bench/rebuild.sh BEFORE_REV [AFTER_REV]        # AFTER_REV defaults to HEAD
# Environment: RUNS (4), JOBS (4), WORK (/tmp/hexspin-rebuild: the two source trees and builds,
# kept between calls so a second call skips the full builds), HEADERS (the headers to touch, paths
# in the tree; one a revision lacks is left out there), TESTS=0 to skip the test suite's timing.
# Each timed run is printed as it ends, the medians at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
before=${1:?usage: bench/rebuild.sh BEFORE_REV [AFTER_REV]}
after=${2:-HEAD}
runs=${RUNS:-4}
jobs=${JOBS:-4}
work=${WORK:-/tmp/hexspin-rebuild}
read -r -a headers <<<"${HEADERS:-src/platform/engine/engine.h src/board/rings.h}"
command -v ninja >/dev/null || { echo "rebuild: needs ninja (apt-get install ninja-build)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "rebuild: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

names=(before after)
revs=("$before" "$after")
mkdir -p "$work"
for i in 0 1; do
  name=${names[$i]}
  commit=$(git -C "$root" rev-parse --verify "${revs[$i]}^{commit}")
  src=$work/$name/src
  build=$work/$name/build
  if [ "$(cat "$work/$name/commit" 2>/dev/null)" != "$commit" ]; then
    rm -rf "$work/$name"
    mkdir -p "$src"
    git -C "$root" archive "$commit" | tar -x -C "$src"
    echo "$commit" >"$work/$name/commit"
  fi
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  echo "rebuild: building $name (${commit:0:9}) in full"
  ninja -C "$build" -j "$jobs" >/dev/null
done

units() { jq length "$1/compile_commands.json" 2>/dev/null || grep -c '"file":' "$1/compile_commands.json"; }

echo
echo "units that rebuild after touching a header (of all the units of the tree):"
for header in "${headers[@]}"; do
  for i in 0 1; do
    name=${names[$i]}
    if [ ! -f "$work/$name/src/$header" ]; then
      printf '  %-34s %-6s absent\n' "$header" "$name"
      continue
    fi
    touch "$work/$name/src/$header"
    # Counted from a real rebuild: a dry run stops at the check of the globbed folders.
    n=$(ninja -C "$work/$name/build" -j "$jobs" | grep -c 'Building CXX object' || true)
    printf '  %-34s %-6s %4d of %d\n' "$header" "$name" "$n" "$(units "$work/$name/build")"
  done
done

# One timed rebuild: "wall user sys" in seconds.
timed() { /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" >/dev/null 2>&1; cat "$work/time"; }

declare -A results
echo
echo "timed runs (seconds: wall, user, sys):"
for run in $(seq "$runs"); do
  for header in "${headers[@]}"; do
    # Alternate which revision goes first from run to run.
    order=(0 1)
    ((run % 2 == 0)) && order=(1 0)
    for i in "${order[@]}"; do
      name=${names[$i]}
      [ -f "$work/$name/src/$header" ] || continue
      touch "$work/$name/src/$header"
      line=$(timed ninja -C "$work/$name/build" -j "$jobs")
      echo "  run $run: $header $name: $line"
      results["$header $name"]+="$line"$'\n'
    done
  done
  if [ "${TESTS:-1}" = 1 ]; then
    for i in "${order[@]}"; do
      name=${names[$i]}
      line=$(cd "$work/$name/build" && timed ctest -j "$jobs")
      echo "  run $run: tests $name: $line"
      results["tests $name"]+="$line"$'\n'
    done
  fi
done

# Median and range of one column of a list of "wall user sys" lines.
stat() {
  sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
    printf "%7.1f (%.1f-%.1f)", m, v[1], v[NR] }'
}
echo
echo "$runs runs each, alternated, -j$jobs; seconds, median (range):"
printf '  %-34s %-6s %-22s %-22s\n' "" "" "wall" "CPU (user+sys)"
keys=()
for header in "${headers[@]}"; do keys+=("$header"); done
[ "${TESTS:-1}" = 1 ] && keys+=(tests)
for key in "${keys[@]}"; do
  for name in "${names[@]}"; do
    lines=${results["$key $name"]:-}
    [ -n "$lines" ] || continue
    wall=$(printf '%s' "$lines" | awk 'NF { print $1 }' | stat)
    cpu=$(printf '%s' "$lines" | awk 'NF { print $2 + $3 }' | stat)
    label=$key
    [ "$key" = tests ] && label="the test suite (ctest -j$jobs)"
    printf '  %-34s %-6s %-22s %-22s\n' "$label" "$name" "$wall" "$cpu"
  done
done
