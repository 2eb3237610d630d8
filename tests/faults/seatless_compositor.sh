#!/usr/bin/env bash
# On a Wayland compositor that offers no seat (weston's headless backend),
# some versions of SDL crash inside their start-up (2.26); later ones start
# and show the window, which then gets no keys. The game must either end
# with a message naming the display system and a failure status, never by
# a signal, or run its frames and end on SIGTERM with status 0 as anywhere
# else; with its renderer probe asked (where a device is) or not. Which of
# the two it did, its state line tells: a game that runs writes one after
# every frame.
#   seatless_compositor.sh GAME SOURCE_DIR
set -uo pipefail
game=$1
source=$2
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"
work=$SESSION_WORK_DIR

mkdir -m 700 "$work/runtime"
mkdir -p "$work/dev/dri"
touch "$work/dev/dri/renderD128"
export XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=skimwing-seatless
# Where the game runs here, SDL's Wayland code and libdecor leave blocks at
# SDL_Quit that LeakSanitizer cannot tell from the game's; the leak checks
# run under X11.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset DISPLAY
setsid weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
  </dev/null >"$work/weston.log" 2>&1 &
weston_pid=$!
session_track "$weston_pid"
deadline=$((SECONDS + 30))
until [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]]; do
  if ((SECONDS >= deadline)) || ! session_alive "$weston_pid"; then
    fail "weston did not start: $(cat "$work/weston.log")"
  fi
  sleep 0.05
done

failed=0
for devices in /nonexistent "$work/dev"; do
  echo "--- SDL_VIDEODRIVER=wayland, device folder $devices"
  session_start_game "$source" \
    env SDL_VIDEODRIVER=wayland "SKIMWING_TEST_DEVICE_FOLDER=$devices" "$game"
  # Thirty frames, half a second of the game, or the end of a failed start.
  ran=false
  if session_wait_state 30 frame=30 2>/dev/null; then
    ran=true
    kill -TERM "$SESSION_GAME_PID"
  elif session_game_running; then
    echo "FAIL: the game neither ran its frames nor ended within 30 s: $(cat "$SESSION_GAME_ERR")" >&2
    failed=1
  fi
  session_wait_exit 30
  status=$SESSION_GAME_STATUS
  if ((status == 124)); then
    $ran && echo "FAIL: the game was still running 30 s after SIGTERM" >&2
    failed=1
  elif ((status > 128)); then
    echo "FAIL: the game died of signal $((status - 128)) (ran: $ran): $(cat "$SESSION_GAME_ERR")" >&2
    failed=1
  elif $ran; then
    if ((status != 0)); then
      echo "FAIL: the game ran but ended on SIGTERM with status $status: $(cat "$SESSION_GAME_ERR")" >&2
      failed=1
    else
      echo "ran its frames, and ended on SIGTERM with status 0"
    fi
  elif ((status == 0)); then
    echo "FAIL: the game ended by itself and said it ended well" >&2
    failed=1
  elif ! grep -q '^skimwing: .*wayland.*WAYLAND_DISPLAY=skimwing-seatless' "$SESSION_GAME_ERR"; then
    echo "FAIL: status $status without a message naming the display system:" >&2
    cat "$SESSION_GAME_ERR" >&2
    failed=1
  else
    echo "ended with status $status: $(grep '^skimwing:' "$SESSION_GAME_ERR")"
  fi
done
exit $failed
