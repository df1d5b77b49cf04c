#!/usr/bin/env bash
# What a run's resident memory is made of at its peak: the process's mappings sampled every 50 ms
# (/proc/PID/smaps), and at the sample with the most resident memory, the resident kilobytes of
# each mapped file (libraries' code and data), of the heap and other private memory, and of
# shared memory (a window's surface on X11), largest first. Run on a display for a window:
#   DISPLAY=:57 bench/rss_parts.sh build/hexspin --store DIR --script WALK
#   bench/rss_parts.sh build/hexspin --headless --store DIR --script WALK
# TOP= picks how many mappings are listed (default 25).
set -euo pipefail
top=${TOP:-25}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$@" >/dev/null 2>&1 &
pid=$!
best=0
while kill -0 "$pid" 2>/dev/null; do
  if cp /proc/"$pid"/smaps "$work/now" 2>/dev/null; then
    rss=$(awk '/^Rss:/ {s += $2} END {print s + 0}' "$work/now")
    if ((rss > best)); then
      best=$rss
      mv "$work/now" "$work/peak"
    fi
  fi
  sleep 0.05
done
wait "$pid" || true
[[ -f $work/peak ]] || { echo "no sample taken" >&2; exit 1; }
echo "peak resident: $((best / 1024)) MB"
# Each mapping's header line names its file (or [heap], [stack], nothing for anonymous memory);
# its Rss line follows.
awk '
  /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6 ? $6 : "(anonymous)"); if (name ~ /^\/SYSV|shm/) name = "(shared memory)"; next }
  /^Rss:/ { rss[name] += $2 }
  END { for (n in rss) if (rss[n] > 0) printf "%8d kB  %s\n", rss[n], n }
' "$work/peak" | sort -rn | head -"$top"
awk '
  /^[0-9a-f]+-[0-9a-f]+ / { file = (NF >= 6 && $6 ~ /^\//); next }
  /^Rss:/ { if (file) f += $2; else a += $2 }
  END { printf "files %d kB, the rest (heap, stacks, anonymous, shared) %d kB\n", f, a }
' "$work/peak"
