#!/usr/bin/env bash
# bench/figures, the benches' arithmetic, on small runs whose answers are
# worked out by hand: the median of odd and even counts and of none, the
# medians of key=value runs with words and unmeasured ("-") figures, and
# the ratios game / floor, most_1s as a difference and a floor of 0 left out.
#   bench_figures_test.sh REPOSITORY
set -euo pipefail
figures=$1/bench/figures
work=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-bench-figures.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
expect() {
  local what=$1 want=$2 got=$3
  if [[ $got != "$want" ]]; then
    echo "FAIL: $what: want '$want', got '$got'" >&2
    failures=$((failures + 1))
  fi
}

while IFS='|' read -r numbers format want; do
  expect "median of '$numbers' ($format)" "$want" \
    "$(tr ' ' '\n' <<<"$numbers" | "$figures" median ${format:+"$format"})"
done <<'CASES'
3 1 2||2
10 2 4 8||6
0.1 0.2||0.15000000000000002
262 268.5 250 270|%.1f|265.2
||-
CASES

printf '%s\n' 'fps=59 peak_mb=100 renderer=opengl space_p50=-' \
  'fps=61 peak_mb=120 renderer=software space_p50=-' \
  'fps=60 peak_mb=110.5 renderer=opengl space_p50=-' >"$work/game"
printf '%s\n' 'start_ms=12345.6' >"$work/start"
expect medians "start_ms=1.235e+04 fps=60 peak_mb=110.5 renderer=opengl space_p50=-" \
  "$("$figures" medians "$work/start" "$work/game")"

printf '%s\n' 'fps=60 most_1s=60 cpu_ms=2 server_ms=0' 'fps=30 most_1s=31 cpu_ms=9 server_ms=0' >"$work/g"
printf '%s\n' 'fps=60 most_1s=59 cpu_ms=4 server_ms=0' 'fps=60 most_1s=60 cpu_ms=3 server_ms=1' >"$work/f"
expect ratios "fps=0.75 most_1s=-14 cpu_ms=1.75 server_ms=0.00" "$("$figures" ratios "$work/g" "$work/f")"

((failures == 0)) || exit 1
echo "bench/figures: every case as worked out"
