# shellcheck shell=bash
# The Wayland backend of tools/session.sh: sway on its headless backend,
# with a seat but no input devices and pixman drawing, so it needs neither
# a graphics processor nor a terminal; keys through wtype's virtual
# keyboard, screenshots through grim, window states through swaymsg.
#   wayland            the game speaks Wayland to sway (SDL_VIDEODRIVER=wayland)
#   wayland+xwayland   the game speaks X11 to sway's XWayland (SDL_VIDEODRIVER=x11)
# sway refuses to run as root. Run by root (as in CI), it runs as the
# unprivileged user nobody, with a runtime folder of its own that nobody
# owns; root's clients reach its socket through a link in their own runtime
# folder, as root may.

# The compositor's process, for the tests that make it fail under the game.
SESSION_WAYLAND_COMPOSITOR_PID=
SESSION_WAYLAND_SAVED=()
SESSION_WAYLAND_SHELL=
# A fresh virtual keyboard's first key is lost unless wtype waits a little
# after making it.
SESSION_WAYLAND_KEY_PAUSE_MS=100

session_backend_start() {
  local kind=$1 size=$2 as_user=() xwayland=disable admit=true
  [[ "$kind" == wayland+xwayland ]] && xwayland=enable
  local compositor_dir=$SESSION_WORK_DIR/compositor
  mkdir -m 0700 "$compositor_dir"
  if [[ $(id -u) -eq 0 ]]; then
    # nobody may pass through the scratch folder to its own, and no further.
    chmod 0711 "$SESSION_WORK_DIR"
    chown nobody:"$(id -gn nobody)" "$compositor_dir"
    as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
    # XWayland admits only its own user's clients unless told otherwise.
    [[ "$xwayland" == enable ]] && admit="xhost +si:localuser:root >/dev/null"
  fi
  # The first command sway runs notes where XWayland listens, once it does.
  cat >"$compositor_dir/config" <<EOF
output HEADLESS-1 mode --custom $size
xwayland $xwayland
exec $admit && echo "\$DISPLAY" >$compositor_dir/x-display
EOF
  chmod 0644 "$compositor_dir/config"
  env -i PATH="$PATH" HOME="$compositor_dir" XDG_RUNTIME_DIR="$compositor_dir" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    setsid "${as_user[@]}" sway --config "$compositor_dir/config" \
    </dev/null >"$SESSION_WORK_DIR/sway.log" 2>&1 &
  SESSION_WAYLAND_COMPOSITOR_PID=$!
  session_track "$SESSION_WAYLAND_COMPOSITOR_PID"

  # sway is ready once its output has the size asked for and the first
  # command has run; 30 s on the clock, as a loaded machine may need.
  local deadline=$(($(session_now_us) + 30000000)) socket ipc
  while :; do
    socket=$(compgen -G "$compositor_dir/wayland-[0-9]*" | grep -v '\.lock$' | head -n 1) || true
    ipc=$(compgen -G "$compositor_dir/sway-ipc.*.sock" | head -n 1) || true
    if [[ -n "$socket" && -n "$ipc" && -f "$compositor_dir/x-display" ]] &&
       SWAYSOCK=$ipc swaymsg -t get_outputs -r 2>/dev/null |
         jq -e --arg size "$size" \
           'any(.[]; "\(.current_mode.width)x\(.current_mode.height)" == $size)' >/dev/null; then
      break
    fi
    if (($(session_now_us) >= deadline)); then
      session_fail "sway did not start within 30 s: $(tail -n 5 "$SESSION_WORK_DIR/sway.log")"
      return
    fi
    sleep 0.05
  done
  export SWAYSOCK=$ipc
  ln -s "$socket" "$XDG_RUNTIME_DIR/${socket##*/}"
  export WAYLAND_DISPLAY=${socket##*/}
  local name
  SESSION_WAYLAND_SAVED=()
  for name in SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE; do
    if [[ -v $name ]]; then
      SESSION_WAYLAND_SAVED+=("$name=${!name}")
    fi
  done
  # Drawing with pixman, sway offers its clients no graphics device, which
  # a desktop's compositor always does, even one without a graphics
  # processor. Mesa's OpenGL then says on the game's standard error that it
  # found no hardware driver before it takes its software rasteriser;
  # told there is none, it takes it at once.
  export LIBGL_ALWAYS_SOFTWARE=1
  if [[ "$kind" == wayland+xwayland ]]; then
    local display
    display=$(<"$compositor_dir/x-display")
    [[ -n "$display" ]] || session_fail "sway started no XWayland" || return
    export DISPLAY=$display SDL_VIDEODRIVER=x11
    SESSION_WAYLAND_SHELL=xwayland
  else
    export SDL_VIDEODRIVER=wayland
    SESSION_WAYLAND_SHELL=xdg_shell
  fi
}

session_backend_stop() {
  unset SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE SWAYSOCK
  local saved
  for saved in "${SESSION_WAYLAND_SAVED[@]}"; do
    export "${saved?}"
  done
  SESSION_WAYLAND_SAVED=()
  SESSION_WAYLAND_COMPOSITOR_PID=
  return 0
}

# The game's window, by its caption and by the protocol the kind asks for:
# a game that went through the other one is not found.
session_wayland_tree() {
  swaymsg -t get_tree -r 2>/dev/null |
    jq -c --arg shell "$SESSION_WAYLAND_SHELL" \
      --arg name "$SESSION_WINDOW_NAME" \
      '.. | objects | select(.name? == $name and .shell? == $shell and .visible? == true)'
}

session_backend_find_window() {
  session_wayland_tree | jq -r '.id' | tail -n 1
}

session_wayland_window() {
  swaymsg -t get_tree -r 2>/dev/null | jq -c --argjson id "$1" '.. | objects | select(.id? == $id)'
}

session_backend_geometry() {
  session_wayland_window "$1" | jq -r '.rect | "\(.width)x\(.height)+\(.x)+\(.y)"'
}

# 1: full-screen on its workspace; 2: across all outputs.
session_backend_fullscreen() {
  session_wayland_window "$1" | jq -e '.fullscreen_mode >= 1' >/dev/null
}

# Through a virtual keyboard, to the window with the focus: the game's is
# given it first.
session_backend_key() {
  local key=$1 window=$2
  if ! session_wayland_window "$window" | jq -e '.focused' >/dev/null; then
    swaymsg -q "[con_id=$window] focus" || true
  fi
  local padding=()
  if [[ "$SESSION_WAYLAND_SHELL" == xwayland && "$key" == space ]]; then
    # wtype's virtual keyboard numbers its keys in the order it first uses
    # them, from the first keycode up, and sends its own keymap for them.
    # The XWayland of newer sways (1.12 on Debian testing) reads the
    # keycode by the seat's usual keymap instead, where the first keycode
    # is Escape: a lone Space arrives as Escape. Fifty-six other keys first
    # (function and keypad keys, which the game ignores) put the wanted key
    # on Space's usual keycode; where XWayland reads wtype's keymap, as on
    # older sways, they change nothing. (Other keys are sent as they are.)
    local pad
    for pad in F{1..35} KP_{0..9} KP_Add KP_Subtract KP_Divide KP_Decimal KP_Enter KP_Equal \
      KP_Separator KP_Begin KP_Home KP_End KP_Up; do
      padding+=(-k "$pad")
    done
  fi
  wtype -s "$SESSION_WAYLAND_KEY_PAUSE_MS" "${padding[@]}" -k "$key"
}

# What sway's kill command sends: xdg_toplevel.close to a Wayland window,
# WM_DELETE_WINDOW to an X11 one.
session_backend_close() {
  swaymsg -q "[con_id=$1] kill"
}

session_backend_screenshot() {
  grim "$1"
}
