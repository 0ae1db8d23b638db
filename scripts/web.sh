#!/usr/bin/env bash
# Builds the game for the browser and serves it on the local network.
#
#   scripts/web.sh                 install what is missing, build, serve on port 8080
#   scripts/web.sh --port N        the same on another port
#   scripts/web.sh --build-only    install what is missing and build, no server
#   scripts/web.sh --test          build, then the tests: under node (the level and float
#                                  tests, the same replays as the desktop build gives), and the
#                                  page in Debian's chromium (puppeteer-core from npm)
#   scripts/web.sh --packages      only install the Debian packages the tests need
#   scripts/web.sh --libraries     only the libraries below (CI builds them beside the rest)
#
# Everything comes from Debian: emscripten from its package, and SDL2, SDL2_ttf, freetype,
# SDL2_mixer, Box2D, stb and GoogleTest from Debian's source packages, fetched with apt into
# build-web/deps/ through a private sources list (the system's apt configuration is left as it
# is) and built into a sysroot. The sysroot is kept outside the clone, in
# $BANTOVELLE_CACHE/web-sysroot/KEY (BANTOVELLE_CACHE defaults to ~/.cache/bantovelle), where
# every clone on the machine finds it: KEY names the source packages' versions, the flags they
# are built with and emscripten's version, so a change to any of them builds a new one, and
# build-web/deps/sysroot points at the one in use. BANTOVELLE_CACHE=none keeps it in
# build-web/deps/ instead. Delete build-web/ (and the cache's folder) to start from nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/lib/packages.sh

build_only=0
run_tests=0
libraries_only=0
packages_only=0
port=8080
while (($#)); do
  case "$1" in
    --build-only) build_only=1 ;;
    --test) build_only=1; run_tests=1 ;;
    --libraries) build_only=1; libraries_only=1 ;;
    --packages) run_tests=1; packages_only=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

# --- packages -----------------------------------------------------------------------------
WEB_PACKAGES=(emscripten binaryen dpkg-dev cmake ninja-build python3 xz-utils
  nlohmann-json3-dev libcli11-dev libstb-dev fonts-dejavu-core gzip)
if ((run_tests)); then
  WEB_PACKAGES+=(chromium)
  # npm may come with another build of node than Debian's; only without one is Debian's asked for.
  command -v npm >/dev/null || WEB_PACKAGES+=(npm)
fi
install_missing_packages "${WEB_PACKAGES[@]}"
((packages_only)) && exit 0

jobs=$(nproc)
((jobs > 8)) && jobs=8
deps="$root/build-web/deps"
sysroot="$deps/sysroot"
mkdir -p "$deps"
# emcc needs Debian's acorn from /usr/share/nodejs, and a cache it may write to.
export NODE_PATH=/usr/share/nodejs
cache_root="${BANTOVELLE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bantovelle}"
# A writable copy of emscripten's prebuilt system libraries, one for each of its versions; in the
# cache it is shared by the clones (emcc locks it while it adds to it).
export EM_CACHE="$deps/em-cache"
em_version=$(dpkg-query -W -f '${Version}' emscripten 2>/dev/null || echo unknown)
em_copy="$EM_CACHE"
if [[ "$cache_root" != none ]]; then
  em_copy="$cache_root/em-cache/$em_version"
  if [[ -d "$EM_CACHE" && ! -L "$EM_CACHE" ]]; then rm -rf "$EM_CACHE"; fi
fi
if [[ ! -f "$em_copy/.copied" ]]; then
  echo "Copying emscripten's prebuilt system libraries into $em_copy"
  mkdir -p "$(dirname "$em_copy")"
  copying=$(mktemp -d "$em_copy.copying.XXXXXX")
  cp -a /usr/share/emscripten/cache/. "$copying/"
  touch "$copying/.copied"
  # Moved into place whole; a copy left unfinished by a stopped run is replaced.
  [[ -d "$em_copy" && ! -f "$em_copy/.copied" ]] && rm -rf "$em_copy"
  mv -T "$copying" "$em_copy" 2>/dev/null || rm -rf "$copying"
fi
if [[ "$cache_root" != none ]]; then ln -sfn "$em_copy" "$EM_CACHE"; fi

