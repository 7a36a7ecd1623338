# Shared by the real-window tests: a virtual X display with a window manager, the engine started
# on it, and screenshots of the whole display. Each test script sources this file and calls
# start_display "$0" "$@" first; it re-runs the script under xvfb-run.
set -euo pipefail

start_display() {
  if [ -z "${MORVANE_IN_XVFB:-}" ]; then
    export MORVANE_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$@"
  fi
  export SDL_VIDEODRIVER=x11
  # Under the sanitizers the display libraries that SDL loads and unloads leave allocations
  # behind that the leak checker can no longer place; leaks are checked by the headless tests.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  work=$(mktemp -d)
  export XDG_RUNTIME_DIR="$work"  # the instance lock of this run only
  shots="${MORVANE_SCREENSHOT_DIR:-$work/shots}"
  mkdir -p "$shots"
  openbox >/dev/null 2>&1 &
  wm_pid=$!
  trap 'kill $wm_pid 2>/dev/null || true; [ -n "${engine_pid:-}" ] && kill -9 $engine_pid 2>/dev/null; rm -rf "$work"' EXIT
  sleep 1
}

# start_engine ENGINE GAMEDIR: starts it and waits for its window; sets engine_pid and wid.
start_engine() {
  "$1" "$2" 2>"$work/engine.log" &
  engine_pid=$!
  wid=""
  for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --pid "$engine_pid" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "the engine window did not appear"
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
  sleep 0.3
}

# shot NAME: a screenshot of the display as $shots/NAME.png.
shot() { import -window root "$shots/$1.png"; }
# window_shot NAME: a screenshot of the engine's window alone (no decorations), as $shots/NAME.png.
window_shot() { import -window "$wid" "$shots/$1.png"; }

# has_colour NAME RRGGBB: whether the screenshot has a pixel of exactly that colour.
has_colour() {
  local histogram
  histogram=$(convert "$shots/$1.png" -format %c histogram:info:-)
  [[ "${histogram^^}" == *"#${2^^} "* ]]
}

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/engine.log" ] && cat "$work/engine.log" >&2
  exit 1
}

# wait_exit SECONDS: waits for the engine to end; sets status (or fails after SECONDS).
wait_exit() {
  for _ in $(seq 1 $(($1 * 20))); do
    if ! kill -0 "$engine_pid" 2>/dev/null; then
      set +e
      wait "$engine_pid"
      status=$?
      set -e
      engine_pid=""
      return 0
    fi
    sleep 0.05
  done
  fail "the engine did not end within $1 s"
}
