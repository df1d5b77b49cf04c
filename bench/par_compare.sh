#!/usr/bin/env bash
# Compares two ParLevel CSVs (HEXSPIN_SOLVER_CSV of bench_solver, one line a pattern: planet,
# level, seed, pattern, moves, lower bound, proven) pattern by pattern, per planet: how many each
# proved, optima that differ where both proved (must be none), bounds above an optimum the other
# proved (must be none), and how far an unproven "<= Y" of each lies over the optimum the other
# proved (median and largest).
#   bench/par_compare.sh before.csv after.csv
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 BEFORE.csv AFTER.csv" >&2; exit 2; }
awk -F, '
  FNR == 1 { run++ }
  { key = $1 "," $2 "," $3 "," $4; planet[key] = $1; moves[run, key] = $5; lower[run, key] = $6
    proven[run, key] = $7; seen[run, key] = 1; planets[$1] = 1 }
  function median(list, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && list[j - 1] > list[j]; j--) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
    return n ? list[int((n + 1) / 2)] : "-"
  }
  END {
    printf "%-7s %-9s %-9s %-10s %-12s %-22s %-22s\n", "planet", "proven 1", "proven 2", "optima !=", "bound over", "1 unproven: excess", "2 unproven: excess"
    for (p in planets) order[++np] = p + 0
    for (i = 2; i <= np; i++) for (j = i; j > 1 && order[j - 1] > order[j]; j--) { t = order[j]; order[j] = order[j - 1]; order[j - 1] = t }
    for (i = 1; i <= np; i++) {
      p = order[i]; n1 = n2 = p1 = p2 = differ = over = 0; split("", e1); split("", e2); m1 = m2 = 0; x1 = x2 = 0
      for (key in planet) {
        if (planet[key] != p) continue
        if (seen[1, key]) { n1++; p1 += proven[1, key] }
        if (seen[2, key]) { n2++; p2 += proven[2, key] }
        if (!seen[1, key] || !seen[2, key]) continue
        if (proven[1, key] && proven[2, key] && moves[1, key] != moves[2, key]) differ++
        if (proven[2, key] && lower[1, key] > moves[2, key]) over++
        if (proven[1, key] && lower[2, key] > moves[1, key]) over++
        if (!proven[1, key] && proven[2, key]) { e1[++m1] = moves[1, key] - moves[2, key]; if (e1[m1] > x1) x1 = e1[m1] }
        if (!proven[2, key] && proven[1, key]) { e2[++m2] = moves[2, key] - moves[1, key]; if (e2[m2] > x2) x2 = e2[m2] }
      }
      printf "%-7d %-9s %-9s %-10d %-12d %-22s %-22s\n", p, p1 "/" n1, p2 "/" n2, differ, over,
        m1 " (median " median(e1, m1) ", max " x1 ")", m2 " (median " median(e2, m2) ", max " x2 ")"
    }
  }' "$1" "$2"
