# shellcheck shell=bash
# The one way scripts drive the real game: a private display server, the
# game started in a folder of the caller's choosing, keys and the close
# request as the window system delivers them, screenshots, and waits with
# a time limit. Source it, then:
#   session_start KIND SIZE        KIND: x11 (Xvfb alone), x11+openbox,
#                                  wayland, wayland+xwayland; SIZE like 1000x550
#   session_start_game FOLDER COMMAND...
#                                  COMMAND (the game, or e.g. strace ... GAME)
#                                  in FOLDER, in the background: SESSION_GAME_PID,
#                                  its output in SESSION_GAME_OUT and SESSION_GAME_ERR
#   session_game_running
#   session_state KEY              prints KEY's value from the running game's
#                                  state line: frame, phase (idle, playing,
#                                  over), score, bird_row, flaps
#                                  (src/app/test_seam.hpp; the test build only),
#                                  waiting up to 20 s for the first line
#   session_wait_state [SECONDS] KEY=VALUE...
#                                  until every KEY has its VALUE (20 s at most);
#                                  frame and flaps, which only count up, once
#                                  they reach it
#   session_wait_window [SECONDS]  until the game's window, named Skimwing (or
#                                  SESSION_WINDOW_NAME), is there to stay (60 s
#                                  at most); prints its id
#   session_window_geometry        prints WxH+X+Y of the game's window
#   session_fullscreen             whether the window system holds it full-screen
#   session_key KEY                a press and release of KEY (space, Escape, ...)
#   session_close                  the window system's close request to the window
#   session_screenshot FILE.png    the whole screen
#   session_wait_exit SECONDS      until the game ends: SESSION_GAME_STATUS
#                                  (124 when it did not: then it is killed);
#                                  SESSION_GAME_PID is cleared
#   session_expect_exit SECONDS STATUS
#                                  the same, and exits with 1 on another status
#   session_stop                   ends the game and the display server, only
#                                  what the session started, and removes
#                                  SESSION_WORK_DIR
# SESSION_WORK_DIR (also printed by session_work_dir), a scratch folder, is
# there from the moment this file is sourced. The session never sets the caller's traps: a small watcher ends
# what it started, and removes the folder, once the caller's process is
# gone without calling session_stop. A caller that wants it done at once
# on its exit writes `trap session_stop EXIT` itself.
# The game gets a runtime folder of its own (XDG_RUNTIME_DIR, mode 0700),
# as a login session gives it, and no D-Bus session bus: the desktop's, if
# any, belongs to another display.
# Every wait is a deadline on the clock that ends as soon as its condition
# holds: on a loaded machine one try can take far longer than its sleep.
# The functions return rather than exit (but session_expect_exit), so they
# work with or without set -e.
# Each backend, tools/session/NAME.sh, defines session_backend_start KIND
# SIZE, _stop, _find_window (the window named SESSION_WINDOW_NAME),
# _geometry WINDOW, _fullscreen WINDOW, _key KEY WINDOW, _close WINDOW and
# _screenshot FILE; what it starts in the background it hands to
# session_track.

SESSION_REPOSITORY=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SESSION_KIND=
SESSION_WORK_DIR=
SESSION_WATCHER_PID=
SESSION_GAME_PID=
SESSION_GAME_STATUS=
SESSION_GAME_OUT=
SESSION_GAME_ERR=
SESSION_GAME_STATE=
SESSION_SAVED_ENVIRONMENT=()
SESSION_WINDOW_NAME=${SESSION_WINDOW_NAME:-Skimwing}

session_fail() {
  echo "session: $*" >&2
  return 1
}

# Microseconds on the wall clock, for deadlines finer than $SECONDS.
session_now_us() {
  echo "${EPOCHREALTIME/[.,]/}"
}

# Sends SIGNAL to what PID leads: everything the session starts runs in a
# process group of its own, so a game under strace or valgrind ends with
# its tracer, and a renderer probe with the game.
session_signal() {
  local signal=$1 pid=$2
  kill "-$signal" -- "-$pid" 2>/dev/null || kill "-$signal" "$pid" 2>/dev/null || true
}

session_alive() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [[ -n "$state" && "$state" != Z ]]
}

# Ends everything listed in FILE, the last started first: the game at once,
# the servers with SIGTERM and, after 5 s, SIGKILL.
session_end_listed() {
  local file=$1 pid pids=() deadline
  [[ -f "$file" ]] || return 0
  mapfile -t pids < <(tac "$file")
  for pid in "${pids[@]}"; do
    if [[ "$pid" == "$SESSION_GAME_PID" ]]; then
      session_signal KILL "$pid"
    else
      session_signal TERM "$pid"
    fi
  done
  deadline=$(($(session_now_us) + 5000000))
  for pid in "${pids[@]}"; do
    while session_alive "$pid" && (($(session_now_us) < deadline)); do
      sleep 0.05
    done
    session_alive "$pid" && session_signal KILL "$pid"
    wait "$pid" 2>/dev/null || true
  done
  : >"$file"
}

