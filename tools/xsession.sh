# shellcheck shell=bash
# A private X server for tests, benchmarks and screenshots. Source it, then:
#   start_x_server 1000x550 [openbox]   starts Xvfb (and openbox), exports DISPLAY
#   stop_x_server                       ends both; also runs on the shell's EXIT
# start_x_server replaces the shell's EXIT trap: a script with its own sets
# it afterwards and calls stop_x_server from it. Xvfb and openbox each get
# 30 s on the clock to start: on a loaded machine a count of tries says
# little about the time they take.
# Xvfb picks a free display number itself, so several can run at once.
# What runs there gets no D-Bus session bus: the desktop's, if any, belongs
# to another display, and what libdbus keeps of SDL's connection to it
# shows as a leak in the sanitizer build. It gets a runtime folder of its own, as a login session does, and no
# Wayland display: SDL 3 tries Wayland first, and libwayland complains
# without a runtime folder; with one and no compositor in it, it finds
# nothing, quietly, and the game takes the X server, as on an X11 desktop.
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset WAYLAND_DISPLAY
X_SERVER_PID=
WINDOW_MANAGER_PID=
X_SESSION_RUNTIME_DIR=

start_x_server() {
  local size=$1 manager=${2:-}
  local fifo
  X_SESSION_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-runtime.XXXXXX")
  export XDG_RUNTIME_DIR=$X_SESSION_RUNTIME_DIR
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/skimwing-x.XXXXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" \
    >/dev/null 2>&1 &
  X_SERVER_PID=$!
  local number=
  read -r -t 30 number <"$fifo" || true
  rm -f "$fifo"
  if [[ -z "$number" ]]; then
    echo "xsession: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$number"
  trap stop_x_server EXIT
  if [[ "$manager" == openbox ]]; then
    openbox --sm-disable >/dev/null 2>&1 &
    WINDOW_MANAGER_PID=$!
    # openbox is ready once it has claimed the screen's window-manager selection.
    local deadline=$((SECONDS + 30))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
      if ((SECONDS >= deadline)); then
        echo "xsession: openbox did not start" >&2
        return 1
      fi
      sleep 0.05
    done
  fi
}

stop_x_server() {
  # Each step may fail (already gone, or killed by the signal) without
  # ending a caller that runs under set -e.
  if [[ -n "$WINDOW_MANAGER_PID" ]]; then
    kill "$WINDOW_MANAGER_PID" 2>/dev/null || true
    wait "$WINDOW_MANAGER_PID" 2>/dev/null || true
  fi
  if [[ -n "$X_SERVER_PID" ]]; then
    kill "$X_SERVER_PID" 2>/dev/null || true
    wait "$X_SERVER_PID" 2>/dev/null || true
  fi
  WINDOW_MANAGER_PID=
  X_SERVER_PID=
  if [[ -n "$X_SESSION_RUNTIME_DIR" ]]; then
    rm -rf "$X_SESSION_RUNTIME_DIR"
    X_SESSION_RUNTIME_DIR=
  fi
  return 0
}
