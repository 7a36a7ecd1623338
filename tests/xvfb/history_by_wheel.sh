#!/usr/bin/env bash
# The history in a real window: the real wheel turned away from the player in a click wait shows
# the last page again in the history colour; a click leaves it, and the same click wait goes on
# until the next click.
source "$(dirname "$0")/xvfb_common.sh"
start_display "$0" "$@"
engine="$1"
history=FF00FF  # the history colour of this game

mkdir -p "$work/game"
printf '%s\n' '*define' 'lookbackcolor #FF00FF' 'game' '*start' 'bg #204060,1' 'textspeed 0' \
  '■■■■■■\' '一行目です。@' 'end' |
  iconv -f UTF-8 -t CP932 >"$work/game/0.txt"

start_engine "$engine" "$work/game"
for _ in $(seq 1 50); do
  shot first-page
  has_colour first-page FFFFFF && break
  sleep 0.2
done
has_colour first-page FFFFFF || fail "the first page is not shown"
sleep 0.3
xdotool mousemove --window "$wid" 320 200 click 1
sleep 0.8
shot second-page
has_colour second-page "$history" && fail "the history colour showed before the wheel"

# Button 4 is the wheel turned away from the player.
xdotool click 4
sleep 0.8
shot history
has_colour history "$history" || fail "the wheel did not show the history"

xdotool click 1
sleep 0.8
shot left
has_colour left "$history" && fail "a click did not leave the history"
kill -0 "$engine_pid" 2>/dev/null || fail "the click that left the history also ended the game"

xdotool click 1
wait_exit 5
[ "$status" -eq 0 ] || fail "status $status at the end"
echo "ok"
