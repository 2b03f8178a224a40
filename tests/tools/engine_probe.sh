#!/usr/bin/env bash
# A probe, not a test: self-play runs against the test engine standing in for stock engines (it
# answers ABOUT a second late and rejects unknown INFO keys, or sends lines after an aborted
# game), at 20, 50 and 200 ms turn times; prints how far each run got.
# Usage: engine_probe.sh QUINTOR-LAB TEST-ENGINE [GAMES]
set -u
lab="$1"
engine="$2"
games="${3:-20}"
err="$(mktemp)"
trap 'rm -f "$err"' EXIT
for mode in stock+lateabout stock stray; do
  for turn in 20 50 200; do
    start=$(date +%s%N)
    out="$(timeout 300 "$lab" selfplay --games "$games" --seed 1 --turn-ms "$turn" \
      --opponent-cmd "$engine $mode" 2>"$err")"
    rc=$?
    ms=$((($(date +%s%N) - start) / 1000000))
    played="$(grep -o '"games":[0-9]*' <<<"$out" | head -1 | cut -d: -f2)"
    aborted="$(grep -o '"aborted":[0-9]*' <<<"$out" | head -1 | cut -d: -f2)"
    printf '%-16s %3s ms: exit %s, games %s, aborted %s, %s ms %s\n' "$mode" "$turn" "$rc" \
      "${played:--}" "${aborted:--}" "$ms" "$(head -c 100 "$err")"
  done
done
