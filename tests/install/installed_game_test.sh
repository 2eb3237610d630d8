#!/usr/bin/env bash
# The game as a user gets it. Installs it, from source into a fresh prefix or
# by unpacking the Debian package into a fresh root, checks what was put in
# place and validates the desktop entry and the metainfo; then starts the
# installed `skimwing` through PATH from an unrelated folder under openbox,
# waits for the window with its caption, closes it and expects status 0.
#   installed_game_test.sh source|package BUILD_DIR SOURCE_DIR
set -euo pipefail
how=$1 build=$2 source=$3
ICON_SIZES=(16 32 48 64 128 256)
ASSETS=(background.png bird.png beerstack1-w100.png beerstack2-w100.png beerstack3-w100.png
        freesansbold.ttf)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

source "$source/tools/xsession.sh"
start_x_server 1000x550 openbox
work=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-install.XXXXXX")
game_pid=
cleanup() {
  [[ -n "$game_pid" ]] && kill -KILL "$game_pid" 2>/dev/null
  stop_x_server
  rm -rf "$work"
}
trap cleanup EXIT

# Puts the game in place and sets `prefix` and `command_dir`, the folder put
# on PATH to start it.
case "$how" in
  source)
    prefix=$work/prefix
    timeout 60 cmake --install "$build" --prefix "$prefix" >/dev/null
    # Started through a link, as from ~/bin: the launcher must follow it.
    command_dir=$work/links
    mkdir "$command_dir"
    ln -s "$prefix/bin/skimwing" "$command_dir/skimwing"
    ;;
  package)
    timeout 120 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
    packages=("$work"/package/skimwing_*.deb)
    [[ ${#packages[@]} -eq 1 && -f ${packages[0]} ]] || fail "cpack made no single skimwing_*.deb"
    depends=$(dpkg-deb -f "${packages[0]}" Depends)
    echo "Depends: $depends"
    for library in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libc6; do
      [[ "$depends" =~ (^|, )$library( |,|$) ]] || fail "the package does not depend on $library"
    done
    dpkg -x "${packages[0]}" "$work/root"
    prefix=$work/root/usr
    command_dir=$prefix/bin
    ;;
  *) fail "usage: $0 source|package BUILD_DIR SOURCE_DIR" ;;
esac

# What was installed: the game, its data, the desktop's files; nothing else
# that runs.
for asset in "${ASSETS[@]}"; do
  [[ -f "$prefix/share/skimwing/assets/$asset" ]] || fail "share/skimwing/assets/$asset is missing"
done
for size in "${ICON_SIZES[@]}"; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/skimwing.png
  [[ "$(file -b "$icon" 2>&1)" == "PNG image data, $size x $size,"* ]] ||
    fail "$icon is not a $size x $size PNG image"
done
[[ -f "$prefix/share/man/man6/skimwing.6" ]] || fail "the manual page is missing"
programs=$(cd "$prefix" && find . -type f -perm /111 | sort | tr '\n' ' ')
[[ "$programs" == "./bin/skimwing ./libexec/skimwing/skimwing " ]] ||
  fail "the programs installed are $programs"
if [[ "$how" == package ]]; then
  [[ "$(file -b "$prefix/libexec/skimwing/skimwing")" == *", stripped" ]] ||
    fail "the packaged game still carries its debug information"
fi

desktop-file-validate "$prefix/share/applications/skimwing.desktop" || fail "desktop entry"
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[[ ${#metainfo[@]} -eq 1 && -f ${metainfo[0]} ]] || fail "no single metainfo file"
appstreamcli validate --no-net "${metainfo[0]}" >/dev/null ||
  fail "appstreamcli validate: $(appstreamcli validate --no-net "${metainfo[0]}")"
man_warnings=$(groff -man -ww -z "$prefix/share/man/man6/skimwing.6" 2>&1)
[[ -z "$man_warnings" ]] || fail "the manual page: $man_warnings"

# The player's part.
elsewhere=$work/elsewhere
mkdir "$elsewhere"
cd "$elsewhere"
PATH="$command_dir:$PATH" skimwing >"$work/game.log" 2>&1 &
game_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Skimwing$' 2>/dev/null | head -n 1) || true
  [[ -n "$window" ]] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended at start: $(cat "$work/game.log")"
  sleep 0.1
done
[[ -n "$window" ]] || fail "no window with the caption Skimwing after 10 s"

kill -TERM "$game_pid"
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 10 s after it was asked to close"
status=0
wait "$game_pid" || status=$?
game_pid=
[[ $status -eq 0 ]] || fail "the game ended with status $status: $(cat "$work/game.log")"

# Without its data folder the command says so instead of starting the game
# somewhere it cannot find its files.
if [[ "$how" == source ]]; then
  mv "$prefix/share/skimwing" "$prefix/share/moved"
  status=0
  message=$(PATH="$command_dir:$PATH" timeout 10 skimwing 2>&1) || status=$?
  [[ $status -eq 1 && "$message" == *"cannot enter the game's data folder $prefix/share/skimwing" ]] ||
    fail "without its data folder the command ended with status $status: $message"
fi
echo "PASS: the game installed from $how starts, shows its window and closes with status 0"
