# The third-party libraries of the web build, from Debian 12's source
# packages, built with Debian's emscripten into the cache. Sourced by
# tools/web/build after common.sh; the cache key covers this file, so any
# change to a recipe here builds the libraries again.
#
# Emscripten's own SDL ports (-sUSE_SDL=2) would download their sources at
# link time, which Debian's emscripten (a frozen cache) refuses, so the
# libraries are built here from the same sources as the desktop's.

# Source package, upstream version. The Debian revision is whatever the
# mirror serves for that upstream version (security updates included); it
# is recorded with the sources and is part of the cache key.
WEB_SOURCES=(
  "libsdl2 2.26.5"
  "libsdl2-image 2.6.3"
  "libsdl2-ttf 2.20.1"
  "freetype 2.12.1"
  "googletest 1.12.1"
)

# A private apt configuration with deb-src lines for the machine's own
# mirror: /etc/apt stays as it is, and so do the machine's package lists.
web_private_apt() {
  local apt="$WEB_CACHE/apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
  {
    # The deb822 form Debian 12 installs by default ...
    if compgen -G '/etc/apt/sources.list.d/*.sources' >/dev/null; then
      awk '
        function flush() {
          if (types ~ /(^| )deb( |$)/ && uris != "")
            printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n%s\n", uris, suites, comps, (key != "" ? "Signed-By: " key "\n" : "")
          types = uris = suites = comps = key = ""
        }
        /^[ \t]*$/ { flush(); next }
        /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
        /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
        /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
        /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
        /^Signed-By:/ { sub(/^Signed-By:[ \t]*/, ""); key = $0 }
        END { flush() }
      ' /etc/apt/sources.list.d/*.sources
    fi
  } >"$apt/parts/mirror.sources"
  # ... and the one-line form of older installs.
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^[ \t]*deb[ \t]\+/deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
  else
    : >"$apt/sources.list"
  fi
  [[ -s "$apt/sources.list" || -s "$apt/parts/mirror.sources" ]] ||
    web_fail "no Debian mirror found in /etc/apt to fetch the sources from"
  APT_OPTIONS=(
    -o "Dir::Etc::SourceList=$apt/sources.list"
    -o "Dir::Etc::SourceParts=$apt/parts"
    -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache"
    -o DPkg::Lock::Timeout=600
  )
  # apt drops root to its own user to download, and that user may not
  # enter the cache folder.
  [[ $(id -u) -ne 0 ]] || APT_OPTIONS+=(-o APT::Sandbox::User=root)
}

# The folder that holds (or will hold) one package's extracted sources.
web_source_dir() { echo "$WEB_CACHE/sources/$1-$2"; }

