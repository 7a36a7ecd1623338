#!/usr/bin/env bash
# Installs what is needed, builds the engine and runs a game folder (default: the bundled demo).
# Extra arguments go to the engine, e.g. scripts/run.sh games/demo --headless --dump-state out.txt
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target morvane morvane-tool
game="${1:-$root/games/demo}"
shift || true
exec "$root/build/morvane" "$@" "$game"
