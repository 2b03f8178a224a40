#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them through ctest.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
quintor_install "${quintor_packages_build[@]}" "${quintor_packages_test[@]}"
# Includes and links point down the layers only.
scripts/check_layers.sh
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
launcher=()
# ccache, keyed on paths relative to the checkout, so a fresh clone reuses earlier builds:
# CCACHE_NOHASHDIR keeps the checkout's folder, which the debug information names, out of the
# key (the object files then name the folder of the clone that first built them).
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
# The resource compiler stamps each embedded file with its modification time, which a fresh clone
# sets anew; one fixed stamp keeps its output, and so the compiler cache, the same.
export QT_RCC_SOURCE_DATE_OVERRIDE=1
cmake -S . -B build-test -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
  -DQUINTOR_SANITIZE=ON -DQUINTOR_WERROR=$werror >/dev/null
cmake --build build-test -j2
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The file readers under libFuzzer, side by side, beside the tests at the lowest priority: they
# take the processor time the tests leave while they wait on the program's timers. 90 s each
# (QUINTOR_FUZZ_SECONDS), within the tests' own time.
scripts/fuzz.sh --build
QUINTOR_FUZZ_SECONDS="${QUINTOR_FUZZ_SECONDS:-90}" QUINTOR_FUZZ_NICE=19 scripts/fuzz.sh --run &
fuzzing=$!
tests=0
(cd build-test && ctest --output-on-failure -j2) || tests=$?
fuzzed=0
wait "$fuzzing" || fuzzed=$?
[ "$tests" = 0 ] || echo "ctest FAILED"
[ "$fuzzed" = 0 ] || echo "fuzzing FAILED"
[ "$tests" = 0 ] && [ "$fuzzed" = 0 ]
