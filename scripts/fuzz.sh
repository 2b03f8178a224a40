#!/usr/bin/env bash
# Builds the libFuzzer targets (the file readers and quintor-lab's pattern and password
# readers) with clang in build-fuzz/ and runs each for a bounded time
# (QUINTOR_FUZZ_SECONDS, default 30; 0 skips), side by side. The corpus grows in fuzz-corpus/,
# starting from the seeds in fuzz/seeds/. Any crash, leak or sanitizer report fails the run.
#   scripts/fuzz.sh            build, then run
#   scripts/fuzz.sh --build    build only
#   scripts/fuzz.sh --run      run what was built (QUINTOR_FUZZ_NICE: at that priority)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${QUINTOR_FUZZ_SECONDS:-30}"
[ "$seconds" -gt 0 ] || { echo "fuzzing skipped"; exit 0; }
step="${1:-all}"
targets=(knowledge_file hall_of_fame pattern_text password_line)
seeds=(knowledge hall_of_fame pattern_text password_line)

if [ "$step" != --run ]; then
  launcher=()
  # The same compiler cache as ./test.sh, keyed on paths relative to the checkout.
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  fi
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DQUINTOR_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j2 --target "${targets[@]/#/fuzz_}"
fi
[ "$step" != --build ] || exit 0

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  mkdir -p "fuzz-corpus/$t" "build-fuzz/artifacts/$t"
  nice -n "${QUINTOR_FUZZ_NICE:-0}" build-fuzz/fuzz/fuzz_$t -max_total_time="$seconds" \
    -print_final_stats=1 -max_len=36100 -artifact_prefix="build-fuzz/artifacts/$t/" \
    "fuzz-corpus/$t" "fuzz/seeds/${seeds[$i]}" >"build-fuzz/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if ! wait "${pids[$i]}"; then
    failed=1
    echo "fuzz_$t FAILED:"
    tail -n 40 "build-fuzz/fuzz_$t.log"
  fi
  execs=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "build-fuzz/fuzz_$t.log" | grep -o '[0-9]*$' || echo "?")
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/fuzz_$t.log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz_$t: ${seconds}s, $runs runs, $execs execs/s, corpus $(ls "fuzz-corpus/$t" | wc -l) files"
done
exit $failed