# --- Debian source packages, without touching the system's apt configuration ---------------
# The private sources list has a deb-src line for each of the system's Debian deb entries
# (same address, suites, components and keyring), in both of apt's file formats.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
apt_dir="$deps/apt"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -q)
source_lines() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$f" ]] || continue
    awk -v cn="$codename" '$1 == "deb" && $0 ~ cn { $1 = "deb-src"; print }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] || continue
    awk -v cn="$codename" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && suites ~ cn && uris != "") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            printf "deb-src %s%s %s %s\n", (key != "" ? "[signed-by=" key "] " : ""), u[i], s[j], comps
        }
        types = uris = suites = comps = key = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      { k = tolower($1); sub(/:$/, "", k); $1 = ""; sub(/^ +/, "")
        if (k == "types") types = $0; else if (k == "uris") uris = $0
        else if (k == "suites") suites = $0; else if (k == "components") comps = $0
        else if (k == "signed-by") key = $0 }
      END { flush() }' "$f"
  done
}
fetch_sources() {
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/src"
  source_lines | sort -u >"$apt_dir/sources.list"
  if [[ ! -s "$apt_dir/sources.list" ]]; then
    echo "web.sh: found no Debian entries for $codename in /etc/apt to take sources from" >&2
    exit 1
  fi
  # Read again once an hour, so that a new version of a source package is seen (and built);
  # without the network, lists read before still do.
  if [[ -z "$(find "$apt_dir/lists/.updated" -mmin -60 2>/dev/null)" ]]; then
    if apt-get "${apt_opts[@]}" update >/dev/null; then
      touch "$apt_dir/lists/.updated"
    elif [[ ! -f "$apt_dir/lists/.updated" ]]; then
      echo "web.sh: cannot read the source packages' lists (apt-get update)" >&2
      exit 1
    fi
  fi
}

# The source packages built into the sysroot, in build order.
SOURCE_PACKAGES=(freetype libsdl2 libsdl2-ttf libsdl2-mixer box2d libstb googletest)

