# shellcheck shell=bash
# The X11 backend of tools/session.sh: Xvfb, with openbox for x11+openbox,
# driven by xdotool. Xvfb picks a free display number itself, so several
# sessions can run at once.

SESSION_X11_CLOSE_WINDOW=
# The X server's process, for the tests that make it fail under the game.
SESSION_X11_SERVER_PID=

session_backend_start() {
  local kind=$1 size=$2 fifo number=
  fifo=$SESSION_WORK_DIR/x11-display
  mkfifo "$fifo"
  setsid Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" \
    </dev/null >/dev/null 2>&1 &
  SESSION_X11_SERVER_PID=$!
  session_track "$SESSION_X11_SERVER_PID"
  # Xvfb and openbox each get 30 s on the clock: on a loaded machine a count
  # of tries says little about the time they take.
  read -r -t 30 number <"$fifo" || true
  rm -f "$fifo"
  [[ -n "$number" ]] || session_fail "Xvfb did not start within 30 s" || return
  export DISPLAY=":$number"
  if [[ "$kind" == x11+openbox ]]; then
    # openbox claims the screen's window-manager selection early in its
    # start-up, and a window mapped before that start-up is over may stay
    # unmapped until some other event reaches openbox: the game, whose SDL
    # waits for the map without a time limit, would hang with no window.
    # openbox runs its --startup command once it is ready; the command finds
    # the file to write in its environment, which openbox hands on.
    local ready=$SESSION_WORK_DIR/openbox-ready openbox
    # shellcheck disable=SC2016 # expanded by the command's own shell
    SESSION_X11_OPENBOX_READY=$ready setsid openbox --sm-disable \
      --startup 'sh -c ": >\"$SESSION_X11_OPENBOX_READY\""' </dev/null >/dev/null 2>&1 &
    openbox=$!
    session_track "$openbox"
    local deadline=$((SECONDS + 30))
    until [[ -e "$ready" ]]; do
      session_alive "$openbox" || session_fail "openbox ended while it started" || return
      ((SECONDS < deadline)) || session_fail "openbox did not start within 30 s" || return
      sleep 0.05
    done
  fi
}

session_backend_stop() {
  SESSION_X11_SERVER_PID=
}

session_backend_find_window() {
  xdotool search --onlyvisible --name "^$SESSION_WINDOW_NAME\$" 2>/dev/null | tail -n 1
}

session_backend_geometry() {
  xwininfo -id "$1" |
    awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
         /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}'
}

session_backend_fullscreen() {
  xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN
}

# Through the XTEST extension, as a keyboard types: to the window that has
# the focus, which is given to the game's window first if it lacks it.
session_backend_key() {
  local key=$1 window=$2
  if [[ "$(xdotool getwindowfocus 2>/dev/null)" != "$window" ]]; then
    xdotool windowfocus --sync "$window" 2>/dev/null || true
  fi
  xdotool key "$key"
}

# A WM_DELETE_WINDOW client message, as a window manager's close button
# sends; xdotool has no command for it, so a small program of ours does,
# built the first time it is needed in a session.
session_backend_close() {
  if [[ -z "$SESSION_X11_CLOSE_WINDOW" || ! -x "$SESSION_X11_CLOSE_WINDOW" ]]; then
    SESSION_X11_CLOSE_WINDOW=$SESSION_WORK_DIR/close_window
    c++ -Wall -Wextra -Wpedantic -O1 -o "$SESSION_X11_CLOSE_WINDOW" \
      "$SESSION_REPOSITORY/tools/session/close_window.cpp" -lX11 ||
      session_fail "cannot build tools/session/close_window.cpp" || return
  fi
  "$SESSION_X11_CLOSE_WINDOW" "$1"
}

session_backend_screenshot() {
  import -window root "$1"
}
