#!/usr/bin/env bash
# Another program takes the game's window away while the game runs. The
# game cannot go on without it, and must end soon, with status 1 and one
# line of its own saying what happened, where X11 lets a program do that:
#   destroy   xdotool windowclose: the window destroyed (XDestroyWindow)
#   kill      xdotool windowkill, as a window manager's or xkill's kill: the
#             X server closes the game's connection (XKillClient)
# A Wayland compositor lets no other program take a client's window; its
# own kill asks the game to close, as the player does, which ends it with
# status 0, having written nothing.
#   window_taken.sh GAME SOURCE_DIR KIND
#   KIND: x11, x11+openbox, wayland+xwayland (each taking both ways) or wayland
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"
game=$1
source=$2
kind=$3
failed=0

case "$kind" in
  wayland) ways=(compositor-kill) ;;
  *) ways=(destroy kill) ;;
esac
for way in "${ways[@]}"; do
  echo "--- $kind: $way"
  session_start "$kind" 1000x550 || exit 1
  session_start_game "$source" "$game"
  window=$(session_wait_window) || exit 1
  session_state frame >/dev/null || exit 1
  if [[ "$kind" != wayland ]]; then
    # In the middle of a game.
    session_key space
    session_wait_state phase=playing || exit 1
  fi
  if [[ "$kind" == wayland+xwayland ]]; then
    # sway's id of the window is not the X server's.
    window=$(session_wayland_window "$window" | jq -r '.window')
  fi
  case "$way" in
    destroy)
      xdotool windowclose "$window"
      session_wait_exit 30
      ended_with_own_line "its window was destroyed" \
        "^skimwing: another program destroyed the game's window on DISPLAY=$DISPLAY\$" || failed=1
      ;;
    kill)
      xdotool windowkill "$window"
      session_wait_exit 30
      ended_with_own_line "its window was killed" \
        "^skimwing: the X server on DISPLAY=$DISPLAY closed the game's connection: another program killed its window\$" ||
        failed=1
      ;;
    compositor-kill)
      end_game_cleanly close
      echo "ended with status 0, as at the player's close request"
      ;;
  esac
  no_sanitizer_report || failed=1
  session_stop
done
exit $failed
