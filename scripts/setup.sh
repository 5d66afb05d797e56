#!/usr/bin/env bash
# Installs every Debian package Quorvane needs to build, test and play.
# Safe to run again: packages already present are left as they are.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev
  libcpp-httplib-dev libssl-dev libpq-dev postgresql
  libsqlite3-dev sqlite3
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev libicu-dev
  fonts-noto-core fonts-noto-cjk fonts-noto-ui-core
  fonts-dejavu-core
  xdg-utils
)
# The fuzz preset builds with clang and its libFuzzer runtime; only `scripts/setup.sh --fuzz` adds them.
if [ "${1:-}" = "--fuzz" ]; then PACKAGES+=(clang libclang-rt-14-dev); fi

say() { printf '[setup] %s\n' "$*"; }

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    say "run as root (or install sudo) so packages can be installed"; exit 1; fi
else
  SUDO=
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  say "all ${#PACKAGES[@]} packages already installed"
else
  say "installing ${#missing[@]} packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq || say "package index update failed; trying with the cached index"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
say "done"
