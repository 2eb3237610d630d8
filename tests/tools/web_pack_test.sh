#!/usr/bin/env bash
# tools/web/pack, as tools/release runs it, ships the page's own files and
# their compressed copies alone, from a build-web/ as a clone leaves it
# after tools/web/build and tools/web/check: beside the page, the logs,
# CMake's tree with the floor page, the test build's page with its hooks,
# screenshots and CMake tree, the browser test's node modules, and an
# older build's leftovers. A file of the page that is missing fails it.
#   web_pack_test.sh REPOSITORY
set -euo pipefail
repository=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-web-pack.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "web pack test: $*" >&2
  exit 1
}

build=$work/build-web
page_files="index.html index.html.br index.html.gz skimwing.js skimwing.js.br skimwing.js.gz
  skimwing.wasm skimwing.wasm.br skimwing.wasm.gz skimwing.data skimwing.data.br skimwing.data.gz
  skimwing.webmanifest skimwing.webmanifest.br skimwing.webmanifest.gz skimwing-32.png
  skimwing-128.png skimwing-256.png skimwing-sw.js skimwing-sw.js.br skimwing-sw.js.gz"
others="web.configure.log web-check.configure.log skimwing.html old-build.js
  cmake/CMakeCache.txt cmake/compile_commands.json cmake/bench/page/index.html
  cmake/bench/page/floor.wasm test/index.html test/skimwing.js test/skimwing.wasm
  test/skimwing.data test/skimwing-sw.js test/screenshots/idle.png test/cmake/CMakeCache.txt
  test/cmake/compile_commands.json node/package.json node/package-lock.json
  node/node_modules/playwright-core/package.json node/node_modules/playwright-core/lib/server.js"
for file in $page_files $others; do
  mkdir -p "$(dirname "$build/$file")"
  echo "$file" >"$build/$file"
done
chmod 0600 "$build/skimwing.wasm"  # as a umask of the builder's might leave it

"$repository/tools/web/pack" "$build" "$work/out" || fail "packing failed"
shipped=$(cd "$work/out" && find . -mindepth 1 -printf '%P %m\n' | LC_ALL=C sort)
expected=$(for file in $page_files; do echo "$file 644"; done | LC_ALL=C sort)
[[ $shipped == "$expected" ]] ||
  fail "shipped other files than the page's:"$'\n'"$(diff <(echo "$expected") <(echo "$shipped"))"
cmp -s "$build/skimwing.wasm" "$work/out/skimwing.wasm" || fail "skimwing.wasm is not the build's"

rm "$build/skimwing.data.br"
if message=$("$repository/tools/web/pack" "$build" "$work/out" 2>&1); then
  fail "packed a page without skimwing.data.br"
fi
[[ $message == *"no skimwing.data.br"* ]] || fail "did not name the missing file: $message"
echo "web pack test: the page's 21 files, nothing else"
