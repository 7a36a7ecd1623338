#!/usr/bin/env bash
# Playing in a real window with real X input: a click ends the click wait and the next text
# starts; the menu bar, opened from the keyboard, switches the text speed to fast while that text
# is still coming out character by character; Alt+Enter switches to full screen and back.
source "$(dirname "$0")/xvfb_common.sh"
start_display "$0" "$@"
engine="$1"
panel=F8F8F8      # an open menu's panel
highlight=91C9F7  # its highlighted row

mkdir -p "$work/game"
# The second text comes out at the menu's speed: 3 s a character on the slow and normal entries,
# at once on the fast one. Its characters are full-width squares in pure red, all alike, so the
# red pixels count the characters shown. The click wait at its end keeps the window up (a timed
# wait would end on the Enter of Alt+Enter).
printf '%s\n' '*define' 'defaultspeed 3000,3000,0' 'game' '*start' 'bg #204060,1' 'textspeed 0' \
  '一行目です。@' 'textspeeddefault' '#FF0000■■■■■■■■■■■■@' 'end' |
  iconv -f UTF-8 -t CP932 >"$work/game/0.txt"
# pixels NAME RRGGBB: how many pixels of the screenshot have exactly that colour.
pixels() { convert "$shots/$1.png" -fill black +opaque "#$2" -fill white -opaque "#$2" -format "%[fx:int(mean*w*h+0.5)]" info:; }
red_pixels() { pixels "$1" FF0000; }

start_engine "$engine" "$work/game"
# A click that comes before the click wait begins is dropped by it: wait for the first text.
for _ in $(seq 1 50); do
  shot before-click
  has_colour before-click FFFFFF && break
  sleep 0.2
done
has_colour before-click FFFFFF || fail "the first text is not shown"
sleep 0.3
[ "$(red_pixels before-click)" -eq 0 ] || fail "the second text showed before the click"

xdotool mousemove --window "$wid" 320 200 click 1
sleep 0.8
shot after-click
one=$(red_pixels after-click)
[ "$one" -gt 0 ] || fail "a click did not end the click wait"

# F10 opens the bar on its first entry; three to the right is the text speed menu (画面,
# フォント, 表示形式, 文字速度); Down drops it open on its first row.
xdotool key F10 Right Right Right Down
sleep 0.5
window_shot menu-open
# The panel of three rows is about 65 x 60 pixels; antialiased characters have a few of its colour.
[ "$(pixels menu-open "$panel")" -gt 2000 ] || fail "the text speed menu did not open"
has_colour menu-open "$highlight" || fail "no highlighted row in the open menu"
# 低速, 普通, 高速: two rows down, chosen with Space.
xdotool key Down Down space
sleep 0.5
window_shot menu-closed
[ "$(pixels menu-closed "$panel")" -lt 500 ] || fail "the menu stayed open after the choice"
has_colour menu-closed "$highlight" && fail "the menu's highlight stayed after the choice"
# The character delay already running ends in at most 3 s; the rest then comes at once.
sleep 3.5
shot fast
all=$(red_pixels fast)
# At 3 s a character, about two more squares would be out by now; twelve show at the fast speed.
[ "$all" -ge $((one * 11)) ] || fail "the text speed did not change: $all red pixels, one square is $one"

# colour_at NAME X Y: the colour of one pixel of the screenshot, RRGGBB.
colour_at() { convert "$shots/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1 | tr -d '#'; }
# The game's background, below the text; the display's own is black.
game_colour=$(colour_at fast 512 600)
[ "$(colour_at fast 4 4)" != "$game_colour" ] || fail "the window already covers the display"
xdotool key alt+Return
sleep 1.5
shot full-screen
for corner in "4 4" "1019 4" "4 763" "1019 763"; do
  # shellcheck disable=SC2086
  [ "$(colour_at full-screen $corner)" = "$game_colour" ] || fail "Alt+Enter did not fill the display (at $corner)"
done
# The frame is scaled to the display: the red squares are larger.
big=$(red_pixels full-screen)
[ "$big" -gt $((all * 2)) ] || fail "the full-screen frame is not scaled up: $big red pixels, $all before"
xdotool key alt+Return
sleep 1.5
shot windowed-again
[ "$(colour_at windowed-again 4 4)" != "$game_colour" ] || fail "the second Alt+Enter did not leave full screen"
[ "$(red_pixels windowed-again)" -eq "$all" ] || fail "the window shows a different frame after full screen"

kill -TERM "$engine_pid"
wait_exit 2
echo "ok"
