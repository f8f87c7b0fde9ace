#!/usr/bin/env bash
# Builds k900.exe for 64-bit Windows with MinGW-w64 (static runtime: no DLL
# beside it but the system's) and runs its tests under Wine against the
# Linux build's virtual radios.
#
#   bash scripts/windows.sh [LINUX_K900]
#
# LINUX_K900 is the Linux tool that serves the virtual radios and gives the
# reference results (scripts/test.sh passes its own); without it, the k900
# target of build-release is built. The program is build-windows/cli/k900.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 cmake ninja-build nlohmann-json3-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
LAUNCHER=()
if command -v ccache >/dev/null; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release "${LAUNCHER[@]}"
cmake --build build-windows --target k900

LINUX_K900=${1:-}
if [ -z "$LINUX_K900" ]; then
  bash scripts/install-deps.sh
  # -O2: GCC 12 gives a false -Wrestrict alarm in libstdc++ at -O3.
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    "${LAUNCHER[@]}"
  cmake --build build-release --target k900
  LINUX_K900=build-release/cli/k900
fi
bash tests/windows/wine-tests.sh build-windows/cli/k900.exe "$LINUX_K900" build-windows/wine-tests
