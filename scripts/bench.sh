#!/usr/bin/env bash
# Installs what is needed, builds optimised (as the programmer is), and runs every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK900_BUILD_TESTS=OFF
cmake --build build-bench --target bench_link bench_programwindow bench_startup bench_soak bench_fleet bench_channelcsv bench_store
build-bench/bench/bench_link
build-bench/bench/bench_programwindow
build-bench/bench/bench_startup
build-bench/bench/bench_soak
build-bench/bench/bench_fleet
build-bench/bench/bench_channelcsv
build-bench/bench/bench_store
