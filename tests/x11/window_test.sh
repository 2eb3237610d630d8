#!/usr/bin/env bash
# The game as a player meets it: started in a folder with its assets, its
# window carries the caption and covers the whole screen, Space starts a
# game that keeps running, and the given ending closes it with status 0.
#   window_test.sh GAME SIZE none|openbox sigterm|close CLOSE_WINDOW
GAME=$1 size=$2 manager=$3 ending=$4 close_window=$5
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_session "$size" "${manager/none/}"
make_game_folder "$work/game"
start_game "$work/game"
window=$(wait_for_window)

name=$(xprop -id "$window" WM_NAME _NET_WM_NAME)
grep -qx 'WM_NAME(\(STRING\|UTF8_STRING\)) = "Skimwing"' <<<"$name" || fail "caption: $name"
grep -qx '_NET_WM_NAME(UTF8_STRING) = "Skimwing"' <<<"$name" || fail "caption: $name"

# A window manager may take a moment to make the window full-screen.
screen=$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ "$screen" == "$size" ]] || fail "the X server's screen is $screen, not $size"
for _ in $(seq 100); do
  geometry=$(xwininfo -id "$window" |
    awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
         /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}')
  [[ "$geometry" == "$size+0+0" ]] && break
  sleep 0.05
done
[[ "$geometry" == "$size+0+0" ]] || fail "the window is $geometry on a $size screen"
if [[ "$manager" != none ]]; then
  xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
    fail "the window manager does not hold it full-screen: $(xprop -id "$window" _NET_WM_STATE)"
fi

xdotool windowfocus --sync "$window"
for _ in 1 2 3; do
  xdotool key space
  sleep 0.3
done
game_is_running || fail "the game ended after Space: $(cat "$work/stderr")"

case "$ending" in
  sigterm) kill -TERM "$game_pid" ;;
  close) "$close_window" "$window" ;;
  *) fail "unknown ending $ending" ;;
esac
expect_exit 5 0
[[ ! -s "$work/stdout" && ! -s "$work/stderr" ]] ||
  fail "the game wrote while it ran: $(cat "$work/stdout" "$work/stderr")"
