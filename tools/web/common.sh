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
# of PREFIX, this machine's. Further arguments go to CMake.
web_build_game() {
  local preset=$1 prefix=$2
  shift 2
  local log="$WEB_REPO/build-web/$preset.configure.log"
  mkdir -p "$WEB_REPO/build-web"
  (cd "$WEB_REPO" && cmake --preset "$preset" -Wno-dev \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@") >"$log" 2>&1 ||
    { cat "$log" >&2; web_fail "configuring the game for the browser failed"; }
  (cd "$WEB_REPO" && cmake --build --preset "$preset") || web_fail "building the game for the browser failed"
}

# The page's files, raw and gzip'd, one line each, and the totals.
web_sizes() {
  local page=$1 file raw zipped total_raw=0 total_zipped=0
  for file in index.html skimwing.js skimwing.wasm skimwing.data; do
    raw=$(stat -c %s "$page/$file")
    zipped=$(gzip -9 -c "$page/$file" | wc -c)
    total_raw=$((total_raw + raw))
    total_zipped=$((total_zipped + zipped))
    printf '  %-14s %9d bytes  %9d gzip'"'"'d\n' "$file" "$raw" "$zipped"
  done
  printf '  %-14s %9d bytes  %9d gzip'"'"'d\n' total "$total_raw" "$total_zipped"
}
