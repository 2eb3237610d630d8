#!/usr/bin/env bash
# A key already down as the game's window takes the keyboard's focus, on a
# Wayland compositor (headless sway), natively, with keys from a virtual
# keyboard (wtype's, the kind on-screen keyboards, remote desktops and key
# remappers make):
#   before-window        Space held before the window first appears, where
#                        SDL 2.26 with a libxkbcommon before 1.8.1 crashes
#                        but for the game's own key lookup
#                        (src/app/held_keys_linux.cpp)
#   focus-away-and-back  Space pressed in the game and held while the focus
#                        goes to another workspace and comes back
#   lookup               the libraries' calls of that lookup reach the
#                        game's own definition, not libxkbcommon's (an SDL
#                        that looks the function up in the library itself
#                        would pass the workaround by)
# A held Space is no new press: the flaps are the game's own count, from its
# state, checked after every press and every change of the focus. The game
# must go on running, flap at a fresh press, and end on SIGTERM with status
# 0, having written nothing.
#   held_key_test.sh GAME before-window|focus-away-and-back|lookup
set -euo pipefail
game=$1 case=$2
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"

holder=
held=
release_space() {
  if [[ -n "$held" ]]; then
    exec {held}>&-
  fi
  [[ -z "$holder" ]] || wait "$holder" 2>/dev/null || true
  holder='' held=''
}
trap 'release_space; session_stop' EXIT

# Space down on a fresh virtual keyboard until release_space: wtype presses
# it, then reads the text to type from its input, a pipe held open and
# empty. Once it waits there, the compositor has had the press.
hold_space() {
  local pipe=$SESSION_WORK_DIR/space-held deadline=$(($(session_now_us) + 10000000))
  mkfifo "$pipe"
  wtype -s "$SESSION_WAYLAND_KEY_PAUSE_MS" -P space - <"$pipe" &
  holder=$!
  exec {held}>"$pipe"
  rm "$pipe"
  until [[ "$(cat "/proc/$holder/wchan" 2>/dev/null)" == *pipe_read* ]]; do
    kill -0 "$holder" 2>/dev/null || fail "wtype ended before it held Space"
    (($(session_now_us) < deadline)) || fail "wtype did not hold Space within 10 s"
    sleep 0.02
  done
}

# Fails, saying how the game ended.
game_ended() {
  local how said
  session_wait_exit 1
  how="status $SESSION_GAME_STATUS"
  ((SESSION_GAME_STATUS <= 128)) || how="signal $((SESSION_GAME_STATUS - 128))"
  said=$(cat "$SESSION_GAME_ERR")
  fail "$1: the game ended with $how${said:+, saying: $said}"
}

# Until sway gives the game's window the keyboard's focus (true) or takes it
# away (false).
wait_focus() {
  local wanted=$1 deadline=$(($(session_now_us) + 10000000))
  until [[ "$(session_wayland_window "$window" | jq '.focused')" == "$wanted" ]]; do
    (($(session_now_us) < deadline)) || fail "the window's focus was not $wanted within 10 s"
    sleep 0.05
  done
}

# The events of a change of the focus reach the game at its next frames:
# waits for a few of them, then checks the flaps so far.
expect_flaps() {
  local expected=$1 what=$2 frame got
  frame=$(session_state frame) || exit 1
  session_wait_state "frame=$((frame + 10))" || exit 1
  got=$(session_state flaps) || exit 1
  echo "$what: $got flaps in all"
  [[ "$got" -eq "$expected" ]] || fail "$what: $got flaps in all, not $expected"
}

# Space let go, then a fresh press, which flaps.
press_after_release() {
  local flaps
  release_space
  flaps=$(session_state flaps) || exit 1
  session_key space
  session_wait_state "flaps=$((flaps + 1))" || exit 1
  expect_flaps $((flaps + 1)) "a press after Space was let go"
}

session_start wayland 1000x550 || exit 1
case "$case" in
  before-window)
    hold_space
    # Without wtype's input: the game would keep it open.
    session_start_game "$SESSION_REPOSITORY" "$game" {held}>&-
    window=$(session_wait_window) || game_ended "Space held as the window appeared"
    wait_focus true
    # A Space pressed after the focus came would flap: none proves it was
    # down as the focus came.
    expect_flaps 0 "Space held as the window first took the focus"
    press_after_release
    ;;
  focus-away-and-back)
    session_start_game "$SESSION_REPOSITORY" "$game"
    window=$(session_wait_window) || exit 1
    wait_focus true
    hold_space
    session_wait_state flaps=1 || exit 1
    expect_flaps 1 "Space pressed in the game"
    swaymsg -q workspace 2
    wait_focus false
    swaymsg -q "[con_id=$window] focus"
    wait_focus true
    expect_flaps 1 "Space held while the focus went away and came back"
    press_after_release
    ;;
  lookup)
    # Every reference bound as the game starts (LD_BIND_NOW), so that what
    # SDL binds once its Wayland video is up is in the list too.
    bindings=$SESSION_WORK_DIR/bindings
    session_start_game "$SESSION_REPOSITORY" \
      env LD_BIND_NOW=1 LD_DEBUG=bindings "LD_DEBUG_OUTPUT=$bindings" "$game"
    window=$(session_wait_window) || exit 1
    session_wait_state frame=1 || exit 1
    lookups=$(cat "$bindings".* | grep "normal symbol \`xkb_keymap_key_get_syms_by_level'" |
      sed 's/^ *[0-9]*:[[:space:]]*//') || true
    echo "$lookups"
    [[ -n "$lookups" ]] || fail "no library binds xkb_keymap_key_get_syms_by_level"
    # Bound in a shared library (libxkbcommon's own), not in the program: the
    # game's path is not the one to look for, which in a cross build is the
    # script that runs it under the emulator.
    bypassing=$(grep -E " to [^ ]+\.so(\.[0-9]+)* \[[0-9]+\]:" <<<"$lookups") || true
    [[ -z "$bypassing" ]] ||
      fail "these calls of the lookup pass the game's own definition by: $bypassing"
    ;;
  *) fail "unknown case $case" ;;
esac
session_game_running || game_ended "$case"
end_game_cleanly sigterm
