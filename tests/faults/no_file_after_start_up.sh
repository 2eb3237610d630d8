#!/usr/bin/env bash
# Once the game runs, it touches no file: every image and the font are read
# at start-up, and nothing is written at all. The real game runs under
# strace while Space starts, flaps and restarts games; after start-up no
# system call may name a path, and no read, write or mapping may go to a
# file rather than to the X server's socket.
#   no_file_after_start_up.sh GAME SOURCE_DIR
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"
game=$1
source=$2

if ! strace -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace here (ptrace is not allowed): skipped"
  exit 77
fi

session_start x11 1000x550 || exit 1
trace="$SESSION_WORK_DIR/trace"
# LeakSanitizer cannot work under a tracer; the other tests check leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# strace's classes rather than call names, which differ from one C library
# and processor to another: every call that takes a path, a descriptor or a
# mapping, and the frame's sleep (clock_nanosleep, or its 64-bit-time twin).
session_start_game "$source" strace -f -ttt -yy -o "$trace" \
  -e trace=%file,%desc,%memory,/clock_nanosleep "$game"
session_wait_window >/dev/null || exit 1
sleep 1
# Two games: each starts and flaps, then falls out of the picture and ends.
for _ in 1 2; do
  for _ in 1 2 3; do
    session_key space
    sleep 0.3
  done
  sleep 3
done

game_pid=$(pgrep -P "$SESSION_GAME_PID")
kill -TERM "$game_pid"
session_expect_exit 60 0
no_sanitizer_report || exit 1

# Lines are "PID SECONDS.MICROS CALL(ARGS) = RESULT". The frames run from
# the main thread's first pacing sleep, after the first frame, to its last,
# before shutdown: absolute sleeps on the monotonic clock, unlike the
# relative ones SDL makes during start-up.
running=$(awk -v main="$game_pid" '
  $1 == main && /\(CLOCK_MONOTONIC, TIMER_ABSTIME, / { if (!first) first = NR; last = NR }
  { line[NR] = $0 }
  END { for (i = first; i && i <= last; ++i) print line[i] }' "$trace")
if [[ -z "$running" ]]; then
  echo "FAIL: the game never slept between frames" >&2
  exit 1
fi
# Whatever the call is named, it touches a file when it names a path or
# when one of its descriptors is a file. With -yy strace shows a file's
# descriptor as N</path>, and the X server's socket, a pipe or an eventfd
# as N<UNIX-STREAM:[...]>, N<pipe:[...]>, N<anon_inode:[eventfd]>; a path
# comes as a string first, or after a folder's descriptor or AT_FDCWD,
# which shows the working folder as AT_FDCWD</path>.
touched=$(grep -E '\("|[(, =]([0-9]+|AT_FDCWD)</' <<<"$running" || true)
if [[ -n "$touched" ]]; then
  echo "FAIL: the running game touched files:" >&2
  echo "$touched" | head -20 >&2
  exit 1
fi
calls=$(grep -vc 'CLOCK_MONOTONIC, TIMER_ABSTIME, ' <<<"$running")
echo "no file touched in $calls traced calls while playing"
