#!/usr/bin/env bash
# Japanese display text in a real window: the text window's tint over the background and the
# characters drawn with the installed Japanese font, white with their shadows.
source "$(dirname "$0")/xvfb_common.sh"
start_display "$0" "$@"
engine="$1"

mkdir -p "$work/game"
# The timed wait keeps the window up (and its messages pumped) while the screenshot is taken.
printf '*define\ngame\n*start\nbg #204060,1\n日本語の文章です。(漢字/かんじ)にはルビが付きます。\n!w60000\nend\n' |
  iconv -f UTF-8 -t CP932 >"$work/game/0.txt"
start_engine "$engine" "$work/game"
sleep 2
shot japanese-text
# #204060 tinted by the window colour #999999.
has_colour japanese-text 132639 || fail "no text window over the background"
has_colour japanese-text FFFFFF || fail "no white characters in the window"
white=$(convert "$shots/japanese-text.png" -fill black +opaque white -fill white -opaque white -format "%[fx:mean*w*h]" info:)
[ "${white%.*}" -gt 2000 ] || fail "too few character pixels ($white)"
kill -TERM "$engine_pid"
wait_exit 2
echo "ok"