# Unpacks one source package into build-web/deps/src/NAME (once) and prints the folder.
unpack() {
  local name=$1 dir="$deps/src/$1"
  # Unpacked again when apt now fetches another version than the one unpacked.
  if [[ ! -f "$dir/.unpacked" ]] || ! grep -qF "_${src_version[$name]#*:}" "$dir/.unpacked"; then
    rm -rf "$dir" "$deps/src/$name.download"
    mkdir -p "$deps/src/$name.download"
    (cd "$deps/src/$name.download" && apt-get "${apt_opts[@]}" source --download-only "$name" >/dev/null 2>&1) || {
      echo "web.sh: apt-get source $name failed" >&2
      exit 1
    }
    dpkg-source --no-check -x "$deps/src/$name.download"/*.dsc "$dir" >/dev/null
    ls "$deps/src/$name.download"/*.dsc | sed 's/.*\///; s/\.dsc$//' >"$dir/.unpacked"
  fi
  echo "$dir"
}

cmake_lib() {
  local name=$1 src=$2
  shift 2
  emcmake cmake -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$sysroot" -DCMAKE_PREFIX_PATH="$sysroot" \
    -DCMAKE_FIND_ROOT_PATH="$sysroot" -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build/$name.log" 2>&1 &&
    cmake --build "$deps/build/$name" --parallel "$jobs" >>"$deps/build/$name.log" 2>&1 &&
    cmake --install "$deps/build/$name" >>"$deps/build/$name.log" 2>&1 || {
    echo "web.sh: building $name failed; see $deps/build/$name.log" >&2
    tail -20 "$deps/build/$name.log" >&2
    exit 1
  }
}

build_package() {
  local name=$1 src
  src=$(unpack "$name")
  mkdir -p "$deps/build"
  case "$name" in
    freetype)
      cmake_lib "$name" "$src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
    libsdl2)
      cmake_lib "$name" "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF ;;
    libsdl2-ttf)
      cmake_lib "$name" "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF ;;
    libsdl2-mixer)
      # WAV only: the game decodes its own music, and the mixer's built-in decoders would
      # clash with that decoder's symbols.
      cmake_lib "$name" "$src" -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF \
        -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF ;;
    box2d)
      cmake_lib "$name" "$src" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
        -DBOX2D_BUILD_DOCS=OFF ;;
    googletest)
      # For the tests that run under node.
      cmake_lib "$name" "$src" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON ;;
    libstb)
      # Only the parts the game uses; the headers are those of Debian's libstb-dev.
      mkdir -p "$deps/build/libstb"
      rm -rf "$sysroot/include/stb"
      cp -r /usr/include/stb "$sysroot/include/stb"
      printf '%s\n' '#define STB_IMAGE_IMPLEMENTATION' '#include <stb/stb_image.h>' \
        '#define STB_IMAGE_WRITE_IMPLEMENTATION' '#include <stb/stb_image_write.h>' \
        >"$deps/build/libstb/stb_impl.c"
      (cd "$deps/build/libstb" &&
        emcc -O2 -c -I"$sysroot/include" stb_impl.c -o stb_impl.o &&
        emcc -O2 -c "$src"/stb_vorbis.c -o stb_vorbis.o &&
        emar rcs "$sysroot/lib/libstb.a" stb_impl.o stb_vorbis.o) ;;
  esac
}

# The versions of the source packages apt fetches now, by name.
declare -A src_version=()
read_source_versions() {
  local name version
  for name in "${SOURCE_PACKAGES[@]}"; do
    version=$(apt-cache "${apt_opts[@]}" showsrc "$name" 2>/dev/null |
      awk '/^Version:/ {print $2}' | sort -V | tail -1)
    if [[ -z "$version" ]]; then
      echo "web.sh: no source package $name in $apt_dir/sources.list" >&2
      exit 1
    fi
    src_version[$name]=$version
  done
}
# The sysroot's key: those versions, the recipe that builds them (the functions above, flags and
# all) and the emscripten that compiles them.
sysroot_key() {
  local name
  {
    for name in "${SOURCE_PACKAGES[@]}"; do echo "$name ${src_version[$name]}"; done
    declare -f unpack cmake_lib build_package
    emcc --version 2>/dev/null | head -1
    echo "$em_version"
  } | sha256sum | cut -c1-16
}

fetch_sources
read_source_versions
if [[ "$cache_root" == none ]]; then
  # In the clone: each package is built once; its stamp names the source version it was built from.
  [[ -L "$sysroot" ]] && rm -f "$sysroot"
  target="$sysroot"
  stamps="$deps"
else
  target="$cache_root/web-sysroot/$(sysroot_key)"
  stamps="$target/.stamps"
fi
needed=()
for name in "${SOURCE_PACKAGES[@]}"; do
  [[ -f "$stamps/stamp-$name" ]] || needed+=("$name")
done
if ((${#needed[@]})); then
  if [[ "$cache_root" != none ]]; then
    # Built aside and moved into place whole (its stamps inside it), so that a build stopped
    # half way, or another clone's at the same time, never leaves one that looks finished.
    mkdir -p "$cache_root/web-sysroot"
    building=$(mktemp -d "$cache_root/web-sysroot/.building.XXXXXX")
    sysroot="$building/sysroot"
    stamps="$sysroot/.stamps"
    needed=("${SOURCE_PACKAGES[@]}")
    rm -rf "$deps/build"
  fi
  mkdir -p "$sysroot/lib" "$sysroot/include" "$stamps"
  for name in "${needed[@]}"; do
    echo "Building $name for the browser (once)..."
    start=$SECONDS
    build_package "$name"
    cp "$deps/src/$name/.unpacked" "$stamps/stamp-$name"
    echo "  $(cat "$stamps/stamp-$name") in $((SECONDS - start)) s"
  done
  if [[ "$cache_root" != none ]]; then
    rm -rf "$target.incomplete"
    [[ -d "$target" && ! -d "$target/.stamps" ]] && mv "$target" "$target.incomplete"
    if mv -T "$sysroot" "$target" 2>/dev/null; then
      echo "The browser build's libraries are kept in $target"
    fi  # else another clone finished the same one first
    rm -rf "$building" "$target.incomplete"
  fi
  sysroot="$deps/sysroot"
fi
# Header-only libraries come from their Debian packages as installed.
for h in nlohmann CLI; do
  [[ -d "$target/include/$h" ]] || cp -r "/usr/include/$h" "$target/include/$h"
done
if [[ "$cache_root" != none ]]; then
  # The build finds its libraries at build-web/deps/sysroot, whichever sysroot that is now.
  if [[ -d "$sysroot" && ! -L "$sysroot" ]]; then rm -rf "$sysroot" "$deps"/stamp-*; fi
  ln -sfn "$target" "$sysroot"
fi
((libraries_only)) && exit 0

# --- the game -----------------------------------------------------------------------------
cmake --preset web >/dev/null
cmake --build --preset web --parallel "$jobs"
out="$root/build-web/bin"
echo "Built: $out/index.html"

if ((run_tests)); then
  # The desktop's game for the replay comparison (CI has built it already).
  if [[ ! -x build/bin/bantovelle ]]; then
    source scripts/setup.sh
    cmake --preset default >/dev/null
    cmake --build --preset default --target bantovelle
  fi
  status=0
  ctest --preset web || status=1
  tests/web/replay_compare.sh build/bin build-web/bin || status=1
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node --test --test-concurrency=1) || status=1
  exit $status
fi
((build_only)) && exit 0

address=$(hostname -I 2>/dev/null | awk '{print $1}')
echo
echo "Serving the game on port $port. Open on a phone on the same network:"
echo "  http://${address:-localhost}:$port/"
echo "or on this machine: http://localhost:$port/   (Ctrl+C stops)"
echo "Browsers allow sharing and the offline copy only over HTTPS or on localhost."
cd "$out"
exec python3 -m http.server "$port" --bind 0.0.0.0
