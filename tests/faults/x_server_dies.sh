#!/usr/bin/env bash
# The X server dies under the running game. The game must end by itself,
# soon, with a non-zero status and a message naming the display: never
# hang, and never end as if the player had closed it.
#   x_server_dies.sh GAME SOURCE_DIR
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"
game=$1
source=$2
failed=0

# The server's signal, and how long the game is played before it: at once,
# or in the middle of games with Space presses.
for case in "KILL 0" "KILL 3" "TERM 3"; do
  read -r signal seconds <<<"$case"
  echo "--- the X server gets SIG$signal after $seconds s of play"
  session_start x11 1000x550 || exit 1
  display=$DISPLAY
  session_start_game "$source" "$game"
  session_wait_window >/dev/null || exit 1
  # A press every 15 frames, four a second.
  for ((i = 0; i < seconds * 4; i++)); do
    session_key space
    frame=$(session_state frame) || exit 1
    session_wait_state "frame=$((frame + 15))" || exit 1
  done
  kill -"$signal" "$SESSION_X11_SERVER_PID"
  session_wait_exit 30
  if [[ $SESSION_GAME_STATUS -eq 124 ]]; then
    echo "FAIL: the game was still running 30 s after the X server died" >&2
    failed=1
  elif [[ $SESSION_GAME_STATUS -eq 0 ]]; then
    echo "FAIL: the game ended with status 0, as if closed by the player" >&2
    failed=1
  elif ! grep -qF "$display" "$SESSION_GAME_ERR"; then
    echo "FAIL: the game ended with status $SESSION_GAME_STATUS but no message naming $display:" >&2
    cat "$SESSION_GAME_ERR" >&2
    failed=1
  else
    echo "ended with status $SESSION_GAME_STATUS: $(head -1 "$SESSION_GAME_ERR")"
  fi
  no_sanitizer_report || failed=1
  session_stop
done
exit $failed
