#!/usr/bin/env bash
# Installs what the build, the package and the tests need on a Debian 12 machine.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(cmake ninja-build ccache g++ qt6-base-dev libgl-dev fonts-dejavu-core clang libclang-rt-14-dev nlohmann-json3-dev
  # the Debian package: icons, dependencies, hardening flags, manual pages
  librsvg2-bin dpkg-dev file
  # its check: the desktop's validators and the shells it completes for
  lintian desktop-file-utils appstream libxml2-utils man-db shared-mime-info bash-completion fish zsh
  # a Turkish locale, where "I" is no upper-case "i": the CSV keywords test
  locales
  # the shared store: libpq to build, a server for its tests
  libpq-dev postgresql)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] && [ "${K900_NO_INSTALL:-}" = 1 ]; then
  echo "missing Debian packages: ${missing[*]}" >&2
  echo "install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
# (The locale is made once; localedef takes a second, locale-gen all of them.)
if ! locale -a 2>/dev/null | grep -qi '^tr_TR\.utf-\?8$'; then
  $SUDO localedef -i tr_TR -f UTF-8 tr_TR.UTF-8
fi
