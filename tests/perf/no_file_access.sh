#!/usr/bin/env bash
# Once the game runs, it touches no file: everything it needs was read at
# start-up. Runs the real game under strace in a private X server with
# openbox, plays through a crash and a restart (the score lines change, so
# text is rasterised from the font held in memory), and fails on any
# file-name system call of the game's threads between its first and its
# last frame pacing sleep.
#   no_file_access.sh GAME SOURCE_FOLDER
set -uo pipefail
game=$1
folder=$2
source "$folder/tools/xsession.sh"

if ! strace -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace here (ptrace is not allowed): skipped"
  exit 77
fi
start_x_server 1000x550 openbox || exit 1
log=$(mktemp "${TMPDIR:-/tmp}/skimwing-strace.XXXXXX")
trap 'stop_x_server; rm -f "$log"' EXIT

cd "$folder" || exit 1
# LeakSanitizer cannot work under ptrace; the other tests check for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
strace -f -qq -o "$log" -e trace=%file,clock_nanosleep -e signal=none "$game" &
tracer=$!
sleep 2
# Flap a little, then let the bird fall to a crash, then start again.
xdotool key --repeat 4 --repeat-delay 300 space
sleep 4
xdotool key --repeat 3 --repeat-delay 300 space
sleep 1
# The game is strace's only child; SIGTERM becomes its close request.
game_pid=$(pgrep -P "$tracer" -n) || { echo "the game did not start"; exit 1; }
kill -TERM "$game_pid"
wait "$tracer"
status=$?
if [[ $status -ne 0 ]]; then
  echo "the game ended with status $status"
  cat "$log"
  exit 1
fi

# Lines are "TID syscall(...)". The frames run between the main thread's
# first and last pacing sleep, an absolute one on the monotonic clock (SDL
# sleeps relative to the wall clock during start-up, while the renderer
# probe's child may still be loading drivers); by then that child is gone.
awk -v main="$game_pid" '
  $1 == main && /clock_nanosleep\(CLOCK_MONOTONIC, TIMER_ABSTIME/ { if (!first) first = NR; last = NR }
  { line[NR] = $0 }
  END {
    if (!first) { print "the game never slept between frames"; exit 1 }
    for (i = first; i <= last; ++i)
      if (line[i] !~ /clock_nanosleep/) { print "file access while running: " line[i]; bad = 1 }
    exit bad
  }' "$log"
