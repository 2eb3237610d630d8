# A private X server for tests, benchmarks and screenshots. Source it, then:
#   start_x_server 1000x550 [openbox]   starts Xvfb (and openbox), exports DISPLAY
#   stop_x_server                       ends both; also runs on the shell's EXIT
# Xvfb picks a free display number itself, so several can run at once.

X_SERVER_PID=
WINDOW_MANAGER_PID=

start_x_server() {
  local size=$1 manager=${2:-}
  local fifo
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/skimwing-x.XXXXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" \
    >/dev/null 2>&1 &
  X_SERVER_PID=$!
  local number=
  read -r -t 10 number <"$fifo" || true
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
    local tries
    for tries in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.05
    done
  fi
}

stop_x_server() {
  [[ -n "$WINDOW_MANAGER_PID" ]] && kill "$WINDOW_MANAGER_PID" 2>/dev/null && wait "$WINDOW_MANAGER_PID" 2>/dev/null
  [[ -n "$X_SERVER_PID" ]] && kill "$X_SERVER_PID" 2>/dev/null && wait "$X_SERVER_PID" 2>/dev/null
  WINDOW_MANAGER_PID=
  X_SERVER_PID=
  return 0
}