# Fetches every source package of WEB_SOURCES that is not in the cache yet.
web_fetch_sources() {
  local missing=() entry package upstream
  for entry in "${WEB_SOURCES[@]}"; do
    read -r package upstream <<<"$entry"
    [[ -f "$(web_source_dir "$package" "$upstream")/debian-version" ]] || missing+=("$entry")
  done
  [[ ${#missing[@]} -gt 0 ]] || return 0

  mkdir -p "$WEB_CACHE/sources"
  web_private_apt
  web_say "fetching Debian's sources of ${missing[*]// /=}"
  apt-get "${APT_OPTIONS[@]}" -qq update || web_fail "apt-get update of the private source lists failed"
  for entry in "${missing[@]}"; do
    read -r package upstream <<<"$entry"
    local version
    version=$(apt-cache "${APT_OPTIONS[@]}" showsrc --only-source "$package" |
      sed -n 's/^Version: //p' | grep -E "^${upstream//./\\.}(\+[a-z0-9]+)?-" | sort -V | tail -n 1)
    [[ -n "$version" ]] || web_fail "the mirror has no source of $package $upstream"
    local into scratch
    into=$(web_source_dir "$package" "$upstream")
    scratch=$(mktemp -d "$WEB_CACHE/sources/.fetch-XXXXXX")
    (cd "$scratch" && apt-get "${APT_OPTIONS[@]}" -qq source --only-source "$package=$version" >/dev/null) ||
      web_fail "apt-get source $package=$version failed"
    local tree
    tree=$(find "$scratch" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    [[ -n "$tree" ]] || web_fail "apt-get source $package=$version unpacked nothing"
    rm -rf "$into"
    mkdir -p "$into"
    mv "$tree" "$into/tree"
    echo "$version" >"$into/debian-version"
    rm -rf "$scratch"
  done
}

web_debian_version() { cat "$(web_source_dir "$1" "$2")/debian-version"; }

# What the libraries' cache folder is keyed by: every source's Debian
# version, the compiler, and the recipes.
web_libraries_key() {
  {
    local entry package upstream
    for entry in "${WEB_SOURCES[@]}"; do
      read -r package upstream <<<"$entry"
      echo "$package $(web_debian_version "$package" "$upstream")"
    done
    emcc --version | head -n 1
    cat "$WEB_TOOLS/libraries.sh" "$WEB_TOOLS/freetype/skimwing_ftmodule.h"
  } | sha256sum | cut -c1-16
}

# Configures, builds and installs one CMake project of the cache into PREFIX.
web_cmake_install() {
  local name=$1 source=$2 prefix=$3
  shift 3
  local work="$WEB_CACHE/work/$name"
  rm -rf "$work"
  mkdir -p "$WEB_CACHE/work"
  web_say "building $name"
  emcmake cmake -S "$source" -B "$work" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    "$@" >"$work.configure.log" 2>&1 ||
    { tail -n 30 "$work.configure.log" >&2; web_fail "configuring $name failed (log: $work.configure.log)"; }
  cmake --build "$work" --parallel "$WEB_JOBS" >"$work.build.log" 2>&1 ||
    { tail -n 30 "$work.build.log" >&2; web_fail "building $name failed (log: $work.build.log)"; }
  cmake --install "$work" >/dev/null || web_fail "installing $name failed"
  rm -rf "$work" "$work.configure.log" "$work.build.log"
}

# The prefix holding the game's libraries, built into the cache when absent.
# Prints its path.
web_libraries() {
  web_fetch_sources
  local prefix
  prefix="$WEB_CACHE/libraries-$(web_libraries_key)"
  if [[ -f "$prefix/.complete" ]]; then
    echo "$prefix"
    return 0
  fi
  rm -rf "$prefix"
  mkdir -p "$prefix"

  # SDL with what the game uses: video (the canvas), events, timers,
  # rendering through WebGL or in software. Audio, joysticks, haptics,
  # sensors, power, locale, threads, desktop OpenGL and the video drivers
  # that show nothing are left out.
  web_cmake_install sdl2 "$(web_source_dir libsdl2 2.26.5)/tree" "$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON \
    -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_POWER=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
    -DSDL_FILESYSTEM=OFF -DSDL_THREADS=OFF -DSDL_LOADSO=OFF \
    -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON -DSDL_OFFSCREEN=OFF \
    -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF

  # FreeType with no compressed or colour fonts and only the modules of
  # skimwing_ftmodule.h.
  web_cmake_install freetype "$(web_source_dir freetype 2.12.1)/tree" "$prefix" \
    -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
    -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE \
    -DCMAKE_C_FLAGS="-I$WEB_TOOLS/freetype '-DFT_CONFIG_MODULES_H=<skimwing_ftmodule.h>'"

  # SDL_image reads PNG only, through its built-in decoder (stb_image), and
  # writes PNG for the tests; "vendored" keeps its CMake package from
  # asking for libpng, which it does not use.
  local formats=() format
  for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    formats+=("-DSDL2IMAGE_$format=OFF")
  done
  web_cmake_install sdl2_image "$(web_source_dir libsdl2-image 2.6.3)/tree" "$prefix" \
    -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON "${formats[@]}"

  web_cmake_install sdl2_ttf "$(web_source_dir libsdl2-ttf 2.20.1)/tree" "$prefix" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

  touch "$prefix/.complete"
  echo "$prefix"
}

# GoogleTest for the tests that run under node, keyed like the libraries.
web_googletest() {
  web_fetch_sources
  local prefix
  prefix="$WEB_CACHE/googletest-$(web_libraries_key)"
  if [[ ! -f "$prefix/.complete" ]]; then
    rm -rf "$prefix"
    web_cmake_install googletest "$(web_source_dir googletest 1.12.1)/tree" "$prefix" \
      -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON
    touch "$prefix/.complete"
  fi
  echo "$prefix"
}
