# shellcheck shell=bash
# What the script tests of the real game share, on top of tools/session.sh
# and tools/pictures.sh (which this sources):
#   fail MESSAGE              says FAIL: MESSAGE and exits with 1
#   make_game_folder FOLDER   FOLDER/assets with stand-in images of the
#                             game's sizes and the game's own font, so the
#                             tests do not depend on the art
#   no_sanitizer_report       fails on a sanitizer's report in SESSION_GAME_ERR
#   end_game_cleanly ENDING   ends the game by SIGTERM (sigterm) or the window
#                             system's close request (close), and fails unless
#                             it ends with status 0, having written nothing
#   ended_with_own_line WHAT LINE
#                             after session_wait_exit, once WHAT happened to
#                             the game: says how it ended, and returns 1 unless
#                             with status 1 and one line of its own on its
#                             standard error, matching the pattern LINE

# shellcheck source=../../tools/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/session.sh"
# shellcheck source=../../tools/pictures.sh
source "$SESSION_REPOSITORY/tools/pictures.sh"
trap session_stop EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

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
  cp "$SESSION_REPOSITORY/assets/freesansbold.ttf" "$folder/assets/"
}

# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer all write
# "Sanitizer" or "runtime error:" in their reports.
no_sanitizer_report() {
  if grep -qE 'Sanitizer|runtime error:' "$SESSION_GAME_ERR"; then
    echo "the game's run has a sanitizer report:" >&2
    cat "$SESSION_GAME_ERR" >&2
    return 1
  fi
}

end_game_cleanly() {
  case "$1" in
    sigterm) kill -TERM "$SESSION_GAME_PID" ;;
    close) session_close ;;
    *) fail "unknown ending $1" ;;
  esac
  session_expect_exit 30 0
  [[ ! -s "$SESSION_GAME_OUT" && ! -s "$SESSION_GAME_ERR" ]] ||
    fail "the game wrote while it ran: $(cat "$SESSION_GAME_OUT" "$SESSION_GAME_ERR")"
}

ended_with_own_line() {
  local what=$1 line=$2
  if [[ $SESSION_GAME_STATUS -eq 124 ]]; then
    echo "FAIL: the game was still running 30 s after $what" >&2
  elif [[ $SESSION_GAME_STATUS -eq 0 ]]; then
    echo "FAIL: the game ended with status 0 after $what, as if closed by the player" >&2
  elif [[ $SESSION_GAME_STATUS -ne 1 || $(wc -l <"$SESSION_GAME_ERR") -ne 1 ]] ||
    ! grep -q "$line" "$SESSION_GAME_ERR"; then
    echo "FAIL: the game ended with status $SESSION_GAME_STATUS after $what, but not 1 with its own one line:" >&2
    cat "$SESSION_GAME_ERR" >&2
  else
    echo "ended with status 1: $(cat "$SESSION_GAME_ERR")"
    return 0
  fi
  return 1
}
