#!/usr/bin/env bash
# A broken file of the game stops the real game's start-up as the player
# sees it: status 1, one line on stderr that names that very file and the
# reason, no crash, no hang, and no more memory than a normal start-up
# needs. Each way of breaking each file is checked against the loader in
# tests/app; here a few of them go through the whole game.
#   broken_files_test.sh GAME BREAK_FILE rlimit|asan
# rlimit caps the game's heap with prlimit; a sanitizer's shadow memory
# does not fit under such a cap, so asan has the sanitizer refuse large
# allocations instead.
set -euo pipefail
game=$1 break_file=$2 memory_bound=$3
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"

bound=()
if [[ $memory_bound == rlimit ]]; then
  bound=(prlimit --data=$((1024 * 1024 * 1024)) --)
else
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1:max_allocation_size_mb=1024"
fi

session_start x11 1000x550 || exit 1
make_game_folder "$SESSION_WORK_DIR/complete"

# file to break             | how (break_file's)   | what the message says
cases="
assets/background.png       | missing              | No such file or directory
assets/bird.png             | png-size 30000 30000 | declares a size of 30000 x 30000
assets/beerstack1-w100.png  | flip 0 4             | not a PNG image
assets/beerstack3-w100.png  | cut half             | the file is cut short
assets/freesansbold.ttf     | cut half             | the font renders text as nothing visible
assets                      | missing              | No such file or directory
"

failures=0
number=0
while IFS='|' read -r file how reason; do
  read -r file <<<"$file"
  [[ -n "$file" ]] || continue
  read -r -a breakage <<<"$how"
  read -r reason <<<"$reason"
  number=$((number + 1))
  folder=$SESSION_WORK_DIR/case$number
  cp -r "$SESSION_WORK_DIR/complete" "$folder"
  "$break_file" "$folder/$file" "${breakage[@]}"
  # Without its folder, the first file the game looks for is the background.
  named=$file
  [[ "$file" == assets ]] && named=assets/background.png
  expected="skimwing: cannot load \"$named\": "

  session_start_game "$folder" "${bound[@]}" "$game"
  session_wait_exit 60
  message=$(cat "$SESSION_GAME_OUT" "$SESSION_GAME_ERR")
  verdict=
  if [[ $SESSION_GAME_STATUS -ne 1 ]]; then
    verdict="status $SESSION_GAME_STATUS (124: hung; above 128: crashed): $message"
  elif [[ -s "$SESSION_GAME_OUT" || $(wc -l <"$SESSION_GAME_ERR") -ne 1 || "$message" != "$expected"* ]]; then
    verdict="not one line naming $named: $message"
  elif [[ "$message" != *"$reason"* ]]; then
    verdict="the reason is not \"$reason\": $message"
  fi
  if [[ -n "$verdict" ]]; then
    echo "FAIL $file ${breakage[*]}: $verdict" >&2
    failures=$((failures + 1))
  else
    echo "ok   $file ${breakage[*]}: $message"
  fi
done <<<"$cases"
[[ $failures -eq 0 ]] || fail "$failures of $number broken files were not refused as they should be"
