#!/usr/bin/env bash
# Takes the user manual's screenshots from the program itself (offscreen) and
# puts them beside the manual in build-release/app/manual/images, where Help
# and the package find them. The build takes them too; this takes them anew.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK900_BUILD_TESTS=OFF -DK900_MANUAL_IMAGES=ON
cmake --build build-release --target k900-screenshots
rm -f build-release/doc/screenshots/screenshots.stamp
cmake --build build-release --target k900_manual_images
echo "The manual: build-release/app/manual/index.html"
