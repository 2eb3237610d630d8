#!/usr/bin/env bash
# The game as a user gets it. Installs it, either from source by the README's
# recipe into a fresh home's ~/.local, as the user nobody when the test runs
# as root (a user's own install needs no root), or by unpacking the Debian
# package into a fresh root; checks what was put in place and validates the
# desktop entry, the metainfo and the manual page; then starts the installed
# `skimwing` through PATH from an unrelated folder under openbox, waits for
# the window with its caption, checks that the pointer is hidden over it,
# asks it to close as a window manager does, and expects status 0. From source, it then removes the game by the README's
# recipe and expects nothing of it left.
#   installed_game_test.sh source SOURCE_DIR POINTER_SHOWN
#   installed_game_test.sh package PACKAGE_DIR POINTER_SHOWN
set -euo pipefail
how=$1 from=$2 pointer_shown=$3
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"
ICON_SIZES=(16 32 48 64 128 256)
ASSETS=(background.png bird.png beerstack1-w100.png beerstack2-w100.png beerstack3-w100.png
        freesansbold.ttf)

# The README's recipe for an install just for you, word for word: the test
# fails when the README says otherwise.
BUILD_LINE='cmake --preset play && cmake --build --preset play'
INSTALL_LINE='cmake --install build-play --prefix ~/.local'
REMOVE_START='cd /usr/local && sudo rm -r '

# The removal lines of the README (a command continued over lines ending in
# a backslash), for /usr/local; run for ~/.local, where rm needs no sudo.
readme_removal() {
  awk -v start="    $REMOVE_START" '
    index($0, start) == 1 { taking = 1 }
    taking { sub(/^    /, ""); print; if ($0 !~ /\\$/) exit }' "$from/README.md"
}

