#!/usr/bin/env bash
# Installs what is needed, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then each fuzz target from its
# corpus and for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
LAUNCHER=()
if command -v ccache >/dev/null; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DK900_SANITIZE=ON "${LAUNCHER[@]}"
cmake --build build-test
(cd build-test && ctest --output-on-failure -j "$(nproc)")
bash scripts/fuzz.sh 20
