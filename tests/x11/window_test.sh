#!/usr/bin/env bash
# The game as a player meets it: started in a folder with its assets, its
# window carries the caption and covers the whole screen, Space starts a
# game that keeps running, and the given ending closes it with status 0.
#   window_test.sh GAME SIZE none|openbox sigterm|close CLOSE_WINDOW
set -euo pipefail
game=$1 size=$2 manager=$3 ending=$4 close_window=$5
# shellcheck source=../../tools/game_session.sh
source "$(dirname "$0")/../../tools/game_session.sh"

start_game_session "$size" "${manager/none/}" || exit 1
make_game_folder "$WORK_DIR/game"
start_game "$WORK_DIR/game" "$game"
window=$(wait_for_window) || exit 1

name=$(xprop -id "$window" WM_NAME _NET_WM_NAME)
grep -qx 'WM_NAME(\(STRING\|UTF8_STRING\)) = "Skimwing"' <<<"$name" || fail "caption: $name"
grep -qx '_NET_WM_NAME(UTF8_STRING) = "Skimwing"' <<<"$name" || fail "caption: $name"

# A window manager may take a moment to make the window full-screen.
screen=$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ "$screen" == "$size" ]] || fail "the X server's screen is $screen, not $size"
deadline=$((SECONDS + 30))
while :; do
  geometry=$(xwininfo -id "$window" |
    awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
         /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}')
  [[ "$geometry" == "$size+0+0" || $SECONDS -ge $deadline ]] && break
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
game_is_running || fail "the game ended after Space: $(cat "$GAME_ERR")"

case "$ending" in
  sigterm) kill -TERM "$GAME_PID" ;;
  close) "$close_window" "$window" ;;
  *) fail "unknown ending $ending" ;;
esac
expect_exit 30 0
[[ ! -s "$GAME_OUT" && ! -s "$GAME_ERR" ]] ||
  fail "the game wrote while it ran: $(cat "$GAME_OUT" "$GAME_ERR")"
