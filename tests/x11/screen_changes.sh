#!/usr/bin/env bash
# The game keeps covering the whole screen, its picture letterboxed between
# black bars, through what the window system does to it after start-up: an
# expose of the whole window, a change of the screen's size without a window
# manager (xrandr), a window manager that starts after the game, and a
# change of size under it. Each time the screen must show, pixel for pixel,
# what a game started on a screen of that size shows.
#   screen_changes.sh GAME SOURCE_DIR
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"
game=$1
source=$2
BIG=1920x1080
SMALL=1280x720  # 1280 x 704 of picture, bars of 8 rows above and below
shots=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-screens.XXXXXX")
trap 'session_stop; rm -rf "$shots"' EXIT

shoot() { session_screenshot "$shots/$1.png"; }

# The start-up picture holds still until the first Space: a game started
# afresh shows the same pixels.
reference() {
  session_start x11 "$1" || exit 1
  session_start_game "$source" "$game"
  session_wait_window >/dev/null || exit 1
  sleep 0.5
  shoot "reference-$1"
  session_stop
  # Both sizes are wider than the picture's shape: bars above and below.
  [[ "$(convert "$shots/reference-$1.png" -format '%[hex:p{0,0}]' info:)" == 000000* ]] ||
    fail "the bar above the picture is not black at $1"
}
reference "$BIG"
reference "$SMALL"

failed=0
# Waits until the screen shows the reference of SIZE (the window system and
# the game take a few frames to follow), for 10 s at most.
expect_screen() {
  local what=$1 size=$2 differing="" kept
  local deadline=$(($(session_now_us) + 10000000))
  while (($(session_now_us) < deadline)); do
    shoot now
    # Until the screen has taken the new size, the two cannot be compared.
    if differing=$(differing_pixels "$shots/now.png" "$shots/reference-$size.png" 2>&1); then
      [[ "$differing" == 0 ]] && break
      differing="$differing pixels differ"
    fi
    sleep 0.2
  done
  if [[ "$differing" == 0 ]]; then
    echo "$what: the screen shows the $size picture"
  else
    kept=${TMPDIR:-/tmp}/skimwing-screen-${what// /-}.png
    cp "$shots/now.png" "$kept"
    echo "FAIL: $what: not the picture of a game started at $size: $differing ($kept)" >&2
    failed=1
  fi
}

session_start x11 "$BIG" || exit 1
session_start_game "$source" "$game"
session_wait_window >/dev/null || exit 1
expect_screen "started" "$BIG"
xrefresh
expect_screen "after an expose" "$BIG"
xrandr --fb "$SMALL" >/dev/null 2>&1 || true
expect_screen "screen made smaller, no window manager" "$SMALL"
xrandr --fb "$BIG" >/dev/null 2>&1 || true
expect_screen "screen made larger again" "$BIG"

# openbox, started now (as the session would), must hold the window
# full-screen and unframed once it manages it.
setsid openbox --sm-disable </dev/null >/dev/null 2>&1 &
session_track $!
window=$(session_window)
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
managed() { [[ "$(xwininfo -children -id "$window" | awk '/Parent window id:/ {print $4}')" != "$root" ]]; }
deadline=$(($(session_now_us) + 30000000))
until { managed && session_fullscreen; } 2>/dev/null || (($(session_now_us) >= deadline)); do
  sleep 0.05
done
managed || fail "openbox did not manage the game's window within 30 s"
session_fullscreen || { echo "FAIL: openbox started after the game does not hold it full-screen" >&2; failed=1; }
expect_screen "openbox started after the game" "$BIG"
xrandr --fb "$SMALL" >/dev/null 2>&1 || true
expect_screen "screen made smaller under openbox" "$SMALL"
session_game_running || fail "the game ended: $(cat "$SESSION_GAME_ERR")"
exit $failed
