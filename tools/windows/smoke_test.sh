#!/usr/bin/env bash
# Plays the Windows zip as a player gets it, under wine on a private X
# server: unpacked into C:\users\Zoë\Spiele (a folder name a German player
# might have), it fills the screen, shows the same start-up picture as the
# Linux game, starts on Space, shows the game-over line about 1 s later when
# the bird is left to fall (60 frames a second, not as fast as it can),
# ends with status 0 on the window's close request and on Alt+F4, and without
# assets/background.png ends non-zero, naming the file on the standard
# error and in a message box. Called by tools/windows/check, with WINEPREFIX
# set; prints what a frame costs while the game waits for Space.
set -euo pipefail
cd "$(dirname "$0")/../.."
version=$(sed -n 's/^project(skimwing VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=$PWD/build-windows/skimwing-$version-windows-x86_64.zip
[[ -f $zip ]] || { echo "smoke test: no $zip; run tools/windows/build" >&2; exit 1; }
: "${WINEPREFIX:?set by tools/windows/check}"

fail() {
  echo "smoke test: $*" >&2
  exit 1
}

# shellcheck source=../session.sh
source tools/session.sh
# shellcheck source=../pictures.sh
source tools/pictures.sh
trap session_stop EXIT
shots=build-windows/smoke
mkdir -p "$shots"

# In wine's C: drive, so that the game runs from C:\users\Zoë\Spiele\skimwing.
players=$WINEPREFIX/drive_c/users/Zoë
rm -rf "$players"
mkdir -p "$players/Spiele"
trap 'rm -rf "$players"; session_stop' EXIT
unzip -q "$zip" -d "$players/Spiele"
game=$players/Spiele/skimwing

# The text of the game-over line, counted in the middle of the picture.
over_pixels() {
  convert "$1" -crop 700x100+150+225 +repage -fuzz 8% -fill black +opaque 'rgb(150,75,0)' \
          -fill white -opaque 'rgb(150,75,0)' -format '%[fx:round(mean*w*h)]' info:
}

# Puts the X server's screen in a mode of SIZE, made for it: Xvfb has only
# the one of its start, and a screen that leaves it is no display to wine.
screen_mode() {
  local size=$1 output w h
  output=$(xrandr | awk '/ connected/ {print $1; exit}')
  w=${size%x*} h=${size#*x}
  if ! xrandr | grep -q "^ *$size "; then
    xrandr --newmode "$size" 0 "$w" "$w" "$w" "$w" "$h" "$h" "$h" "$h"
    xrandr --addmode "$output" "$size"
  fi
  xrandr --output "$output" --mode "$size" --fb "$size"
}

# Wine keeps what it learnt of a display (its size, among others) while its
# server runs, so each X server here gets a wine server of its own.
# Starts the game on a fresh screen of SIZE, which its window must fill,
# with wine's tracing set to the optional WINEDEBUG; the X server's screen
# can grow up to the optional LARGEST (SIZE when not given) later.
play_on_screen() {
  local size=$1 largest=${3:-$1} geometry
  session_stop
  wineserver -k 2>/dev/null || true
  wineserver -w
  session_start x11 "$largest"
  [[ $size == "$largest" ]] || screen_mode "$size"
  session_start_game "$game" env WINEDEBUG="${2:-$WINEDEBUG}" wine skimwing.exe
  session_wait_window 120 >/dev/null
  geometry=$(session_window_geometry)
  [[ $geometry == "$size+0+0" ]] || fail "the window is $geometry, not the whole $size screen"
}

# Wine traces each process started, those of its own start-up as well.
play_on_screen 1000x550 -all,+process

# The start-up picture is still: the same as the Linux game's, once the
# first frame is shown (within 30 s, however busy the machine).
shown_by=$(($(session_now_us) + 30000000))
while :; do
  session_screenshot "$shots/idle.png"
  if differing=$(differing_pixels -fuzz 3% "$shots/idle.png" docs/screenshot-idle.png 2>&1); then
    ((differing < 2750)) && break
    differing="it differs in $differing of 550000 pixels"
  fi
  (($(session_now_us) < shown_by)) ||
    fail "the start-up picture is not the Linux one: $differing ($shots/idle.png)"
  sleep 0.2
done
echo "smoke test: the start-up picture differs from the Linux one in $differing pixels"

# This machine has no graphics device node, so wine's OpenGL can only be a
# software rasteriser: the game starts no renderer probe to ask it.
grep -q 'CreateProcessInternalW' "$SESSION_GAME_ERR" ||
  fail "wine traced no process started, not even its own: $(head -n 3 "$SESSION_GAME_ERR")"
if probes=$(grep 'CreateProcessInternalW.*probe' "$SESSION_GAME_ERR"); then
  fail "the game started a renderer probe on a host without a graphics device: $probes"
fi

# What a waiting frame costs: the CPU time of wine's process over 5 s.
ticks() { awk '{print $14 + $15}' "/proc/$SESSION_GAME_PID/stat"; }
before=$(ticks)
sleep 5
after=$(ticks)
hz=$(getconf CLK_TCK)
echo "smoke test: CPU per frame while waiting: $(((after - before) * 1000000 / hz / 300)) µs"

(($(over_pixels "$shots/idle.png") < 50)) || fail "a game-over line before the game started"
rm -f "$shots/over.png"
session_key space
pressed=$(session_now_us)
until (($(over_pixels "$shots/over.png" 2>/dev/null || echo 0) > 500)); do
  (($(session_now_us) - pressed < 20000000)) || fail "no game-over line 20 s after Space"
  session_screenshot "$shots/over.png"
done
shown=$(( ($(session_now_us) - pressed) / 1000 ))
echo "smoke test: the game-over line showed ${shown} ms after Space"
# The bird falls from its start into the ground in 63 frames, 1.05 s at 60
# frames a second; unpaced it takes a tenth of that.
((shown >= 900)) || fail "the game-over line came after $shown ms: the frames are not paced"

# The close request ends the game within a few frames.
session_close
asked=$(session_now_us)
session_expect_exit 30 0
echo "smoke test: the game ended $((($(session_now_us) - asked) / 1000)) ms after the close request"

# The screen grows under the running game: the window follows it, the
# picture letterboxed again between black bars (1280 x 704 of picture, 128
# rows above and below).
play_on_screen 1000x550 "" 1280x960
screen_mode 1280x960
followed_by=$(($(session_now_us) + 10000000))
until [[ $(session_window_geometry) == 1280x960+0+0 ]]; do
  (($(session_now_us) < followed_by)) ||
    fail "10 s after the screen grew to 1280x960 the window is $(session_window_geometry)"
  sleep 0.1
done
sleep 0.5
session_screenshot "$shots/grown-1280x960.png"
bars=$(convert "$shots/grown-1280x960.png" \( -clone 0 -crop 1280x128+0+0 \) \
  \( -clone 0 -crop 1280x128+0+832 \) -delete 0 -format '%[fx:maxima]\n' info: | sort -u)
[[ $bars == 0 ]] || fail "the bars above and below the grown picture are not black ($shots/grown-1280x960.png)"
(($(convert "$shots/grown-1280x960.png" -crop 1280x704+0+128 -threshold 0 \
  -format '%[fx:round(mean*100)]' info:) >= 95)) ||
  fail "black in the letterboxed picture after the screen grew ($shots/grown-1280x960.png)"
echo "smoke test: the window follows the screen to 1280x960, letterboxed"
session_close
session_expect_exit 30 0

# On a screen of another shape the window fills it too (the picture is
# letterboxed), and Alt+F4, which Windows turns into the same close
# request, ends the game.
play_on_screen 1920x1080
sleep 1
session_screenshot "$shots/idle-1920x1080.png"
session_key alt+F4
session_expect_exit 30 0

# Without its background the game says so and ends.
rm "$game/assets/background.png"
session_start_game "$game" wine skimwing.exe
session_wait_window 120 >/dev/null  # the message box, titled like the game
sleep 0.5
session_screenshot "$shots/missing-background.png"
session_key Return
session_wait_exit 30
((SESSION_GAME_STATUS != 0 && SESSION_GAME_STATUS != 124)) ||
  fail "without assets/background.png the game ended with status $SESSION_GAME_STATUS"
grep -q 'assets/background.png' "$SESSION_GAME_ERR" ||
  fail "the start-up error does not name assets/background.png: $(cat "$SESSION_GAME_ERR")"
echo "smoke test: passed (screenshots in $shots)"
