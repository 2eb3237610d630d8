#!/usr/bin/env bash
# On a Wayland compositor that offers no seat (weston's headless backend),
# some versions of SDL crash inside their start-up (2.26); later ones start
# and show the window, which then gets no keys. The game must either end
# with a message naming the display system and a failure status, never by
# a signal, or run and end on SIGTERM with status 0 as anywhere else; with
# its renderer probe asked (where a device is) or not.
#   seatless_compositor.sh GAME SOURCE_DIR
set -uo pipefail
game=$1
source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-seatless.XXXXXX")
weston_pid=
# shellcheck disable=SC2317,SC2329  # run by the EXIT trap, which shellcheck misses in a script that calls exit
leave() {
  [[ -z "$weston_pid" ]] || kill -TERM "$weston_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap leave EXIT
trap 'exit 1' INT TERM HUP

mkdir -m 700 "$work/runtime"
mkdir -p "$work/dev/dri"
touch "$work/dev/dri/renderD128"
export XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=skimwing-seatless
# Where the game runs here, SDL's Wayland code and libdecor leave blocks at
# SDL_Quit that LeakSanitizer cannot tell from the game's; the leak checks
# run under X11.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset DISPLAY
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
deadline=$((SECONDS + 30))
until [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]]; do
  if ((SECONDS >= deadline)) || ! kill -0 "$weston_pid" 2>/dev/null; then
    echo "FAIL: weston did not start: $(cat "$work/weston.log")" >&2
    exit 1
  fi
  sleep 0.05
done

failed=0
for devices in /nonexistent "$work/dev"; do
  echo "--- SDL_VIDEODRIVER=wayland, device folder $devices"
  (cd "$source" && exec env SDL_VIDEODRIVER=wayland "SKIMWING_DEVICE_FOLDER=$devices" \
    "$game") >"$work/out" 2>"$work/err" &
  game_pid=$!
  # A start-up that fails does so within a few seconds; one still going
  # after that is running the game.
  deadline=$((SECONDS + 15))
  while kill -0 "$game_pid" 2>/dev/null && ((SECONDS < deadline)); do
    sleep 0.1
  done
  ran=false
  if kill -0 "$game_pid" 2>/dev/null; then
    ran=true
    kill -TERM "$game_pid"
    deadline=$((SECONDS + 30))
    while kill -0 "$game_pid" 2>/dev/null && ((SECONDS < deadline)); do
      sleep 0.1
    done
    kill -KILL "$game_pid" 2>/dev/null
  fi
  status=0
  wait "$game_pid" || status=$?
  if ((status > 128)); then
    echo "FAIL: the game died of signal $((status - 128)) (ran: $ran): $(cat "$work/err")" >&2
    failed=1
  elif $ran; then
    if ((status != 0)); then
      echo "FAIL: the game ran but ended on SIGTERM with status $status: $(cat "$work/err")" >&2
      failed=1
    else
      echo "ran, and ended on SIGTERM with status 0"
    fi
  elif ((status == 0)); then
    echo "FAIL: the game ended by itself and said it ended well" >&2
    failed=1
  elif ! grep -q '^skimwing: .*wayland.*WAYLAND_DISPLAY=skimwing-seatless' "$work/err"; then
    echo "FAIL: status $status without a message naming the display system:" >&2
    cat "$work/err" >&2
    failed=1
  else
    echo "ended with status $status: $(grep '^skimwing:' "$work/err")"
  fi
done
exit $failed
