#!/usr/bin/env bash
# Installs what is needed, builds, starts the stand-in back end on loopback and the program
# pointed at it. The stand-in stops when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build="${VELNO_BUILD_DIR:-build}"
port="${VELNO_STANDIN_PORT:-8080}"
standin_pid=""
if [ -x "$build/velnopos-standin" ]; then
  "$build/velnopos-standin" --port "$port" --data "${VELNO_STANDIN_DATA:-$HOME/.local/share/velnopos-standin}" &
  standin_pid=$!
  trap '[ -n "$standin_pid" ] && kill "$standin_pid" 2>/dev/null || true' EXIT
  export VELNO_BASE_URL="http://127.0.0.1:$port"
fi
"$build/velnopos"
