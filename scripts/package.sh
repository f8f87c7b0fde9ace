#!/usr/bin/env bash
# Builds the Debian package k900: an optimised build of what the package
# holds (no tests, no benchmarks) with Debian's flags and full hardening, in
# build-package/ or the folder given.
set -euo pipefail
usage() {
  cat <<'TEXT'
usage: bash scripts/package.sh [BUILD_FOLDER]

Builds build-package/k900_1.0_amd64.deb (or in BUILD_FOLDER). Install it with
  sudo apt-get install ./build-package/k900_*.deb

First it installs the Debian packages the build needs that are missing, with
scripts/install-deps.sh: "apt-get update" and "apt-get install -y" (through
sudo when you are not root). With K900_NO_INSTALL=1 it installs nothing: it
names what is missing and stops.
TEXT
}
case ${1:-} in
  -h | --help) usage; exit 0 ;;
  -*) usage >&2; exit 64 ;;
esac
cd "$(dirname "$0")/.."
build=${1:-build-package}
bash scripts/install-deps.sh
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The programs are stripped in the package, so no debugging information is
# compiled in the first place; the build takes much less time without it.
export DEB_CXXFLAGS_MAINT_STRIP=-g
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# Build type None: the flags are Debian's alone, as dh_cmake builds.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DK900_BUILD_TESTS=OFF -DK900_BUILD_BENCH=OFF -DK900_MANUAL_IMAGES=ON "${launcher[@]}"
cmake --build "$build" -j "${K900_JOBS:-$(nproc)}"
rm -f "$build"/k900_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/k900_*.deb
