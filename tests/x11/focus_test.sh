#!/usr/bin/env bash
# Space across focus changes, under openbox, with keys as the X server
# delivers them: a Space held while the focus goes to another window and
# comes back three times is one flap, however often the X server repeats
# it; a press after the focus came back is a flap, also when Space was let
# go while another window had the focus, and also without the X server's
# repeats of a held key. The flaps are the game's own count, from its
# state (tools/session.sh's session_state).
#   focus_test.sh GAME
set -euo pipefail
game=$1
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"

session_start x11+openbox 1000x550 || exit 1
make_game_folder "$SESSION_WORK_DIR/game"
session_start_game "$SESSION_WORK_DIR/game" "$game"
window=$(session_wait_window) || exit 1

# The other window the focus goes to; ended with the session's own.
xmessage -geometry 300x80+50+50 elsewhere </dev/null >/dev/null 2>&1 &
other_pid=$!
trap 'kill "$other_pid" 2>/dev/null || true; session_stop' EXIT
deadline=$((SECONDS + 30))
until other=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | tail -n 1) && [[ -n "$other" ]]; do
  ((SECONDS < deadline)) || fail "the other window did not appear within 30 s"
  sleep 0.05
done

focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  sleep 0.4  # as long as a player takes, and long enough for the X server's repeats
}

# Lets the game run COUNT more frames.
wait_frames() {
  local frame
  frame=$(session_state frame) && session_wait_state "frame=$((frame + $1))"
}

# Waits (10 s at most) for the flaps expected so far, then 18 frames more
# for any that should not be (a new game starts with a flap too).
expect_flaps() {
  local expected=$1 what=$2 got
  session_wait_state 10 "flaps=$expected" || true
  wait_frames 18
  got=$(session_state flaps)
  echo "$what: $got flaps in all"
  [[ "$got" -eq "$expected" ]] || fail "$what: $got flaps in all, not $expected"
}

focus "$window"
xdotool keydown space
sleep 0.8  # the X server starts repeating the held key
for _ in 1 2 3; do
  focus "$other"
  focus "$window"
done
xdotool keyup space
expect_flaps 1 "Space held through three focus changes"

focus "$other"
focus "$window"
xdotool key space
expect_flaps 2 "a press after the focus came back"

xdotool keydown space
focus "$other"
xdotool keyup space
focus "$window"
xdotool key space
expect_flaps 4 "a press after Space was let go in another window"

# Without the X server's repeats SDL makes up no key-down, and the release
# after the focus came back reaches the game as nothing at all.
xset r off
xdotool keydown space
focus "$other"
focus "$window"
xdotool keyup space
wait_frames 6
xdotool key space
expect_flaps 6 "without repeats, a press after Space held back into the window was let go"

kill -TERM "$SESSION_GAME_PID"
session_expect_exit 30 0
no_sanitizer_report
