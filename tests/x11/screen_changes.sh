#!/usr/bin/env bash
# The game keeps covering the whole screen, its picture letterboxed between
# black bars, through what the window system does to it after start-up: an
# expose of the whole window, a change of the screen's size without a window
# manager (xrandr), a window manager that starts after the game, and a
# change of size under it. Each time the screen must show, pixel for pixel,
# what a game started on a screen of that size shows.
#   screen_changes.sh GAME SOURCE_DIR
# shellcheck source=../../tools/game_session.sh
source "$(dirname "$0")/../../tools/game_session.sh"
game=$1
source=$2
BIG=1920x1080
SMALL=1280x720  # 1280 x 704 of picture, bars of 8 rows above and below

shoot() { import -window root "$WORK_DIR/$1.png"; }

# The start-up picture holds still until the first Space: a game started
# afresh shows the same pixels.
reference() {
  start_game_session "$1" || exit 1
  start_game "$source" "$game"
  wait_for_window >/dev/null || exit 1
  sleep 0.5
  shoot "reference-$1"
  stop_game_session
  # Both sizes are wider than the picture's shape: bars above and below.
  [[ "$(convert "$WORK_DIR/reference-$1.png" -format '%[hex:p{0,0}]' info:)" == 000000* ]] ||
    fail "the bar above the picture is not black at $1"
}
reference "$BIG"
reference "$SMALL"

failed=0
# Waits until the screen shows the reference of SIZE (the window system and
# the game take a few frames to follow), for 10 s at most.
expect_screen() {
  local what=$1 size=$2 differing=""
  local deadline=$(($(now_us) + 10000000))
  while (($(now_us) < deadline)); do
    shoot now
    differing=$(compare -metric AE "$WORK_DIR/now.png" "$WORK_DIR/reference-$size.png" null: 2>&1) || true
    [[ "$differing" == 0 ]] && break
    sleep 0.2
  done
  if [[ "$differing" == 0 ]]; then
    echo "$what: the screen shows the $size picture"
  else
    cp "$WORK_DIR/now.png" "${TMPDIR:-/tmp}/skimwing-screen-${what// /-}.png"
    echo "FAIL: $what: $differing pixels differ from a game started at $size" \
      "(${TMPDIR:-/tmp}/skimwing-screen-${what// /-}.png)" >&2
    failed=1
  fi
}

start_game_session "$BIG" || exit 1
start_game "$source" "$game"
wait_for_window >/dev/null || exit 1
expect_screen "started" "$BIG"
xrefresh
expect_screen "after an expose" "$BIG"
xrandr --fb "$SMALL" >/dev/null 2>&1 || true
expect_screen "screen made smaller, no window manager" "$SMALL"
xrandr --fb "$BIG" >/dev/null 2>&1 || true
expect_screen "screen made larger again" "$BIG"
openbox --sm-disable >/dev/null 2>&1 &
WINDOW_MANAGER_PID=$!
# Once openbox manages the window, it must hold it full-screen, unframed.
window=$(wait_for_window) || exit 1
deadline=$(($(now_us) + 10000000))
until xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN ||
  (($(now_us) >= deadline)); do
  sleep 0.05
done
xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN ||
  { echo "FAIL: openbox started after the game does not hold it full-screen" >&2; failed=1; }
sleep 0.5
expect_screen "openbox started after the game" "$BIG"
xrandr --fb "$SMALL" >/dev/null 2>&1 || true
expect_screen "screen made smaller under openbox" "$SMALL"
game_is_running || fail "the game ended: $(cat "$GAME_ERR")"
[[ -z "${SCREEN_CHANGES_KEEP:-}" ]] || cp "$WORK_DIR"/*.png "$SCREEN_CHANGES_KEEP"/
exit $failed
