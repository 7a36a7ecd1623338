#!/usr/bin/env bash
# A real window is closed (by the window manager's close, Alt+F4) while the script loops without
# ever waiting: the close confirmation appears in the window; No keeps the game running, Yes ends
# it with status 0. SIGTERM to a window in the same loop ends it with status 143.
source "$(dirname "$0")/xvfb_common.sh"
start_display "$0" "$@"
engine="$1"
caption_blue=3C6EB4  # the caption bar of the engine's boxes

mkdir -p "$work/game"
printf '*define\ngame\n*start\n*l\nadd %%0,1\ngoto *l\n' >"$work/game/0.txt"
start_engine "$engine" "$work/game"

xdotool key --window "$wid" --clearmodifiers alt+F4
sleep 1
shot close-asked
has_colour close-asked "$caption_blue" || fail "no confirmation box after the close"
xdotool key --clearmodifiers Escape
sleep 0.7
kill -0 "$engine_pid" 2>/dev/null || fail "the engine ended although the close was refused"
shot close-refused
has_colour close-refused "$caption_blue" && fail "the box stayed after No"

xdotool key --window "$wid" --clearmodifiers alt+F4
sleep 1
shot close-asked-again
has_colour close-asked-again "$caption_blue" || fail "no confirmation box after the second close"
xdotool key --clearmodifiers Return
wait_exit 5
[ "$status" -eq 0 ] || fail "status $status after a confirmed close"

start_engine "$engine" "$work/game"
kill -TERM "$engine_pid"
wait_exit 1
[ "$status" -eq 143 ] || fail "status $status after SIGTERM"
echo "ok"
