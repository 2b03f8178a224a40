#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/) and runs them; prints the aggregates of
# several repetitions, the engine's figures for the reference and the fast path side by side,
# and then the medians alone. Extra arguments go to the benchmark programs, e.g.
# --benchmark_filter=prune. REPETITIONS sets the number of repetitions (default 9). Ends with the
# long comparison of the fast engine with the reference: a million lookups (COMPARE_LOOKUPS).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
quintor_install "${quintor_packages_build[@]}" "${quintor_packages_test[@]}"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
  -DQUINTOR_SANITIZE=OFF -DQUINTOR_WERROR=OFF >/dev/null
cmake --build build-bench -j2 --target engine_bench store_bench engine_compare
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for bench in engine_bench store_bench; do
  ./build-bench/bench/$bench --benchmark_repetitions="${REPETITIONS:-9}" \
    --benchmark_report_aggregates_only=true "$@" | tee -a "$out"
done
echo
echo "medians:"
grep '_median' "$out"
echo
./build-bench/tests/reference/engine_compare --lookups "${COMPARE_LOOKUPS:-1000000}" --seconds 3600
