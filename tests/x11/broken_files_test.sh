#!/usr/bin/env bash
# Every way a file of the game can be broken stops the start-up: status 1,
# one line on stderr that names that very file and the reason, no crash, no
# hang, and no more memory than a normal start-up needs.
#   broken_files_test.sh GAME rlimit|asan
# rlimit caps the game's heap with prlimit; a sanitizer's shadow memory
# does not fit under such a cap, so asan has the sanitizer refuse large
# allocations instead.
set -euo pipefail
game=$1 memory_bound=$2
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"

# Bytes given as hex pairs.
# shellcheck disable=SC2001 # sed reads more plainly here than ${1//}
hex_bytes() {
  printf '%b' "$(sed 's/../\\x&/g' <<<"$1")"
}

# One PNG chunk, as hex: length, type and data (given), checksum. gzip's
# trailer starts with the same CRC-32, least significant byte first.
png_chunk() {
  local body=$1 crc
  crc=$(hex_bytes "$body" | gzip -c | tail -c 8 | head -c 4 | od -An -tx1 | tr -d ' \n')
  printf '%08x%s%s' $((${#body} / 2 - 4)) "$body" "${crc:6:2}${crc:4:2}${crc:2:2}${crc:0:2}"
}

# A complete, well-formed PNG of 65 bytes that declares 30000 x 30000 pixels
# of 8-bit RGBA, 3.6 GB once decoded.
oversize_png() {
  hex_bytes "89504e470d0a1a0a$(png_chunk 4948445200007530000075300806000000)$(
    png_chunk 49444154789c030000000001)$(png_chunk 49454e44)"
}

break_file() {
  local file=$1 breakage=$2 good
  good=$(mktemp "$SESSION_WORK_DIR/good.XXXXXX")
  [[ -f "$file" ]] && cp "$file" "$good"
  rm -rf "$file"
  case "$breakage" in
    missing) ;;
    empty) : >"$file" ;;
    cut) head -c $(($(stat -c %s "$good") / 2)) "$good" >"$file" ;;
    text) echo "this is not what the game expects" >"$file" ;;
    directory) mkdir "$file" ;;
    30000x30000) oversize_png >"$file" ;;
    *) fail "unknown breakage $breakage" ;;
  esac
}

# Runs the game in FOLDER and reports what went wrong, or nothing.
run_case() {
  local folder=$1 file=$2 reason=$3 status=0 bound=()
  local expected="skimwing: cannot load \"$file\": "
  if [[ $memory_bound == rlimit ]]; then
    bound=(prlimit --data=$((1024 * 1024 * 1024)) --)
  else
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1:max_allocation_size_mb=1024"
  fi
  (cd "$folder" && exec timeout -k 5 60 "${bound[@]}" "$game") >"$folder.out" 2>&1 || status=$?
  local message
  message=$(cat "$folder.out")
  if [[ $status -ne 1 ]]; then
    echo "status $status (124: hung; above 128: crashed): $message"
  elif [[ $(wc -l <"$folder.out") -ne 1 || "$message" != "$expected"* ]]; then
    echo "not one line naming $file: $message"
  elif [[ "$message" != *"$reason"* ]]; then
    echo "the reason is not \"$reason\": $message"
  fi
}

session_start x11 1000x550 || exit 1
make_game_folder "$SESSION_WORK_DIR/complete"

# file to break             breakage     what the message says about it
table=$(
  for image in background.png bird.png beerstack1-w100.png beerstack2-w100.png \
    beerstack3-w100.png; do
    cat <<ROWS
assets/$image  missing      No such file or directory
assets/$image  empty        the file is empty
assets/$image  cut          the file is cut short
assets/$image  text         not a PNG image
assets/$image  directory    Is a directory
assets/$image  30000x30000  declares a size of 30000 x 30000
ROWS
  done
  cat <<ROWS
assets/freesansbold.ttf  missing    No such file or directory
assets/freesansbold.ttf  empty      the file is empty
assets/freesansbold.ttf  text       not a usable font
assets/freesansbold.ttf  cut        the font renders text as nothing visible
assets                   missing    No such file or directory
ROWS
)

# The cases run side by side, a few more at a time than there are processors.
most=$(($(nproc) + 2))
running=()
number=0
while read -r file breakage reason; do
  number=$((number + 1))
  folder="$SESSION_WORK_DIR/case$number"
  cp -r "$SESSION_WORK_DIR/complete" "$folder"
  (cd "$folder" && break_file "$file" "$breakage")
  # Without its folder, the first file the game looks for is the background.
  [[ "$file" == assets ]] && file=assets/background.png
  if [[ ${#running[@]} -ge $most ]]; then
    wait -n -p finished "${running[@]}" || true
    still=()
    for pid in "${running[@]}"; do
      [[ $pid == "$finished" ]] || still+=("$pid")
    done
    running=("${still[@]}")
  fi
  run_case "$folder" "$file" "$reason" >"$folder.verdict" &
  running+=($!)
done <<<"$table"
wait "${running[@]}" || true

failures=0
number=0
while read -r file breakage reason; do
  number=$((number + 1))
  verdict=$(cat "$SESSION_WORK_DIR/case$number.verdict")
  if [[ -n "$verdict" ]]; then
    echo "FAIL $file $breakage: $verdict" >&2
    failures=$((failures + 1))
  else
    echo "ok   $file $breakage"
  fi
done <<<"$table"
[[ $failures -eq 0 ]] || fail "$failures of $number broken files were not refused as they should be"
