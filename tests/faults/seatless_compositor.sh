#!/usr/bin/env bash
# On a Wayland compositor that offers no seat (weston's headless backend),
# some versions of SDL crash inside their start-up. The game must then end
# with a message naming the display system and a failure status, never by
# a signal, with its renderer probe asked (where a device is) or not.
#   seatless_compositor.sh GAME SOURCE_DIR
set -uo pipefail
game=$1
source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-seatless.XXXXXX")
weston_pid=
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
  status=0
  (cd "$source" && exec env SDL_VIDEODRIVER=wayland "SKIMWING_DEVICE_FOLDER=$devices" \
    timeout -s KILL 60 "$game") >"$work/out" 2>"$work/err" || status=$?
  if ((status > 128)); then
    echo "FAIL: the game died of signal $((status - 128)): $(cat "$work/err")" >&2
    failed=1
  elif ((status == 0)); then
    echo "FAIL: the game ran on a compositor without a seat, or said it ended well" >&2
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
