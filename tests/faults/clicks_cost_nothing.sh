#!/usr/bin/env bash
# The game never reads the mouse, so clicks cost it nothing: while 20,000
# clicks come in, it sends the X server no more than it sends to draw its
# frames. (With SDL's capture of the mouse, each click is a round trip to
# the X server, and a steady flood of them leaves no time for frames.)
#   clicks_cost_nothing.sh GAME POINTER_FLOOD
set -euo pipefail
game=$1 pointer_flood=$2
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"

if ! strace -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace here (ptrace is not allowed): skipped"
  exit 77
fi

clicks=20000
session_start x11 1000x550 || exit 1
make_game_folder "$SESSION_WORK_DIR/game"
sent=$SESSION_WORK_DIR/sent
# LeakSanitizer cannot work under a tracer; the other tests check leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
session_start_game "$SESSION_WORK_DIR/game" \
  strace -qq -o "$sent" -e trace=write,writev,sendmsg,sendto "$game"
session_wait_window >/dev/null || exit 1
# Less the lines of the test build's state, which the game writes every frame.
sent_calls() { grep -vc '^write([0-9]*, "frame=' "$sent"; }
before=$(sent_calls)
# Two seconds of clicks, then 60 frames more for the game to catch up.
"$pointer_flood" clicks "$clicks" $((clicks / 2))
frame=$(session_state frame) || exit 1
session_wait_state 60 "frame=$((frame + 60))" || exit 1
during=$(($(sent_calls) - before))
echo "$during calls sending to the X server during $clicks clicks and 60 frames after"
# Some three seconds of frames send a few hundred; SDL's capture of the
# mouse made it some 6,000.
((during < clicks / 10)) || fail "$during calls sending to the X server for $clicks clicks"
# SIGTERM to the game itself; strace ends with it.
kill -TERM "$(pgrep -P "$SESSION_GAME_PID")"
session_expect_exit 60 0
no_sanitizer_report
