#!/usr/bin/env bash
# A long crossfade in a real window: the window shows the frames part-way (the effect pumps the
# window's messages while it runs), and a click in the window ends the effect at once, so the
# script's next picture is up long before the crossfade would have ended. Then a sprite of two
# cells (green, blue) in the middle of the screen changes its cell every 300 ms while the script
# waits.
source "$(dirname "$0")/xvfb_common.sh"
start_display "$0" "$@"
engine="$1"

mkdir -p "$work/game"
printf '*define\ngame\n*start\nbg #000000,1\nbg #ffffff,10,8000\nbg #ff0000,1\nlsp 1,":c/2,300,0;>120,60,#00ff00#0000ff",290,210,255\nprint 1\nwait 60000\nend\n' >"$work/game/0.txt"
start_engine "$engine" "$work/game"
started=$(date +%s%N)
eval "$(xdotool getwindowgeometry --shell "$wid")"
centre_x=$((X + WIDTH / 2))
centre_y=$((Y + HEIGHT / 2))
# centre NAME: the colour of the screenshot's pixel at the window's centre, as "r,g,b".
centre() { convert "$shots/$1.png" -format "%[fx:int(255*p{$centre_x,$centre_y}.r)],%[fx:int(255*p{$centre_x,$centre_y}.g)],%[fx:int(255*p{$centre_x,$centre_y}.b)]" info:; }

sleep 2
shot part-way
colour=$(centre part-way)
IFS=, read -r r g b <<<"$colour"
[ "$r" -gt 10 ] && [ "$r" -lt 245 ] || fail "no crossfade frame on the window 2 s in (centre $colour)"
[ "$g" -gt 10 ] && [ "$g" -lt 245 ] || fail "no crossfade frame on the window 2 s in (centre $colour)"

xdotool mousemove "$centre_x" "$centre_y" click 1
red=""
for _ in $(seq 1 20); do
  sleep 0.1
  shot after-click
  if [ "$(centre after-click)" != "255,255,255" ] && has_colour after-click FF0000; then red=1; break; fi
done
[ -n "$red" ] || fail "the click did not end the crossfade (centre $(centre after-click))"
elapsed_ms=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$elapsed_ms" -lt 6000 ] || fail "the next picture came only after $elapsed_ms ms"

seen=""
for i in $(seq 1 12); do
  shot cell-$i
  seen="$seen $(centre cell-$i)"
  sleep 0.1
done
[[ "$seen" == *"0,255,0"* ]] || fail "the sprite's first cell was never shown (centre:$seen)"
[[ "$seen" == *"0,0,255"* ]] || fail "the sprite's second cell was never shown (centre:$seen)"
kill -TERM "$engine_pid"
wait_exit 2
echo "ok"
