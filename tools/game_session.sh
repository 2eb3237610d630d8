# Helpers for the tests and tools that run the real game under a private X
# server. Source it after tools/xsession.sh, then:
#   start_game_session SIZE [openbox]  the X server and a scratch folder
#   enter_game_folder SOURCE_DIR       cd into a folder the game can start in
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
}

leave_game_session() {
  [[ -n "$GAME_PID" ]] && kill -KILL "$GAME_PID" 2>/dev/null
  stop_x_server
  rm -rf "$WORK_DIR"
}

# The repository's own assets once the art is there; until then plain
# stand-in images of the right sizes beside the real font.
enter_game_folder() {
  local source=$1 name
  local images=(background bird beerstack1-w100 beerstack2-w100 beerstack3-w100)
  for name in "${images[@]}"; do
    [[ -f "$source/assets/$name.png" ]] || break
  done
  if [[ -f "$source/assets/$name.png" ]]; then
    cd "$source"
    return
  fi
  mkdir -p "$WORK_DIR/game/assets"
  cd "$WORK_DIR/game"
  cp "$source/assets/freesansbold.ttf" assets/
  convert -size 1000x550 gradient:skyblue-white assets/background.png
  convert -size 60x40 xc:none -fill orange -draw 'circle 30,20 30,4' assets/bird.png
  for name in 1 2 3; do
    convert -size 100x370 "xc:rgb($((name * 70)),90,40)" "assets/beerstack$name-w100.png"
  done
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
