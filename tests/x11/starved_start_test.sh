#!/usr/bin/env bash
# Start-up on a starved system: with its standard streams closed, with few
# file descriptors, with little memory. Whatever is short, the game either
# starts with its caption shown, or it stops at once with status 1 and, where
# anyone can read it, a message that names what ran out, never a missing
# display or file that is not missing.
#   starved_start_test.sh GAME asan|rlimit
set -euo pipefail
game=$1 memory_bound=$2
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"

session_start x11 1000x550 || exit 1
make_game_folder "$SESSION_WORK_DIR/game"
mkdir "$SESSION_WORK_DIR/empty"
failures=0
miss() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

caption='WM_NAME(STRING) = "Skimwing"
_NET_WM_NAME(UTF8_STRING) = "Skimwing"'

# Starts the game in FOLDER under SETTINGS (a line of shell) and tells how
# it went: "runs" once its window has shown the caption and SIGTERM has
# ended it with status 0; else "status N: ITS LAST LINE ON STDERR", or what
# else went wrong.
start_starved() {
  local folder=$1 settings=$2 window shown
  # shellcheck disable=SC2016 # expanded by the inner shell
  # Without the test seam's state file, which would take a descriptor the
  # game players get does not.
  session_start_game "$SESSION_WORK_DIR/$folder" env -u SKIMWING_TEST_STATE \
    bash -c "$settings exec \"\$0\"" "$game"
  if window=$(session_wait_window 15 2>/dev/null); then
    shown=$(xprop -id "$window" WM_NAME _NET_WM_NAME)
    kill -TERM "$SESSION_GAME_PID"
    session_wait_exit 30
    # A game that fails after its window has opened may have stopped by
    # itself before SIGTERM came: then its status tells.
    if [[ $SESSION_GAME_STATUS -ne 0 ]]; then
      echo "status $SESSION_GAME_STATUS: $(tail -n 1 "$SESSION_GAME_ERR")"
    elif [[ "$shown" != "$caption" ]]; then
      echo "runs, with the caption $shown"
    else
      echo runs
    fi
    return
  fi
  # No window named Skimwing: the game must have stopped by itself.
  session_wait_exit 10
  if [[ $SESSION_GAME_STATUS -eq 124 ]]; then
    echo "still running after 15 s with no window named Skimwing"
  else
    echo "status $SESSION_GAME_STATUS: $(tail -n 1 "$SESSION_GAME_ERR")"
  fi
}

# CASE | FOLDER | SHELL SETTINGS | WHAT MAY COME: runs, or status 1 with a
# message matching a pattern (no message when the standard error is closed);
# a few descriptors more and the game may as well run.
cases=(
  "closed output, no assets|empty|>&- 2>&-|status 1: "
  "all three closed, no assets|empty|<&- >&- 2>&-|status 1: "
  "all three closed|game|<&- >&- 2>&-|runs"
  "5 descriptors|game|ulimit -n 5;|status 1: skimwing: *out of file descriptors*"
  "6 descriptors|game|ulimit -n 6;|status 1: skimwing: *out of file descriptors*"
  "7 descriptors|game|ulimit -n 7;|status 1: skimwing: *out of file descriptors*|runs"
)
for line in "${cases[@]}"; do
  IFS='|' read -r name folder settings expected otherwise <<<"$line"
  got=$(start_starved "$folder" "$settings")
  # shellcheck disable=SC2053 # the expectation is a pattern
  if [[ "$got" == $expected || ( -n "$otherwise" && "$got" == "$otherwise" ) ]]; then
    echo "ok   $name: $got"
  else
    miss "$name: $got"
  fi
  no_sanitizer_report || failures=$((failures + 1))
done

# Less and less address space, up from where the dynamic loader cannot even
# map the libraries, until the game runs. AddressSanitizer reserves far more
# address space than any such limit, so this part needs the plain build.
if [[ $memory_bound == rlimit ]]; then
  for ((kb = 20000; kb <= 200000; kb += 2000)); do
    got=$(start_starved game "ulimit -v $kb;")
    case "$got" in
      runs) echo "ok   runs with its caption from $kb KB of address space up" && break ;;
      # Before the game's first line: the dynamic loader cannot map a
      # library, GLib (loaded with the image libraries) aborts in its
      # constructor, or sdl2-compat (Debian's SDL 2 over SDL 3) aborts in
      # its own when it cannot load SDL 3.
      "status 127: "* | "status 134: GLib"*"Aborting." | "status 134: "*"Failed loading SDL3 library"*) ;;
      "status 1: skimwing: "*[Oo]"ut of memory"*) echo "ok   $kb KB of address space: $got" ;;
      *) miss "$kb KB of address space: $got" ;;
    esac
  done
fi
[[ $failures -eq 0 ]] || fail "$failures of the starved start-ups went wrong"
