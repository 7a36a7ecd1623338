#!/usr/bin/env bash
# A picture button in a real window: the real pointer over it shows its image from the button
# picture, moving off takes the image away again, and a click on it ends the button wait with
# its number (the game then ends; any other result would keep it running).
source "$(dirname "$0")/xvfb_common.sh"
start_display "$0" "$@"
engine="$1"
lit=FF00FF  # the button picture's colour

mkdir -p "$work/game"
printf '%s\n' '*define' 'game' '*start' 'bg #204060,1' 'btndef ":c;>60,60,#ff00ff"' \
  'btn 7,300,200,60,60,0,0' 'btnwait %1' 'if %1=7 end' '*wait' 'wait 100' 'goto *wait' >"$work/game/0.txt"

start_engine "$engine" "$work/game"
sleep 0.5
xdotool mousemove --window "$wid" 20 400
sleep 0.5
shot before
has_colour before "$lit" && fail "the button was lit before the pointer came"

# The button's middle, whatever strip the menu bar takes above the screen area.
xdotool mousemove --window "$wid" 330 240
sleep 0.6
shot over
has_colour over "$lit" || fail "the button was not lit under the pointer"

xdotool mousemove --window "$wid" 20 400
sleep 0.6
shot off
has_colour off "$lit" && fail "the button stayed lit after the pointer left"

xdotool mousemove --window "$wid" 330 240
sleep 0.4
xdotool click 1
wait_exit 5
[ "$status" -eq 0 ] || fail "status $status after the click"
echo "ok"
