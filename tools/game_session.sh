# Helpers for the tests and tools that run the real game under a private X
# server. Source it after tools/xsession.sh, then:
#   start_game_session SIZE [openbox]  the X server and a scratch folder
#   enter_game_folder SOURCE_DIR       cd into the repository, beside `assets`
#   start_game GAME [PREFIX...]        start it (behind PREFIX, e.g. strace) in
#                                      the background; sets GAME_PID and
#                                      GAME_ERR, the file of its stderr
#   wait_for_window [SECONDS]          until the game's window is on the screen
#   wait_for_exit SECONDS              until the game ends; sets GAME_STATUS
#                                      (124 when it did not end in time)

GAME_PID=
GAME_ERR=
GAME_STATUS=
WORK_DIR=

# Starts the X server (see start_x_server) and a scratch folder; both, and
# the game, go when the script ends.
start_game_session() {
  start_x_server "$@" || return 1
  WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-test.XXXXXX")
  trap leave_game_session EXIT
  trap 'exit 1' INT TERM HUP
}

leave_game_session() {
  [[ -n "$GAME_PID" ]] && kill -KILL "$GAME_PID" 2>/dev/null
  stop_x_server
  rm -rf "$WORK_DIR"
}

# The game reads its assets relative to the folder it starts in.
enter_game_folder() {
  cd "$1" || return 1
}

start_game() {
  local game=$1
  shift
  GAME_ERR="$WORK_DIR/game.err"
  "$@" "$game" 2>"$GAME_ERR" &
  GAME_PID=$!
}

wait_for_window() {
  local tries
  for tries in $(seq $((${1:-30} * 10))); do
    xdotool search --onlyvisible --name '^Skimwing$' >/dev/null 2>&1 && return 0
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "the game's window did not appear" >&2
  cat "$GAME_ERR" >&2
  return 1
}

wait_for_exit() {
  local seconds=$1 tenths
  for tenths in $(seq $((seconds * 10))); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    kill -KILL "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null
    GAME_STATUS=124
  else
    wait "$GAME_PID"
    GAME_STATUS=$?
  fi
  GAME_PID=
}

# Fails (returns 1, saying why) when the game's stderr holds a report of
# AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer.
no_sanitizer_report() {
  if grep -qE 'Sanitizer|runtime error:' "$GAME_ERR"; then
    echo "the game's run has a sanitizer report:" >&2
    cat "$GAME_ERR" >&2
    return 1
  fi
}
