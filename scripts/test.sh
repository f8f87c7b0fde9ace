#!/usr/bin/env bash
# Installs what is needed, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test (one of them builds the Debian
# package without sanitizers and checks it: tests/package), then the tests of
# the threads with ThreadSanitizer, then k900.exe for Windows under Wine
# (scripts/windows.sh), then each fuzz target from its corpus and
# for a short while with a fixed seed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The four builds below take about 13 GB; a full disk shows up only as a
# failed link or compile, so say it first.
free_gb=$(df --output=avail -B1G . 2>/dev/null | tail -n 1 | tr -d ' ' || true)
if [[ "$free_gb" =~ ^[0-9]+$ ]] && (( free_gb < 13 )); then
  echo "test.sh: only ${free_gb} GB free here; the builds take about 13 GB, so free some space if a build fails" >&2
fi
LAUNCHER=()
if command -v ccache >/dev/null; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# Compiler caches keyed on paths relative to the checkout, so a second clone
# of the same sources (another work tree, CI) reuses what the first compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DK900_SANITIZE=ON -DK900_PACKAGE_TEST=ON "${LAUNCHER[@]}"
cmake --build build-test
# A private PostgreSQL server for the tests of the shared store, stopped at
# the end; the tests make a database each.
PG_DIR=$(mktemp -d /tmp/k900-test-pg.XXXXXX)
chmod 0755 "$PG_DIR"
stop_pg() { bash scripts/pg-server.sh stop "$PG_DIR/server" || true; rm -rf "$PG_DIR"; }
trap stop_pg EXIT
if K900_TEST_PG=$(bash scripts/pg-server.sh start "$PG_DIR/server"); then
  export K900_TEST_PG K900_TEST_PG_DIR="$PG_DIR/server"
else
  echo "test.sh: no PostgreSQL server could start; the tests of the shared store will try their own" >&2
fi
(cd build-test && ctest --output-on-failure -j "$(nproc)")
# The tests of the threads (receive assembler, sessions, serial link, virtual
# radio) once more, built with ThreadSanitizer.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DK900_TSAN=ON "${LAUNCHER[@]}"
cmake --build build-tsan --target thread_tests
(cd build-tsan && ctest --output-on-failure -j "$(nproc)" -L threads)
# k900.exe for Windows, cross-built with MinGW-w64 and tested under Wine
# against this build's virtual radios (a few minutes: see the README).
bash scripts/windows.sh build-test/cli/k900
# A fixed seed: the fuzz run here goes over what a longer run with the same
# seed went over before landing, so faults are found by scripts/fuzz.sh runs,
# not by the luck of this one.
FUZZ_SEED=1 bash scripts/fuzz.sh 20