# Puts the game in place and sets `prefix`, `command_dir` (the folder put on
# PATH to start it), `data_dir`, `command` and `manual`.
case "$how" in
  source)
    for line in "$BUILD_LINE" "$INSTALL_LINE"; do
      # Not a pipe into grep -q: under pipefail, sed killed by the early
      # exit of grep would read as a line not found.
      grep -qxF "    $line" < <(sed 's/ *#.*//' "$from/README.md") ||
        fail "the README no longer says: $line"
    done
    removal=$(readme_removal)
    [[ -n "$removal" ]] || fail "the README has no line starting: $REMOVE_START"
    # The tree as it stands, uncommitted changes included, but no build folder.
    tree=$SESSION_WORK_DIR/tree home=$SESSION_WORK_DIR/home
    mkdir "$tree" "$home"
    (cd "$from" && git ls-files -z --cached --others --exclude-standard |
       tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -C "$tree" -xf -
    as_user=(env "HOME=$home")
    if [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
      chmod 755 "$SESSION_WORK_DIR"
      chown -R nobody: "$tree" "$home"
      as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups env "HOME=$home")
    fi
    echo "building and installing as $("${as_user[@]}" id -un)"
    "${as_user[@]}" bash -c "cd '$tree' && { $BUILD_LINE; } >build.log 2>&1 && $INSTALL_LINE >install.log" ||
      fail "the README's build and install failed: $(tail -n 30 "$tree/build.log" "$tree/install.log" 2>/dev/null)"
    prefix=$home/.local
    # Started through a link, as from ~/bin: the launcher must follow it.
    command_dir=$SESSION_WORK_DIR/links
    mkdir "$command_dir"
    ln -s "$prefix/bin/skimwing" "$command_dir/skimwing"
    data_dir=$prefix/share/skimwing
    command=./bin/skimwing
    manual=$prefix/share/man/man6/skimwing.6
    ;;
  package)
    packages=("$from"/skimwing_*.deb)
    [[ ${#packages[@]} -eq 1 && -f ${packages[0]} ]] || fail "no single skimwing_*.deb in $from"
    depends=$(dpkg-deb -f "${packages[0]}" Depends)
    echo "Depends: $depends"
    for package in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libc6 fonts-freefont-ttf; do
      [[ "$depends" =~ (^|, )$package( |,|$) ]] || fail "the package does not depend on $package"
    done
    dpkg -x "${packages[0]}" "$SESSION_WORK_DIR/root"
    # The font is a link into fonts-freefont-ttf; in this root it finds the
    # machine's, where the dependency put it.
    freefont=/usr/share/fonts/truetype/freefont
    mkdir -p "$SESSION_WORK_DIR/root$freefont"
    ln -s "$freefont/FreeSansBold.ttf" "$SESSION_WORK_DIR/root$freefont/"
    prefix=$SESSION_WORK_DIR/root/usr
    command_dir=$prefix/games
    data_dir=$prefix/share/games/skimwing
    command=./games/skimwing
    manual=$prefix/share/man/man6/skimwing.6.gz
    [[ "$(file -b "$prefix/libexec/skimwing/skimwing")" == *", stripped" ]] ||
      fail "the packaged game still carries its debug information"
    [[ "$(readlink "$data_dir/assets/freesansbold.ttf")" == ../../../fonts/truetype/freefont/FreeSansBold.ttf ]] ||
      fail "the package's font is not a link into fonts-freefont-ttf"
    ;;
  *) fail "usage: $0 source SOURCE_DIR|package PACKAGE_DIR POINTER_SHOWN" ;;
esac
export PATH="$command_dir:$PATH"

# What was installed: the game, its data, the desktop's files; nothing else
# that runs.
for asset in "${ASSETS[@]}"; do
  [[ -f "$data_dir/assets/$asset" ]] || fail "${data_dir#"$prefix/"}/assets/$asset is missing"
done
for size in "${ICON_SIZES[@]}"; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/skimwing.png
  [[ "$(file -b "$icon" 2>&1)" == "PNG image data, $size x $size,"* ]] ||
    fail "$icon is not a $size x $size PNG image"
done
programs=$(cd "$prefix" && find . -type f -perm /111 | sort | tr '\n' ' ')
[[ "$programs" == "$command ./libexec/skimwing/skimwing " ]] ||
  fail "the programs installed are $programs"

desktop-file-validate "$prefix/share/applications/skimwing.desktop" || fail "desktop entry"
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[[ ${#metainfo[@]} -eq 1 && -f ${metainfo[0]} ]] || fail "no single metainfo file"
appstreamcli validate --no-net "${metainfo[0]}" >/dev/null ||
  fail "appstreamcli validate: $(appstreamcli validate --no-net "${metainfo[0]}")"
[[ -f "$manual" ]] || fail "the manual page is missing"
man_warnings=$(zcat -f "$manual" | groff -man -ww -z 2>&1)
[[ -z "$man_warnings" ]] || fail "the manual page: $man_warnings"

# The player's part.
session_start x11+openbox 1000x550 || exit 1
# The pointer is moved and read through X itself: the session has no call
# for the mouse, which the game does not use.
xdotool mousemove 500 275
"$pointer_shown" >/dev/null || fail "the pointer does not show over the bare desktop, so its test tells nothing"
mkdir "$SESSION_WORK_DIR/elsewhere"
session_start_game "$SESSION_WORK_DIR/elsewhere" skimwing  # found on PATH, as a user starts it
session_wait_window >/dev/null || exit 1
# The window covers the screen, so the pointer stands over the picture.
xdotool mousemove 500 275
pointer=0
"$pointer_shown" >/dev/null || pointer=$?
[[ $pointer -eq 1 ]] || fail "the pointer shows over the game's picture: $("$pointer_shown")"
session_close
session_expect_exit 30 0
[[ ! -s "$SESSION_GAME_OUT" && ! -s "$SESSION_GAME_ERR" ]] ||
  fail "the game wrote while it ran: $(cat "$SESSION_GAME_OUT" "$SESSION_GAME_ERR")"

if [[ "$how" == source ]]; then
  # Without its data folder the command says so instead of starting the game
  # somewhere it cannot find its files.
  mv "$data_dir" "$prefix/share/moved"
  status=0
  message=$(timeout 60 skimwing 2>&1) || status=$?
  [[ $status -eq 1 && "$message" == *"cannot enter the game's data folder $data_dir" ]] ||
    fail "without its data folder the command ended with status $status: $message"
  mv "$prefix/share/moved" "$data_dir"

  # The README's removal takes away everything the install put in place.
  for_you='cd ~/.local && rm -r '
  "${as_user[@]}" bash -c "$for_you${removal#"$REMOVE_START"}" ||
    fail "the README's removal failed"
  left=$(find "$prefix" ! -type d)
  [[ -z "$left" ]] || fail "the README's removal left: $left"
  while IFS= read -r file; do
    [[ ! -e "$file" && ! -L "$file" ]] || fail "the README's removal left $file"
  done <"$tree/build-play/install_manifest.txt"
fi
echo "PASS: the game installed from $how starts, shows its window and closes with status 0"
