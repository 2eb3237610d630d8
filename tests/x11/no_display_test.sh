#!/usr/bin/env bash
# Without a display to show it on, the game stops at once with status 1 and
# says that it cannot open the display, rather than running unseen on one
# of SDL's invisible drivers.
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
for display in unset "" ":$unreachable"; do
  settings=(-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
  [[ "$display" != unset ]] && settings+=("DISPLAY=$display")
  status=0
  (cd "$SESSION_WORK_DIR" && exec env "${settings[@]}" timeout -k 5 60 "$game") >"$SESSION_WORK_DIR/out" 2>&1 || status=$?
  # The Wayland client library may add a line of its own; ours comes last.
  last=$(tail -n 1 "$SESSION_WORK_DIR/out")
  if [[ $status -ne 1 || "$last" != "skimwing: cannot open the display: "* ]]; then
    echo "FAIL with DISPLAY $display: status $status: $(cat "$SESSION_WORK_DIR/out")" >&2
    failures=$((failures + 1))
  else
    echo "ok   DISPLAY $display: $last"
  fi
done
[[ $failures -eq 0 ]] || fail "the game did not stop for the missing display"
