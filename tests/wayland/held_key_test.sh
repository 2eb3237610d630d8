#!/usr/bin/env bash
# A key already down as the game's window takes the keyboard's focus, on a
# Wayland compositor (headless sway), natively: Space held on a virtual
# keyboard (wtype's, the kind on-screen keyboards, remote desktops and key
# remappers make) before the window first appears, or while the focus
# goes away and comes back. The game must take the focus and go on
# running, and end on SIGTERM with status 0, having written nothing.
#   held_key_test.sh GAME before-window|focus-away-and-back
set -euo pipefail
game=$1 case=$2
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"

holder=
release_space() {
  [[ -z "$holder" ]] || kill -TERM "$holder" 2>/dev/null || true
  [[ -z "$holder" ]] || wait "$holder" 2>/dev/null || true
  holder=
}
trap 'release_space; session_stop' EXIT

# Space down on a fresh virtual keyboard, held for as long as wtype runs:
# it lets go of its keyboard only when it ends.
hold_space() {
  wtype -s "$SESSION_WAYLAND_KEY_PAUSE_MS" -P space -s 120000 &
  holder=$!
  sleep 0.5
}

session_start wayland 1000x550 || exit 1
case "$case" in
  before-window)
    hold_space
    session_start_game "$SESSION_REPOSITORY" "$game"
    session_wait_window >/dev/null || exit 1
    ;;
  focus-away-and-back)
    session_start_game "$SESSION_REPOSITORY" "$game"
    window=$(session_wait_window) || exit 1
    hold_space
    swaymsg -q workspace 2
    sleep 0.5
    ! session_wayland_window "$window" | jq -e '.focused' >/dev/null ||
      fail "the game's window kept the focus on another workspace"
    swaymsg -q "[con_id=$window] focus"
    ;;
  *) fail "unknown case $case" ;;
esac
# The held keys reach the game with the focus, when its frames next ask.
sleep 2
session_game_running ||
  fail "the game ended with Space held as it took the focus: $(session_wait_exit 1; echo "status $SESSION_GAME_STATUS") $(cat "$SESSION_GAME_ERR")"
release_space
session_key space
sleep 0.5
end_game_cleanly sigterm
