#!/usr/bin/env bash
# CPU time of a button wait that sits idle in a real window: the engine on a virtual X display
# with a window manager (the SDL back end, software rendering), a game whose button wait has a
# sprite button and a picture button and a pointer that does not move. After SETTLE seconds the
# process's user + system time is read from /proc, and again SECONDS later; the figure is the
# share of one core in between.
#
# Needs xvfb-run and openbox (scripts/install-deps.sh installs them).
# usage: bench/button_wait_idle.sh [ENGINE] [SECONDS] [SETTLE]
#   ENGINE   the morvane executable (default: build/morvane)
set -euo pipefail
cd "$(dirname "$0")/.."
engine=$(realpath "${1:-build/morvane}")
seconds=${2:-10}
settle=${3:-3}
for tool in xvfb-run openbox; do
  command -v "$tool" >/dev/null || { echo "button_wait_idle.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done
[ -x "$engine" ] || { echo "button_wait_idle.sh: no engine at $engine" >&2; exit 2; }

if [ -z "${MORVANE_IN_XVFB:-}" ]; then
  export MORVANE_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$engine" "$seconds" "$settle"
fi
export SDL_VIDEODRIVER=x11
work=$(mktemp -d /tmp/morvane-bench-XXXXXX)
export XDG_RUNTIME_DIR="$work"
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; [ -n "${pid:-}" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

mkdir -p "$work/game"
printf '%s\n' '*define' 'game' '*start' 'lsp 1,":c/2;>40,20,#ff0000#00ff00",100,100' 'spbtn 1,1' \
  'btndef ":c;>50,50,#ff00ff"' 'btn 2,300,300,50,50,0,0' 'btnwait %1' 'end' >"$work/game/0.txt"
"$engine" "$work/game" 2>"$work/engine.log" &
pid=$!
sleep "$settle"
kill -0 "$pid" 2>/dev/null || { cat "$work/engine.log" >&2; echo "button_wait_idle.sh: the engine ended" >&2; exit 1; }
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks)
sleep "$seconds"
t1=$(ticks)
hz=$(getconf CLK_TCK)
awk -v d="$((t1 - t0))" -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "button wait idle: %d ticks of 1/%d s in %d s = %.2f %% of one core\n", d, hz, s, 100 * d / (hz * s) }'
