#!/usr/bin/env bash
# The game as a player meets it: started in a folder with its assets, its
# window carries the caption and covers the whole screen, Space starts a
# game that keeps running, and the given ending closes it with status 0.
#   window_test.sh GAME SIZE none|openbox sigterm|close
set -euo pipefail
game=$1 size=$2 manager=$3 ending=$4
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"

kind=x11
[[ "$manager" == openbox ]] && kind=x11+openbox
session_start "$kind" "$size" || exit 1
make_game_folder "$SESSION_WORK_DIR/game"
session_start_game "$SESSION_WORK_DIR/game" "$game"
window=$(session_wait_window) || exit 1

name=$(xprop -id "$window" WM_NAME _NET_WM_NAME)
grep -qx 'WM_NAME(\(STRING\|UTF8_STRING\)) = "Skimwing"' <<<"$name" || fail "caption: $name"
grep -qx '_NET_WM_NAME(UTF8_STRING) = "Skimwing"' <<<"$name" || fail "caption: $name"

# A window manager may take a moment to make the window full-screen.
screen=$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ "$screen" == "$size" ]] || fail "the X server's screen is $screen, not $size"
deadline=$((SECONDS + 30))
while :; do
  geometry=$(session_window_geometry)
  [[ "$geometry" == "$size+0+0" || $SECONDS -ge $deadline ]] && break
  sleep 0.05
done
[[ "$geometry" == "$size+0+0" ]] || fail "the window is $geometry on a $size screen"
if [[ "$manager" != none ]]; then
  session_fullscreen ||
    fail "the window manager does not hold it full-screen: $(xprop -id "$window" _NET_WM_STATE)"
fi

for flaps in 1 2 3; do
  session_key space
  session_wait_state "flaps=$flaps" || fail "Space made no flap"
done
session_game_running || fail "the game ended after Space: $(cat "$SESSION_GAME_ERR")"

end_game_cleanly "$ending"
