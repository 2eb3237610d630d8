#!/usr/bin/env bash
# The display server dies under the running game: the X server, the Wayland
# compositor the game speaks to natively, or the compositor under the
# XWayland it speaks X11 to. The game must end by itself, soon, with a
# non-zero status and one line of its own naming the lost connection: never hang, and
# never end as if the player had closed it.
#   display_dies.sh GAME SOURCE_DIR x11|wayland|wayland+xwayland
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"
game=$1
source=$2
kind=$3
failed=0

# The server's signal, and how long the game is played before it: at once,
# or in the middle of games with Space presses.
for case in "KILL 0" "KILL 3" "TERM 3"; do
  read -r signal seconds <<<"$case"
  echo "--- the $kind display server gets SIG$signal after $seconds s of play"
  session_start "$kind" 1000x550 || exit 1
  if [[ "$kind" == wayland ]]; then
    server=$SESSION_WAYLAND_COMPOSITOR_PID connection=$WAYLAND_DISPLAY
  elif [[ "$kind" == wayland+xwayland ]]; then
    server=$SESSION_WAYLAND_COMPOSITOR_PID connection=$DISPLAY
  else
    server=$SESSION_X11_SERVER_PID connection=$DISPLAY
  fi
  session_start_game "$source" "$game"
  session_wait_window >/dev/null || exit 1
  # A press every 15 frames, four a second.
  for ((i = 0; i < seconds * 4; i++)); do
    session_key space
    frame=$(session_state frame) || exit 1
    session_wait_state "frame=$((frame + 15))" || exit 1
  done
  kill -"$signal" "$server"
  session_wait_exit 30
  ended_with_own_line "the display server died" "^skimwing: lost the connection to .*$connection" ||
    failed=1
  no_sanitizer_report || failed=1
  session_stop
done
exit $failed
