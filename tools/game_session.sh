# shellcheck shell=bash
# The real game under a private X server, for the tests and the tools that
# play it. Sourcing it gives a scratch folder, $WORK_DIR, and an EXIT trap
# that ends the game and the X server and removes the folder; then:
#   start_game_session SIZE [openbox]  starts the X server (tools/xsession.sh)
#   stop_game_session                  ends the game and the X server; the
#                                      scratch folder stays until the exit
#   make_game_folder FOLDER            FOLDER/assets with stand-in images
#   start_game FOLDER COMMAND...       starts COMMAND (the game, or e.g.
#                                      strace ... GAME) in FOLDER in the
#                                      background; sets GAME_PID, and its
#                                      output goes to GAME_OUT and GAME_ERR
#   game_is_running
#   wait_for_window [SECONDS]          prints the id of the game's window once
#                                      it is there to stay (60 s at most)
#   wait_for_exit SECONDS              until the game ends; sets GAME_STATUS
#                                      (124 when it did not end in time)
#   expect_exit SECONDS STATUS         the same, and fails on another status
#   no_sanitizer_report                fails on a sanitizer's report in GAME_ERR
#   fail MESSAGE                       says FAIL: MESSAGE and exits with 1
# Every wait ends as soon as its condition holds, and gives up after a time,
# not after a number of tries: on a loaded machine one try can take far
# longer than its sleep. The functions return rather than exit (but fail and
# expect_exit), so they work with or without set -e.

GAME_SESSION_REPOSITORY=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$GAME_SESSION_REPOSITORY/tools/xsession.sh"

WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-test.XXXXXX")
GAME_OUT=$WORK_DIR/game.out
GAME_ERR=$WORK_DIR/game.err
GAME_PID=
GAME_STATUS=

leave_game_session() {
  stop_game_session
  rm -rf "$WORK_DIR"
}
trap leave_game_session EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Keeps our EXIT trap, which start_x_server replaces by its own.
start_game_session() {
  local status=0
  start_x_server "$@" || status=$?
  trap leave_game_session EXIT
  return "$status"
}

stop_game_session() {
  if [[ -n "$GAME_PID" ]]; then
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=
  fi
  stop_x_server
}

# Stand-ins of the game's sizes for the images, and the game's own font, so
# the tests do not depend on the art.
make_game_folder() {
  local folder=$1
  mkdir -p "$folder/assets"
  convert -size 1000x550 gradient:'#7ec0ee-#ffffff' "PNG32:$folder/assets/background.png"
  convert -size 60x40 xc:none -fill '#f0c020' -draw 'ellipse 30,20 28,18 0,360' \
    "PNG32:$folder/assets/bird.png"
  local number colours=('#8b4513' '#2e8b57' '#4682b4')
  for number in 1 2 3; do
    convert -size 100x370 "xc:${colours[number - 1]}" \
      "PNG32:$folder/assets/beerstack$number-w100.png"
  done
  cp "$GAME_SESSION_REPOSITORY/assets/freesansbold.ttf" "$folder/assets/"
}

# The game reads its assets relative to the folder it starts in. COMMAND
# execs in place of the subshell, so GAME_PID is its own.
start_game() {
  local folder=$1
  shift
  (cd "$folder" && exec "$@") >"$GAME_OUT" 2>"$GAME_ERR" &
  GAME_PID=$!
}

# Unlike kill -0, counts an ended game that is not yet waited for as ended.
game_is_running() {
  local state
  state=$(awk '{print $3}' "/proc/$GAME_PID/stat" 2>/dev/null) || return 1
  [[ -n "$state" && "$state" != Z ]]
}

# Microseconds on the wall clock, for deadlines finer than $SECONDS.
now_us() {
  echo "${EPOCHREALTIME/[.,]/}"
}

# SDL may replace the first window it maps by another when it sets up the
# renderer, so the window counts once the same one has been there for 0.3 s.
# shellcheck disable=SC2120 # SECONDS is optional
wait_for_window() {
  local seconds=${1:-60} window previous="" since=0 now
  local deadline=$(($(now_us) + seconds * 1000000))
  while now=$(now_us) && ((now < deadline)); do
    if ! game_is_running; then
      echo "the game ended before its window appeared: $(cat "$GAME_ERR")" >&2
      return 1
    fi
    window=$(xdotool search --onlyvisible --name '^Skimwing$' 2>/dev/null | tail -n 1) || true
    if [[ -z "$window" || "$window" != "$previous" ]]; then
      previous=$window
      since=$now
    elif ((now - since >= 300000)); then
      echo "$window"
      return 0
    fi
    sleep 0.05
  done
  echo "no window named Skimwing appeared and stayed within $seconds s: $(cat "$GAME_ERR")" >&2
  return 1
}

wait_for_exit() {
  local seconds=$1
  local deadline=$(($(now_us) + seconds * 1000000))
  while game_is_running && (($(now_us) < deadline)); do
    sleep 0.05
  done
  GAME_STATUS=0
  if game_is_running; then
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_STATUS=124
  else
    wait "$GAME_PID" || GAME_STATUS=$?
  fi
  GAME_PID=
}

expect_exit() {
  local seconds=$1 expected=$2
  wait_for_exit "$seconds"
  [[ $GAME_STATUS -eq $expected ]] ||
    fail "the game ended with status $GAME_STATUS, not $expected (124: still running after $seconds s); stderr: $(cat "$GAME_ERR")"
}

# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer all write
# "Sanitizer" or "runtime error:" in their reports.
no_sanitizer_report() {
  if grep -qE 'Sanitizer|runtime error:' "$GAME_ERR"; then
    echo "the game's run has a sanitizer report:" >&2
    cat "$GAME_ERR" >&2
    return 1
  fi
}
