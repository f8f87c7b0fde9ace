#!/usr/bin/env bash
# Installs what is needed, builds the programmer and starts it.
# Arguments go to the program (a .qvd file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK900_BUILD_TESTS=OFF
cmake --build build-release
exec build-release/app/k900-programmer "$@"
