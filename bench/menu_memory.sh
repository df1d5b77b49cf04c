#!/usr/bin/env bash
# What the game holds resident at the menu, headless, split the way the kernel counts it: the
# peak (VmHWM), the anonymous pages (heap, stacks, pages of libraries written at loading) and the
# file-backed pages (the program's and every library's code and read-only data, as far as they
# were touched, in 64 KB steps of the kernel's fault-around), and the files that hold the most.
#   bench/menu_memory.sh BINARY...            # RUNS=3 rounds, the binaries alternated; TOP=25 files
# Each run: `wait 3` at the menu with the in-process stand-in up and the game services signed in,
# read after 5 s from /proc/PID/status and /proc/PID/smaps. Linux only.
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 BINARY..." >&2; exit 2; }
runs=${RUNS:-3}
top=${TOP:-25}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {  # measure BINARY OUT: one run, its status line into OUT.status, its files into OUT.files
  local bin=$1 out=$2 store pid
  store=$(mktemp -d "$work/store.XXXX")
  (printf 'wait 3\n'; sleep 7) | "$bin" --headless --store "$store/st" --script - >/dev/null 2>&1 &
  pid=$!
  sleep 5
  awk '/^(VmHWM|RssAnon|RssFile):/ {printf "%s %.1f MB  ", $1, $2 / 1024}' /proc/$pid/status >"$out.status"
  awk '/^[0-9a-f]+-[0-9a-f]+ / {f = $6} /^Rss:/ {if (f != "") r[f] += $2}
       END {for (k in r) printf "%d %s\n", r[k], k}' /proc/$pid/smaps >"$out.files"
  wait $pid || true
}

for ((r = 1; r <= runs; r++)); do
  for ((i = 1; i <= $#; i++)); do
    measure "${!i}" "$work/$i.$r"
  done
done
for ((i = 1; i <= $#; i++)); do
  echo "== ${!i}"
  for ((r = 1; r <= runs; r++)); do echo "  $(cat "$work/$i.$r.status")"; done
  # Each file's resident kB, the median over the runs.
  cat "$work/$i".*.files | awk '{k = $2; v[k] = v[k] " " $1} END {for (k in v) print k v[k]}' |
    while read -r name values; do
      printf '%s %s\n' "$(tr ' ' '\n' <<<"$values" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')" "$name"
    done | sort -rn | head -"$top" | awk '{printf "  %6d kB  %s\n", $1, $2}'
done
