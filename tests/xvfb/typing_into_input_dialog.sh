#!/usr/bin/env bash
# Typing into the input dialog in a real window with real X key presses: the dialog takes the
# typed text through the window's text input, Backspace edits it, Enter accepts it, and the game
# goes on with the text in its variable (the screen turns green only for the expected name).
source "$(dirname "$0")/xvfb_common.sh"
start_display "$0" "$@"
engine="$1"

mkdir -p "$work/game"
printf '%s\n' '*define' 'game' '*start' 'bg #204060,1' 'inputstr $1,"名前を入力してください",10,0' \
  'if $1 == "Taro" bg #00FF00,1' 'if $1 != "Taro" bg #FF0000,1' 'click' 'end' |
  iconv -f UTF-8 -t CP932 >"$work/game/0.txt"

start_engine "$engine" "$work/game"
# The dialog's caption bar is drawn in its own blue once the dialog is up.
for _ in $(seq 1 50); do
  window_shot dialog
  has_colour dialog 3C6EB4 && break
  sleep 0.2
done
has_colour dialog 3C6EB4 || fail "the input dialog did not appear"
xdotool type --delay 50 "Tarx"
xdotool key BackSpace
xdotool type --delay 50 "o"
sleep 0.3
window_shot typed
xdotool key Return
for _ in $(seq 1 25); do
  window_shot after
  has_colour after 00FF00 && break
  has_colour after FF0000 && fail "the variable did not get the typed text"
  sleep 0.2
done
has_colour after 00FF00 || fail "the game did not go on after Enter"
has_colour after 3C6EB4 && fail "the dialog stayed on the screen"
xdotool mousemove --window "$wid" 100 100 click 1
wait_exit 10
[ "$status" -eq 0 ] || fail "the engine ended with status $status"
echo "ok"
