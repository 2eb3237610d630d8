#!/usr/bin/env bash
# The quit request is never lost behind a flood. While the game is stopped
# (SIGSTOP), the X server queues for it more pointer events than SDL's
# queue holds, then the quit request comes, as SIGTERM or as the window
# manager's close request; once the game goes on, it ends with status 0.
#   quit_after_flood.sh GAME POINTER_FLOOD motion|clicks sigterm|close
set -euo pipefail
game=$1 pointer_flood=$2 flood=$3 ending=$4
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"

# SDL's queue holds 65,535 events; each click is two.
count=150000
[[ "$flood" == clicks ]] && count=80000

session_start x11 1000x550 || exit 1
make_game_folder "$SESSION_WORK_DIR/game"
session_start_game "$SESSION_WORK_DIR/game" "$game"
session_wait_window >/dev/null || exit 1
kill -STOP "$SESSION_GAME_PID"
"$pointer_flood" "$flood" "$count"
case "$ending" in
  sigterm) kill -TERM "$SESSION_GAME_PID" ;;
  close) session_close ;;
esac
started=$(session_now_us)
kill -CONT "$SESSION_GAME_PID"
session_expect_exit 60 0
echo "quit $(( ($(session_now_us) - started) / 1000 )) ms after $count $flood and $ending"
no_sanitizer_report
