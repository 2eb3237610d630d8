#!/usr/bin/env bash
# The game on a Wayland compositor (headless sway), natively or through
# XWayland, as a player meets it there: its window is the compositor's
# full-screen window on the whole output, its start-up picture is the one
# it shows under X11 at the same size (letterboxed alike), Space flaps the
# bird, and the given ending closes it with status 0.
#   window_test.sh GAME SIZE wayland|wayland+xwayland sigterm|close PICTURES
# PICTURES is a folder for the screenshots, x11.png and KIND.png of the
# start-up picture and KIND-play.png after Space, kept for a person to look at.
set -euo pipefail
game=$1 size=$2 kind=$3 ending=$4 pictures=$5
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"
mkdir -p "$pictures"

# Until the whole screen shows something other than black (30 s at most),
# then into FILE.
screenshot_when_drawn() {
  local file=$1 deadline=$((SECONDS + 30))
  while :; do
    session_screenshot "$file"
    [[ "$(convert "$file" -format '%[fx:maxima]' info:)" != 0 ]] && return 0
    ((SECONDS < deadline)) || fail "the screen stayed black for 30 s"
    sleep 0.1
  done
}

# The picture to compare with: the game's start-up picture under X11, in
# its own window, with the game's own art.
session_start x11 "$size" || exit 1
session_start_game "$SESSION_REPOSITORY" "$game"
session_wait_window >/dev/null || exit 1
screenshot_when_drawn "$pictures/x11.png"
kill -TERM "$SESSION_GAME_PID"
session_expect_exit 30 0
session_stop

session_start "$kind" "$size" || exit 1
session_start_game "$SESSION_REPOSITORY" "$game"
session_wait_window >/dev/null || exit 1

# The compositor may take a moment to make the window full-screen.
deadline=$((SECONDS + 30))
until session_fullscreen && [[ "$(session_window_geometry)" == "$size+0+0" ]]; do
  ((SECONDS < deadline)) ||
    fail "sway does not hold the window full-screen on the $size output: $(session_window_geometry)"
  sleep 0.05
done

screenshot_when_drawn "$pictures/$kind.png"
different=$(differing_pixels "$pictures/x11.png" "$pictures/$kind.png") || fail "see $pictures"
[[ "$different" == 0 ]] ||
  fail "the start-up picture differs from the one under X11 in $different pixels (see $pictures)"

# The bird leaves its start-up place once Space starts the game.
for _ in 1 2 3; do
  session_key space
  sleep 0.3
done
session_game_running || fail "the game ended after Space: $(cat "$SESSION_GAME_ERR")"
session_screenshot "$pictures/$kind-play.png"
different=$(differing_pixels "$pictures/$kind.png" "$pictures/$kind-play.png") || fail "see $pictures"
[[ "$different" != 0 ]] || fail "the picture did not change after Space"

end_game_cleanly "$ending"