# Runs in the background for as long as the caller does.
session_watch() {
  local caller=$1
  trap '' INT HUP
  trap 'exit 0' TERM
  while kill -0 "$caller" 2>/dev/null; do
    sleep 0.5 &
    wait $!
  done
  session_end_listed "$SESSION_WORK_DIR/started"
  rm -rf "$SESSION_WORK_DIR"
}

# The scratch folder and the watcher, once per session.
session_begin() {
  if [[ -z "$SESSION_WORK_DIR" || ! -d "$SESSION_WORK_DIR" ]]; then
    SESSION_WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-session.XXXXXX")
    SESSION_GAME_OUT=$SESSION_WORK_DIR/game.out
    SESSION_GAME_ERR=$SESSION_WORK_DIR/game.err
    SESSION_GAME_STATE=$SESSION_WORK_DIR/game.state
    : >"$SESSION_WORK_DIR/started"
  fi
  if [[ -z "$SESSION_WATCHER_PID" ]]; then
    # Expanded here: in the background $BASHPID would be the watcher's own.
    local caller=$BASHPID
    session_watch "$caller" </dev/null >/dev/null 2>&1 &
    SESSION_WATCHER_PID=$!
  fi
}

session_work_dir() {
  echo "$SESSION_WORK_DIR"
}

# Hands a server the session started to the watcher and to session_stop.
# It leaves the shell's list of jobs, so a server killed on purpose by a
# test makes the shell say nothing.
session_track() {
  echo "$1" >>"$SESSION_WORK_DIR/started"
  disown "$1" 2>/dev/null || true
}

session_start() {
  local kind=$1 size=$2 backend
  [[ -z "$SESSION_KIND" ]] || session_fail "a $SESSION_KIND session runs already: session_stop first" || return
  [[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || session_fail "the size is WIDTHxHEIGHT, not $size" || return
  case "$kind" in
    x11 | x11+openbox) backend=x11 ;;
    wayland | wayland+xwayland) backend=wayland ;;
    *) session_fail "unknown kind $kind (x11, x11+openbox, wayland, wayland+xwayland)"; return ;;
  esac
  [[ -f "$SESSION_REPOSITORY/tools/session/$backend.sh" ]] ||
    session_fail "no backend tools/session/$backend.sh" || return
  # shellcheck source=session/x11.sh
  source "$SESSION_REPOSITORY/tools/session/$backend.sh"
  session_begin
  SESSION_KIND=$kind
  local name
  SESSION_SAVED_ENVIRONMENT=()
  for name in DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS; do
    if [[ -v $name ]]; then
      SESSION_SAVED_ENVIRONMENT+=("$name=${!name}")
    fi
  done
  unset DISPLAY WAYLAND_DISPLAY
  export XDG_RUNTIME_DIR=$SESSION_WORK_DIR/runtime
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  session_backend_start "$kind" "$size"
}

# The game reads its assets relative to the folder it starts in. COMMAND
# execs in place of the subshell, so SESSION_GAME_PID is its own. A game
# of the test build writes its state to SESSION_GAME_STATE after every frame.
session_start_game() {
  local folder=$1
  shift
  session_begin
  if [[ -n "$SESSION_GAME_PID" ]] && session_alive "$SESSION_GAME_PID"; then
    session_fail "a game runs already (process $SESSION_GAME_PID)"
    return
  fi
  rm -f "$SESSION_WORK_DIR/window" "$SESSION_GAME_STATE"
  (cd "$folder" && SKIMWING_TEST_STATE=$SESSION_GAME_STATE exec setsid "$@") </dev/null >"$SESSION_GAME_OUT" 2>"$SESSION_GAME_ERR" &
  SESSION_GAME_PID=$!
  SESSION_GAME_STATUS=
  echo "$SESSION_GAME_PID" >>"$SESSION_WORK_DIR/started"
}

# Unlike kill -0, counts an ended game that is not yet waited for as ended.
session_game_running() {
  [[ -n "$SESSION_GAME_PID" ]] && session_alive "$SESSION_GAME_PID"
}

