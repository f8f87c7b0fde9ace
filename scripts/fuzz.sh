#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer) and runs each
# one for SECONDS (default 60) from its corpus in fuzz/corpus/<target>; with
# TARGET names, only those. What a run finds goes to build-fuzz/found/<target>
# (new inputs) and build-fuzz/crashes (inputs that break a target; fix the
# fault, then add the input to the target's corpus). FUZZ_SEED=N fixes the
# fuzzer's random choices: from the same corpus, a run tries nearly the same
# inputs in nearly the same order, so a short run goes over ground a longer
# run with that seed went over before (the test script uses this, so that it
# does not fail by the luck of one run; it is close, not exact: timing still
# moves a few choices).
#   [FUZZ_SEED=N] bash scripts/fuzz.sh [SECONDS] [TARGET ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
LAUNCHER=()
if command -v ccache >/dev/null; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DK900_FUZZ=ON "${LAUNCHER[@]}" >/dev/null
cmake --build build-fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in build-fuzz/fuzz/fuzz_*; do targets+=("$(basename "$t")"); done
fi
SEED=()
if [ -n "${FUZZ_SEED:-}" ]; then SEED=(-seed="$FUZZ_SEED"); fi
rm -rf build-fuzz/crashes
mkdir -p build-fuzz/crashes
for t in "${targets[@]}"; do
  corpus="fuzz/corpus/${t#fuzz_}"
  found="build-fuzz/found/${t#fuzz_}"
  # A repeatable run starts from the kept corpus alone.
  if [ -n "${FUZZ_SEED:-}" ]; then rm -rf "$found"; fi
  mkdir -p "$corpus" "$found"
  echo "== $t: ${seconds} s"
  # Every input of the corpus is run first, so a fault found before stays found.
  # The whole output goes to build-fuzz/<target>.log.
  status=0
  "build-fuzz/fuzz/$t" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 "${SEED[@]}" \
    -artifact_prefix=build-fuzz/crashes/ "$found" "$corpus" >"build-fuzz/$t.log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|Done|==|SUMMARY|[a-z ]+ fault)' "build-fuzz/$t.log" || true
  if [ "$status" -ne 0 ] || ls build-fuzz/crashes/ 2>/dev/null | grep -q .; then
    echo "fuzz: $t broke (status $status); see build-fuzz/$t.log, the inputs are in build-fuzz/crashes" >&2
    exit 1
  fi
done
