#!/usr/bin/env bash
# Builds the Debian package k900 into build-package/: an optimised build of
# what the package holds (no tests, no benchmarks), with Debian's hardening
# flags. Install it with: sudo apt-get install ./build-package/k900_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DK900_BUILD_TESTS=OFF -DK900_BUILD_BENCH=OFF -DK900_MANUAL_IMAGES=ON "${launcher[@]}"
cmake --build build-package -j "${K900_JOBS:-$(nproc)}"
rm -f build-package/k900_*.deb
(cd build-package && cpack -G DEB)
ls build-package/k900_*.deb
