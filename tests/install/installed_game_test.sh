#!/usr/bin/env bash
# The game as a user gets it. Installs it, from source into a fresh prefix or
# by unpacking the Debian package into a fresh root, checks what was put in
# place and validates the desktop entry and the metainfo; then starts the
# installed `skimwing` through PATH from an unrelated folder under openbox,
# waits for the window with its caption, asks it to close as a window
# manager does, and expects status 0.
#   installed_game_test.sh source|package BUILD_DIR
set -euo pipefail
how=$1 build=$2
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"
ICON_SIZES=(16 32 48 64 128 256)
ASSETS=(background.png bird.png beerstack1-w100.png beerstack2-w100.png beerstack3-w100.png
        freesansbold.ttf)

# Puts the game in place and sets `prefix` and `command_dir`, the folder put
# on PATH to start it.
case "$how" in
  source)
    prefix=$SESSION_WORK_DIR/prefix
    timeout 60 cmake --install "$build" --prefix "$prefix" >/dev/null
    # Started through a link, as from ~/bin: the launcher must follow it.
    command_dir=$SESSION_WORK_DIR/links
    mkdir "$command_dir"
    ln -s "$prefix/bin/skimwing" "$command_dir/skimwing"
    ;;
  package)
    timeout 120 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$SESSION_WORK_DIR/package" >/dev/null
    packages=("$SESSION_WORK_DIR"/package/skimwing_*.deb)
    [[ ${#packages[@]} -eq 1 && -f ${packages[0]} ]] || fail "cpack made no single skimwing_*.deb"
    depends=$(dpkg-deb -f "${packages[0]}" Depends)
    echo "Depends: $depends"
    for library in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libc6; do
      [[ "$depends" =~ (^|, )$library( |,|$) ]] || fail "the package does not depend on $library"
    done
    dpkg -x "${packages[0]}" "$SESSION_WORK_DIR/root"
    prefix=$SESSION_WORK_DIR/root/usr
    command_dir=$prefix/bin
    ;;
  *) fail "usage: $0 source|package BUILD_DIR" ;;
esac
export PATH="$command_dir:$PATH"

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
session_start x11+openbox 1000x550 || exit 1
mkdir "$SESSION_WORK_DIR/elsewhere"
session_start_game "$SESSION_WORK_DIR/elsewhere" skimwing  # found on PATH, as a user starts it
session_wait_window >/dev/null || exit 1
session_close
session_expect_exit 30 0
[[ ! -s "$SESSION_GAME_OUT" && ! -s "$SESSION_GAME_ERR" ]] ||
  fail "the game wrote while it ran: $(cat "$SESSION_GAME_OUT" "$SESSION_GAME_ERR")"

# Without its data folder the command says so instead of starting the game
# somewhere it cannot find its files.
if [[ "$how" == source ]]; then
  mv "$prefix/share/skimwing" "$prefix/share/moved"
  status=0
  message=$(timeout 60 skimwing 2>&1) || status=$?
  [[ $status -eq 1 && "$message" == *"cannot enter the game's data folder $prefix/share/skimwing" ]] ||
    fail "without its data folder the command ended with status $status: $message"
fi
echo "PASS: the game installed from $how starts, shows its window and closes with status 0"
