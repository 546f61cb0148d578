#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# Locales the number tests run under (India's English and a decimal comma); needs root.
for l in en_IN de_DE; do
  locale -a | grep -qx "$l.utf8" || localedef -i "$l" -f UTF-8 "$l.UTF-8" 2>/dev/null || true
done
# The CUPS "PDF" queue of the tests that print for real, started once before they run side by
# side; without CUPS (or root) those tests skip and say why.
bash scripts/cups-pdf-queue.sh || echo "The CUPS PDF queue is not ready: the printing tests will skip." >&2
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/velno-runtime-$(id -u)}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cd "${VELNO_BUILD_DIR:-build}"
ctest --output-on-failure -j "${VELNO_JOBS:-$(nproc)}" --timeout 300