# The game's state line, as the game last wrote it whole: with its
# newline, and starting as every state line does.
session_state_line() {
  local line
  [[ -s "$SESSION_GAME_STATE" ]] && IFS= read -r line <"$SESSION_GAME_STATE" &&
    [[ "$line" == frame=* ]] && echo "${line%"${line##*[! ]}"}"
}

session_state() {
  local key=$1 line field deadline=$(($(session_now_us) + 20000000))
  # A game whose window is up may not have finished its first frame yet,
  # on a slow or emulated machine: its first line is waited for.
  until line=$(session_state_line); do
    if ! session_game_running || (($(session_now_us) >= deadline)); then
      session_fail "the game has written no state (a game of the test build, started by session_start_game?)"
      return
    fi
    sleep 0.02
  done
  for field in $line; do
    if [[ "${field%%=*}" == "$key" ]]; then
      echo "${field#*=}"
      return 0
    fi
  done
  session_fail "no $key in the game's state: $line"
}

session_wait_state() {
  local seconds=20
  if [[ "${1-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
  fi
  (($# > 0)) || session_fail "session_wait_state: KEY=VALUE to wait for" || return
  local deadline=$(($(session_now_us) + seconds * 1000000)) line="" field wanted held
  local -A state
  while :; do
    if line=$(session_state_line); then
      state=()
      for field in $line; do
        state[${field%%=*}]=${field#*=}
      done
      held=true
      for wanted in "$@"; do
        local key=${wanted%%=*} value=${wanted#*=}
        case "$key" in
          frame | flaps) [[ "${state[$key]-}" =~ ^[0-9]+$ ]] && ((state[$key] >= value)) || held=false ;;
          *) [[ "${state[$key]-}" == "$value" ]] || held=false ;;
        esac
      done
      $held && return 0
    fi
    if ! session_game_running; then
      session_fail "the game ended before its state had $*: ${line:-no state}; $(cat "$SESSION_GAME_ERR")"
      return
    fi
    if (($(session_now_us) >= deadline)); then
      session_fail "the game's state did not reach $* within $seconds s: ${line:-no state written}"
      return
    fi
    sleep 0.02
  done
}

# SDL may replace the first window it maps by another when it sets up the
# renderer, so the window counts once the same one has been there for 0.3 s.
# The id is kept for the functions that act on the window, which a caller
# may run in a subshell of its own.
# shellcheck disable=SC2120 # SECONDS is optional
session_wait_window() {
  local seconds=${1:-60} window previous="" since=0 now
  local deadline=$(($(session_now_us) + seconds * 1000000))
  while now=$(session_now_us) && ((now < deadline)); do
    if ! session_game_running; then
      session_fail "the game ended before its window appeared: $(cat "$SESSION_GAME_ERR")"
      return
    fi
    window=$(session_backend_find_window) || true
    if [[ -z "$window" || "$window" != "$previous" ]]; then
      previous=$window
      since=$now
    elif ((now - since >= 300000)); then
      echo "$window" >"$SESSION_WORK_DIR/window"
      echo "$window"
      return 0
    fi
    sleep 0.05
  done
  session_fail "no window named $SESSION_WINDOW_NAME appeared and stayed within $seconds s: $(cat "$SESSION_GAME_ERR")"
}

session_window() {
  [[ -s "$SESSION_WORK_DIR/window" ]] || session_fail "no window yet: session_wait_window first" || return
  cat "$SESSION_WORK_DIR/window"
}

session_window_geometry() {
  local window
  window=$(session_window) && session_backend_geometry "$window"
}

session_fullscreen() {
  local window
  window=$(session_window) && session_backend_fullscreen "$window"
}

session_key() {
  local window
  window=$(session_window) && session_backend_key "$1" "$window"
}

session_close() {
  local window
  window=$(session_window) && session_backend_close "$window"
}

session_screenshot() {
  [[ -n "$SESSION_KIND" ]] || session_fail "no session to take a screenshot of" || return
  session_backend_screenshot "$1"
}

session_wait_exit() {
  local seconds=$1
  [[ -n "$SESSION_GAME_PID" ]] || session_fail "no game to wait for" || return
  local deadline=$(($(session_now_us) + seconds * 1000000))
  while session_game_running && (($(session_now_us) < deadline)); do
    sleep 0.05
  done
  SESSION_GAME_STATUS=0
  if session_game_running; then
    session_signal KILL "$SESSION_GAME_PID"
    wait "$SESSION_GAME_PID" 2>/dev/null || true
    SESSION_GAME_STATUS=124
  else
    wait "$SESSION_GAME_PID" || SESSION_GAME_STATUS=$?
  fi
  # Gone for good: its number may now be another process's.
  sed -i "/^$SESSION_GAME_PID\$/d" "$SESSION_WORK_DIR/started"
  SESSION_GAME_PID=
}

session_expect_exit() {
  local seconds=$1 expected=$2
  session_wait_exit "$seconds"
  if [[ $SESSION_GAME_STATUS -ne $expected ]]; then
    echo "FAIL: the game ended with status $SESSION_GAME_STATUS, not $expected (124: still running after $seconds s); stderr: $(cat "$SESSION_GAME_ERR")" >&2
    exit 1
  fi
}

session_stop() {
  if [[ -n "$SESSION_WATCHER_PID" ]]; then
    kill -TERM "$SESSION_WATCHER_PID" 2>/dev/null || true
    wait "$SESSION_WATCHER_PID" 2>/dev/null || true
    SESSION_WATCHER_PID=
  fi
  if [[ -n "$SESSION_WORK_DIR" ]]; then
    session_end_listed "$SESSION_WORK_DIR/started"
    rm -rf "$SESSION_WORK_DIR"
  fi
  if [[ -n "$SESSION_KIND" ]]; then
    session_backend_stop
    unset DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS
    local saved
    for saved in "${SESSION_SAVED_ENVIRONMENT[@]}"; do
      export "${saved?}"
    done
  fi
  SESSION_KIND=
  SESSION_GAME_PID=
  SESSION_WORK_DIR=
  return 0
}

session_begin
