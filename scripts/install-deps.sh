#!/usr/bin/env bash
# Installs everything the project needs to build, run and test, from Debian 12 packages only.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config ccache
  # Qt 6 and coroutines
  qt6-base-dev qt6-networkauth-dev qcoro-qt6-dev libgl-dev qtkeychain-qt6-dev
  # data, documents and printing
  nlohmann-json3-dev libsqlite3-dev libzint-dev libxlsxwriter-dev libminizip-dev libcups2-dev
  # tests, benchmarks and the stand-in back end
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  poppler-utils zbar-tools xvfb xauth fonts-dejavu-core
  # reading back what the program writes (CSV, XLSX) and a comma-decimal locale for tests
  python3 python3-openpyxl locales
  # another program reading the shop file beside the running one (tests)
  sqlite3
  # driving the program under a virtual display and taking screenshots (README, developer notes)
  xdotool imagemagick openbox
  cups printer-driver-cups-pdf
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
