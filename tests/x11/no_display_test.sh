#!/usr/bin/env bash
# Without a display to show it on, the game stops at once with status 1 and
# says that it cannot open the display, and which window systems it tried,
# rather than running unseen on one of SDL's invisible drivers. Its line is all there is on the standard
# error: with no runtime folder either, as under a bare login or a service,
# no library of a window system adds a complaint of its own.
#   no_display_test.sh GAME
set -euo pipefail
game=$1
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"

# A display number no X server serves here.
unreachable=9999
while [[ -e /tmp/.X11-unix/X$unreachable || -e /tmp/.X$unreachable-lock ]]; do
  unreachable=$((unreachable - 1))
done

failures=0
# What the environment names (DISPLAY, and WAYLAND_DISPLAY with its runtime
# folder), and the window systems the message must say were tried.
mkdir -m 0700 "$SESSION_WORK_DIR/runtime"
for case in "unset|unset|neither" "|unset|neither" ":$unreachable|unset|the X server on DISPLAY=:$unreachable" \
  "unset|skimwing-none|the Wayland compositor on WAYLAND_DISPLAY=skimwing-none" \
  ":$unreachable|skimwing-none|the Wayland compositor on WAYLAND_DISPLAY=skimwing-none or the X server on DISPLAY=:$unreachable"; do
  IFS='|' read -r display wayland tried <<<"$case"
  settings=(-u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER)
  [[ "$display" != unset ]] && settings+=("DISPLAY=$display")
  [[ "$wayland" != unset ]] && settings+=("WAYLAND_DISPLAY=$wayland" "XDG_RUNTIME_DIR=$SESSION_WORK_DIR/runtime")
  status=0
  (cd "$SESSION_WORK_DIR" && exec env "${settings[@]}" timeout -k 5 60 "$game") \
    >"$SESSION_WORK_DIR/out" 2>"$SESSION_WORK_DIR/err" || status=$?
  said=$(cat "$SESSION_WORK_DIR/err")
  if [[ $status -ne 1 || "$said" != "skimwing: cannot open the display: "*"$tried"* ||
    $(wc -l <"$SESSION_WORK_DIR/err") -ne 1 || -s "$SESSION_WORK_DIR/out" ]]; then
    echo "FAIL with DISPLAY $display, WAYLAND_DISPLAY $wayland: status $status: $said$(cat "$SESSION_WORK_DIR/out")" >&2
    failures=$((failures + 1))
  else
    echo "ok   DISPLAY $display, WAYLAND_DISPLAY $wayland: $said"
  fi
done
[[ $failures -eq 0 ]] || fail "the game did not stop for the missing display"
