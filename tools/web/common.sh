# Shared by the web build's scripts: where the libraries and the tools
# live, and how to run Emscripten and its output here. Sourced, not run.

# The libraries and the test framework are built once per version into the
# project's cache, outside every build tree, and reused from there.
# shellcheck disable=SC2034  # read by the scripts that source this
WEB_CACHE="${SKIMWING_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skimwing}/web"
WEB_TOOLS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
WEB_REPO="$(cd "$WEB_TOOLS/../.." && pwd)"

# Debian's emscripten optimises through node scripts that need acorn, which
# Debian's node finds only here.
export NODE_PATH=/usr/share/nodejs
# Emscripten's output fetches its files itself; node 20's own fetch would
# take over and fail on file paths.
# shellcheck disable=SC2034  # read by the scripts that source this
NODE_RUN=(node --no-experimental-fetch)
# Third-party code gets four jobs at most: the machine is shared.
# shellcheck disable=SC2034  # read by the scripts that source this
WEB_JOBS=$(( $(nproc) < 4 ? $(nproc) : 4 ))

web_say() { echo "skimwing web: $*" >&2; }
web_fail() { web_say "$*"; exit 1; }

# Configures and builds the game with the CMake preset PRESET (web or
# web-check, which say where the tree and the page go) and the libraries
# of PREFIX, this machine's, saying what it does (tools/progress.sh); the
# whole of the output goes to build-web/PRESET.log (WEB_LOG), shown when a
# step fails. Further arguments go to CMake.
# shellcheck source=tools/progress.sh
source "$WEB_REPO/tools/progress.sh"
progress_name="skimwing web"
web_build_game() {
  local preset=$1 prefix=$2
  shift 2
  WEB_LOG="$WEB_REPO/build-web/$preset.log"
  mkdir -p "$WEB_REPO/build-web"
  : >"$WEB_LOG"
  progress_step configuring "$WEB_LOG" web_in_repo cmake --preset "$preset" -Wno-dev \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@"
  progress_step building "$WEB_LOG" web_in_repo cmake --build --preset "$preset"
  progress_step "finishing the page" "$WEB_LOG" web_finish_preset "$preset"
}
# A command run at the top of the tree (where CMake finds the presets).
web_in_repo() { cd "$WEB_REPO" && "$@"; }
web_finish_preset() {
  case "$1" in
    web)
      web_finish_page "$WEB_REPO/build-web"
      # The floor of bench/page.mjs, served as the game's page is.
      web_compress "$WEB_REPO/build-web/cmake/bench/page" index.html floor.js floor.wasm floor.data
      ;;
    web-check) web_finish_page "$WEB_REPO/build-web/test" ;;
  esac
}

# The files a browser fetches: the page and what it loads, the manifest and
# its icons, the offline worker (written last, as it names all the others).
WEB_LOADED=(skimwing.js skimwing.wasm skimwing.data)
WEB_KEPT=(index.html "${WEB_LOADED[@]}" skimwing.webmanifest skimwing-32.png skimwing-128.png
  skimwing-256.png)
WEB_FILES=("${WEB_KEPT[@]}" skimwing-sw.js)

# Completes the page in PAGE that the game's build left there: writes the
# loaded files' sizes and the script's digest into index.html (which checks
# them, so that a file of another build says so) and every kept file's
# digest into the offline worker, and puts a brotli and a gzip copy beside
# each file that compresses, for the server to send as the browser asks.
web_finish_page() {
  local page=$1 source="$WEB_REPO/src/app/web" file sizes="" integrity digests="" build
  cp "$source/skimwing.webmanifest" "$page/"
  for file in 32 128 256; do
    cp "$WEB_REPO/assets/icons/skimwing-$file.png" "$page/"
  done
  for file in "${WEB_LOADED[@]}"; do
    sizes+="\"$file\": $(stat -c %s "$page/$file"), "
  done
  # The digest as a browser's integrity attribute takes it: base64, not hex.
  integrity=sha256-$(printf '%b' "$(sha256sum "$page/skimwing.js" | cut -c1-64 | sed 's/../\\x&/g')" | base64 -w0)
  sed -e "s|{/\*skimwing-file-sizes\*/}|{${sizes%, }}|" -e "s|/\*skimwing-script-integrity\*/|$integrity|g" \
    "$source/index.html" >"$page/index.html"
  for file in "${WEB_KEPT[@]}"; do
    digests+="\"$file\": \"$(sha256sum "$page/$file" | cut -d' ' -f1)\", "
  done
  build=$(printf '%s' "$digests" | sha256sum | cut -c1-16)
  sed -e "s|{/\*skimwing-file-digests\*/}|{${digests%, }}|" -e "s|/\*skimwing-build\*/|$build|" \
    "$source/skimwing-sw.js" >"$page/skimwing-sw.js"
  web_compress "$page" "${WEB_FILES[@]}"
}

# Whether the build puts compressed copies beside FILE: not beside an
# image, which is compressed already.
web_compresses() { [[ $1 != *.png ]]; }

# Puts a brotli and a gzip copy beside each of the FILES in FOLDER that
# compresses.
web_compress() {
  local folder=$1 file
  shift
  for file in "$@"; do
    rm -f "$folder/$file.br" "$folder/$file.gz"
    web_compresses "$file" || continue
    brotli --best --force --output="$folder/$file.br" "$folder/$file"
    gzip --best --no-name --keep --force "$folder/$file"
  done
}

# The page as it is shipped, one name a line: its files and their copies.
web_page_files() {
  local file
  for file in "${WEB_FILES[@]}"; do
    echo "$file"
    if web_compresses "$file"; then
      echo "$file.br"
      echo "$file.gz"
    fi
  done
}

# The page's files as sent: raw, and brotli'd where the build compressed
# them, one line each, and the totals.
web_sizes() {
  local page=$1 file raw sent total_raw=0 total_sent=0
  for file in "${WEB_FILES[@]}"; do
    raw=$(stat -c %s "$page/$file")
    sent=$raw
    [[ -f "$page/$file.br" ]] && sent=$(stat -c %s "$page/$file.br")
    total_raw=$((total_raw + raw))
    total_sent=$((total_sent + sent))
    printf '  %-21s %9d bytes  %9d brotli'"'"'d\n' "$file" "$raw" "$sent"
  done
  printf '  %-21s %9d bytes  %9d brotli'"'"'d\n' total "$total_raw" "$total_sent"
}
