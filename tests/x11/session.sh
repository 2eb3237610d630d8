# shellcheck shell=bash
# Shared by the tests that run the game under a private X server. Source it
# after setting GAME (the game's binary); it gives each test a scratch folder
# ($work) and cleans up the game, the X server and the folder on exit.

set -euo pipefail
repository=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$repository/tools/xsession.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-x11.XXXXXX")
game_pid=

cleanup() {
  if [[ -n "$game_pid" ]]; then
    kill -KILL "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  stop_x_server
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts the X server; keeps our EXIT trap, which start_x_server replaces.
start_session() {
  start_x_server "$@" || fail "no X server"
  trap cleanup EXIT
}

# Fills FOLDER/assets with stand-in images of the game's sizes and the
# game's own font, so the tests do not depend on the art.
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
  cp "$repository/assets/freesansbold.ttf" "$folder/assets/"
}

# Starts the game in FOLDER in the background; its output goes to
# $work/stdout and $work/stderr.
start_game() {
  (cd "$1" && exec "$GAME") >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
}

game_is_running() {
  local state
  state=$(awk '{print $3}' "/proc/$game_pid/stat" 2>/dev/null) || return 1
  [[ "$state" != Z ]]
}

# Prints the id of the game's window once it is mapped and stays. SDL may
# replace the first window it maps by another when it sets up the renderer,
# so the window counts once the same one has been there for 0.3 s.
wait_for_window() {
  local window previous="" seen=0
  for _ in $(seq 300); do
    game_is_running || fail "the game ended before its window appeared: $(cat "$work/stderr")"
    window=$(xdotool search --onlyvisible --name '^Skimwing$' 2>/dev/null | tail -n 1) || true
    if [[ -n "$window" && "$window" == "$previous" ]]; then
      seen=$((seen + 1))
      if [[ $seen -ge 6 ]]; then
        echo "$window"
        return 0
      fi
    else
      seen=0
    fi
    previous=$window
    sleep 0.05
  done
  fail "no window named Skimwing appeared and stayed"
}

# Waits up to SECONDS for the game to end and checks its exit status.
expect_exit() {
  local seconds=$1 expected=$2 status=0
  local deadline=$((SECONDS + seconds))
  while game_is_running; do
    if [[ $SECONDS -ge $deadline ]]; then
      kill -KILL "$game_pid"
      break
    fi
    sleep 0.02
  done
  wait "$game_pid" || status=$?
  game_pid=
  [[ $status -eq $expected ]] ||
    fail "the game ended with status $status, not $expected (137: still running after ${seconds} s); stderr: $(cat "$work/stderr")"
}
