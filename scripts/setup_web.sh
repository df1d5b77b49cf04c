#!/usr/bin/env bash
# Sets up what the web build needs: Debian's emscripten and chromium (only if missing), and the C
# libraries the game links (SDL2, SDL2_ttf with FreeType, SDL2_image, SDL2_mixer, SQLite, pixman) built
# for WebAssembly from Debian's own source packages into a prefix in the build tree, then
# configures the web build.
#
# The sources come through a private apt sources list and apt state inside the build tree, with
# deb-src lines for this machine's own suites: the machine's apt configuration is left as it was.
# Each library is built once and marked with a stamp; later runs skip it.
#
# Usage: scripts/setup_web.sh [BUILD_DIR] [extra cmake args...]   (default build-web)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(emscripten node-acorn chromium tcl dpkg-dev cmake)
# shellcheck source=scripts/lib/apt.sh
. "$root/scripts/lib/apt.sh"
install_missing setup_web "${packages[@]}"

build=${1:-build-web}
shift || true
case "$build" in /*) ;; *) build="$root/$build" ;; esac
deps="$build/deps"
prefix="$deps/prefix"
mkdir -p "$deps/stamps" "$deps/src" "$prefix"

# shellcheck source=scripts/web_env.sh
. "$root/scripts/web_env.sh"

# ---- the sources, through a private apt state ----
apt_dir="$deps/apt"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Dir::State::status=/var/lib/dpkg/status"
  -o "Debug::NoLocking=1" -o "APT::Get::AllowUnauthenticated=false")
# Downloads run as whoever runs this, into the build tree.
apt_opts+=(-o "APT::Sandbox::User=$(id -un)")

# deb-src lines for the suites this machine's own sources name (one-line and deb822 files alike),
# keeping each source's signing key.
write_sources() {
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  {
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      # deb [options] URI suite components...
      awk -v code="$codename" '$1 == "deb" {
          opts = ""; i = 2
          if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
          uri = $i; suite = $(i + 1)
          if (code != "" && index(suite, code) != 1) next
          line = "deb-src" opts " " uri
          for (j = i + 1; j <= NF; j++) line = line " " $j
          print line
        }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk -v code="$codename" '
        function flush() {
          if (types ~ /(^| )deb( |$)/ && uris != "" && enabled != "no") {
            n = split(suites, s, " ")
            for (k = 1; k <= n; k++) {
              if (code != "" && index(s[k], code) != 1) continue
              opt = signed != "" ? " [signed-by=" signed "]" : ""
              print "deb-src" opt " " uris " " s[k] " " comps
            }
          }
          types = uris = suites = comps = signed = enabled = ""
        }
        /^[ \t]*$/ { flush(); next }
        /^#/ { next }
        { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
          if (key == "types") types = $0; else if (key == "uris") uris = $0
          else if (key == "suites") suites = $0; else if (key == "components") comps = $0
          else if (key == "signed-by") signed = $0; else if (key == "enabled") enabled = tolower($0) }
        END { flush() }' "$f"
    done
  } | sort -u
}

fetch_source() {  # fetch_source PACKAGE: unpacks Debian's source of PACKAGE into $deps/src
  local package=$1
  if [ ! -f "$apt_dir/lists.stamp" ]; then
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    write_sources >"$apt_dir/sources.list.new"
    if [ ! -s "$apt_dir/sources.list.new" ]; then
      echo "setup_web: found no Debian sources for this machine's suite in /etc/apt" >&2
      exit 1
    fi
    mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
    echo "setup_web: reading the source package lists (private apt state in $apt_dir)" >&2
    apt-get "${apt_opts[@]}" update -qq
    touch "$apt_dir/lists.stamp"
  fi
  mkdir -p "$deps/src"
  (cd "$deps/src" && apt-get "${apt_opts[@]}" source -qq "$package" >/dev/null)
}

# The unpacked source folder of PACKAGE (fetched when missing).
source_dir() {
  local package=$1 dir
  dir=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$package-[0-9]*" 2>/dev/null | sort | tail -1)
  if [ -z "$dir" ]; then
    fetch_source "$package"
    dir=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$package-[0-9]*" | sort | tail -1)
  fi
  echo "$dir"
}

# The libraries are compiled with threads (the game's are), optimised, without debug info.
export CFLAGS="-pthread -O2"
export CXXFLAGS="-pthread -O2"
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)
jobs=${HEXSPIN_WEB_JOBS:-8}

build_cmake() {  # build_cmake NAME PACKAGE [cmake args...]
  local name=$1 package=$2
  shift 2
  [ -f "$deps/stamps/$name" ] && return 0
  local src
  src=$(source_dir "$package")
  echo "setup_web: building $name from $(basename "$src")"
  rm -rf "$deps/build/$name"
  emcmake cmake -S "$src" -B "$deps/build/$name" "${common[@]}" "$@" >"$deps/build-$name.log" 2>&1 ||
    { tail -30 "$deps/build-$name.log" >&2; exit 1; }
  cmake --build "$deps/build/$name" -j"$jobs" >>"$deps/build-$name.log" 2>&1 ||
    { tail -30 "$deps/build-$name.log" >&2; exit 1; }
  cmake --install "$deps/build/$name" >>"$deps/build-$name.log" 2>&1 ||
    { tail -30 "$deps/build-$name.log" >&2; exit 1; }
  touch "$deps/stamps/$name"
}

build_sqlite() {
  [ -f "$deps/stamps/sqlite" ] && return 0
  local src out="$deps/build/sqlite"
  src=$(source_dir sqlite3)
  echo "setup_web: building sqlite from $(basename "$src")"
  rm -rf "$out"
  mkdir -p "$out" "$prefix/include" "$prefix/lib"
  # The amalgamation is generated by the host's tclsh; only sqlite3.c is compiled for the web.
  (cd "$out" && "$src/configure" --disable-tcl >"$deps/build-sqlite.log" 2>&1 &&
    make -j"$jobs" sqlite3.c >>"$deps/build-sqlite.log" 2>&1) || { tail -30 "$deps/build-sqlite.log" >&2; exit 1; }
  emcc $CFLAGS -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=1 -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$out/sqlite3.c" -o "$out/sqlite3.o" >>"$deps/build-sqlite.log" 2>&1 ||
    { tail -30 "$deps/build-sqlite.log" >&2; exit 1; }
  emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$out/sqlite3ext.h" "$prefix/include/"
  touch "$deps/stamps/sqlite"
}

# pixman, for compositing as the desktop does, static, without its tests and demos. Its SSE2 and
# SSSE3 fast paths are compiled through Emscripten's x86 intrinsics headers to WebAssembly's 128-bit
# SIMD (Chrome 91, Safari 16.4): a small patch (scripts/web/pixman-x86-wasm-simd.patch) tells its
# CPU detection, which asks the CPU with cpuid, that a browser has those paths; MMX is not in
# WebAssembly, so its header is an empty one of the build's own, and the MMX paths stay off.
build_pixman() {
  [ -f "$deps/stamps/pixman-simd" ] && return 0
  local src out="$deps/build/pixman"
  src=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "pixman-[0-9]*" 2>/dev/null | sort | tail -1)
  if [ -z "$src" ]; then
    # Debian's source package is the upstream release and a diff of its packaging; a mirror that
    # lacks the diff still gives the release, checked against the signed .dsc's checksum.
    (cd "$deps/src" && apt-get "${apt_opts[@]}" source --download-only -qq pixman >/dev/null) || true
    local dsc orig sum
    dsc=$(find "$deps/src" -maxdepth 1 -name "pixman_*.dsc" | sort | tail -1)
    orig=$(find "$deps/src" -maxdepth 1 -name "pixman_*.orig.tar.*" | sort | tail -1)
    if [ -z "$dsc" ] || [ -z "$orig" ]; then
      echo "setup_web: Debian's pixman source could not be fetched" >&2
      exit 1
    fi
    if ls "$deps/src"/pixman_*.diff.gz >/dev/null 2>&1; then
      (cd "$deps/src" && dpkg-source -x "$dsc" >/dev/null)
    else
      sum=$(awk -v f="$(basename "$orig")" '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 }
        on && $3 == f { print $1 }' "$dsc")
      if [ -z "$sum" ] || [ "$(sha256sum "$orig" | cut -d' ' -f1)" != "$sum" ]; then
        echo "setup_web: $(basename "$orig") does not match $(basename "$dsc")" >&2
        exit 1
      fi
      echo "setup_web: pixman's Debian diff is not on the mirror; building its checked release" >&2
      tar -xf "$orig" -C "$deps/src"
    fi
    src=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "pixman-[0-9]*" | sort | tail -1)
  fi
  if ! grep -q __EMSCRIPTEN__ "$src/pixman/pixman-x86.c"; then
    patch -s -d "$src" -p1 <"$root/scripts/web/pixman-x86-wasm-simd.patch"
  fi
  echo "setup_web: building pixman from $(basename "$src") with its SSE2 and SSSE3 paths as WebAssembly SIMD" \
    "(-msimd128; patched: no cpuid in a browser)"
  rm -rf "$out"
  mkdir -p "$out/no-mmx" "$prefix/lib/pkgconfig"
  : >"$out/no-mmx/mmintrin.h"
  (cd "$out" && SSE2_CFLAGS="-msimd128 -msse2 -I$out/no-mmx" SSSE3_CFLAGS="-msimd128 -mssse3 -I$out/no-mmx" \
    emconfigure "$src/configure" --prefix="$prefix" --host=wasm32-unknown-emscripten \
    --disable-shared --enable-static --disable-openmp --disable-loongson-mmi --disable-mmx --enable-sse2 \
    --enable-ssse3 --disable-vmx --disable-arm-simd --disable-arm-neon --disable-arm-a64-neon \
    --disable-arm-iwmmxt --disable-mips-dspr2 --disable-gtk --disable-libpng --disable-timers \
    >"$deps/build-pixman.log" 2>&1 &&
    make -C pixman -j"$jobs" >>"$deps/build-pixman.log" 2>&1 &&
    make -C pixman install >>"$deps/build-pixman.log" 2>&1 &&
    cp pixman-1.pc "$prefix/lib/pkgconfig/") || { tail -30 "$deps/build-pixman.log" >&2; exit 1; }
  touch "$deps/stamps/pixman-simd"
}

build_cmake sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON -DSDL_THREADS=ON
build_cmake freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_cmake sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON
# Pictures from outside are PNG or JPEG: SDL2_image's own stb_image reads both, with no other library.
build_cmake sdl2_image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_INSTALL=ON
# The game's sounds are synthesised: SDL2_mixer plays them with no decoder library.
build_cmake sdl2_mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_INSTALL=ON
build_sqlite
build_pixman

if [ ! -f "$build/CMakeCache.txt" ] || [ $# -gt 0 ]; then
  emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHEXSPIN_WEB_PREFIX="$prefix" "$@" >/dev/null
fi
