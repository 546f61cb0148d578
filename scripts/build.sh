#!/usr/bin/env bash
# Configures and builds the project into ./build (or $VELNO_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${VELNO_BUILD_DIR:-build}"
jobs="${VELNO_JOBS:-$(nproc)}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$jobs"
