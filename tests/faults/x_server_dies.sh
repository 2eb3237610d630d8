#!/usr/bin/env bash
# The X server dies under the running game. The game must end by itself,
# soon, with a non-zero status and a message naming the display: never
# hang, and never end as if the player had closed it.
#   x_server_dies.sh GAME SOURCE_DIR
# shellcheck source=../../tools/game_session.sh
source "$(dirname "$0")/../../tools/game_session.sh"
game=$1
source=$2
failed=0

# The server's signal, and how long the game is played before it: at once,
# or in the middle of games with Space presses.
for case in "KILL 0" "KILL 3" "TERM 3"; do
  read -r signal seconds <<<"$case"
  echo "--- the X server gets SIG$signal after $seconds s of play"
  start_game_session 1000x550 || exit 1
  display=$DISPLAY
  start_game "$source" "$game"
  wait_for_window >/dev/null || exit 1
  for ((i = 0; i < seconds * 4; i++)); do
    xdotool key space
    sleep 0.25
  done
  kill -"$signal" "$X_SERVER_PID"
  wait_for_exit 30
  if [[ $GAME_STATUS -eq 124 ]]; then
    echo "FAIL: the game was still running 30 s after the X server died" >&2
    failed=1
  elif [[ $GAME_STATUS -eq 0 ]]; then
    echo "FAIL: the game ended with status 0, as if closed by the player" >&2
    failed=1
  elif ! grep -qF "$display" "$GAME_ERR"; then
    echo "FAIL: the game ended with status $GAME_STATUS but no message naming $display:" >&2
    cat "$GAME_ERR" >&2
    failed=1
  else
    echo "ended with status $GAME_STATUS: $(head -1 "$GAME_ERR")"
  fi
  no_sanitizer_report || failed=1
  stop_game_session
done
exit $failed
