#!/usr/bin/env bash
# Builds every library the web build needs, for wasm32 with Debian's emscripten, from Debian's own source
# packages at pinned versions, into one prefix outside the work tree:
#   ${ER_WEB_DEPS_ROOT:-${XDG_CACHE_HOME:-~/.cache}/enchanted-room/web-deps}/KEY
# KEY hashes this script, the pinned versions and `emcc --version`, so the set is rebuilt only when one of
# them changes; `current` beside it points at the last complete set (cmake/web.cmake looks there).
# The sources come through a private apt configuration (its own sources list, lists and cache under the
# web-deps folder): the machine's apt files are never changed. Prints the prefix on its last line.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ER_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}
base=${ER_WEB_DEPS_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/enchanted-room/web-deps}

# Source package=version; a version that leaves the archive is changed here (and so changes the key).
pins=(
  libsdl2=2.26.5+dfsg-1
  zlib=1:1.2.13.dfsg-1+deb12u1
  libpng1.6=1.6.39-2+deb12u6
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
  freetype=2.12.1+dfsg-5+deb12u4
  libsdl2-ttf=2.20.1+dfsg-2
  sqlite3=3.40.1-2+deb12u2
  ffmpeg=7:5.1.9-0+deb12u1
  googletest=1.12.1-0.2
  nlohmann-json3=3.11.2-2
  tweeny=3-2
  cli11=2.1.2+ds-1
)

# Debian's emcc finds its acorn through NODE_PATH; without it every optimised link fails and configure
# checks quietly report "not found". Node.js 20 fetch()es the .wasm by path and fails unless told not to.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export NODE_OPTIONS=--no-experimental-fetch
node=$(command -v node)

emcc_version=$(emcc --version | head -n 1)
key=$( (cat "$0"; printf '%s\n' "${pins[@]}" "$emcc_version") | sha256sum | cut -c1-16)
prefix=$base/$key
if [ -f "$prefix/.complete" ]; then
  ln -sfn "$key" "$base/current"
  echo "$prefix"
  exit 0
fi

echo "building the web libraries into $prefix (key of this script, the pins and $emcc_version)" >&2
work=$base/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src" "$prefix"

cat >"$work/apt/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
apt_private=(
  -o "Dir::Etc::sourcelist=$work/apt/sources.list" -o "Dir::Etc::sourceparts=-"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o "Dir::State::status=/dev/null"
  -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1"
)
apt-get "${apt_private[@]}" -qq update
(cd "$work/src" && apt-get "${apt_private[@]}" -qq source "${pins[@]}" >/dev/null)
src() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

# Every CMake build: static, optimised for size, finding only what is in the prefix.
cm() {
  local dir=$1 name=$2
  shift 2
  emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$node" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; exit 1; }
  echo "  $name" >&2
}

# zlib's own configure: its CMake build wants Windows files the Debian source leaves out.
(cd "$(src zlib)" && emconfigure ./configure --static --prefix="$prefix" >"$work/zlib.log" 2>&1 &&
  emmake make -j "$jobs" libz.a >>"$work/zlib.log" 2>&1 && emmake make install >>"$work/zlib.log" 2>&1) ||
  { tail -n 40 "$work/zlib.log" >&2; exit 1; }
echo "  zlib" >&2
cm "$(src libpng1.6)" png -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cm "$(src libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
# With its zlib option off freetype compiles in its own copy of zlib, which clashes with ours at the link.
cm "$(src freetype)" freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cm "$(src libsdl2-image)" sdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
# Its own stb_vorbis plays the Ogg sounds: neither libogg nor libvorbis is needed.
cm "$(src libsdl2-mixer)" sdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON
cm "$(src libsdl2-ttf)" sdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cm "$(src googletest)" googletest -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON
cm "$(src nlohmann-json3)" nlohmann-json -DJSON_BuildTests=OFF -DJSON_Install=ON
cm "$(src cli11)" cli11 -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF -DCLI11_PRECOMPILED=OFF
# tweeny is one folder of headers.
mkdir -p "$prefix/include/tweeny"
cp -r "$(src tweeny)/include/." "$prefix/include/tweeny/"

# SQLite: its amalgamation is generated by a native build, then compiled once for wasm. No threads; syncing
# the files to the browser's storage is the page's business, so SQLite's own fsync is left out.
sqlite=$(src sqlite3)
(cd "$sqlite" && ./configure -q --disable-tcl >/dev/null && make -s sqlite3.c >"$work/sqlite.log" 2>&1) ||
  { tail -n 40 "$work/sqlite.log" >&2; exit 1; }
mkdir -p "$work/build-sqlite"
emcc -Oz -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_NO_SYNC -DSQLITE_OMIT_DEPRECATED \
  -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -c "$sqlite/sqlite3.c" -o "$work/build-sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o"
cp "$sqlite/sqlite3.h" "$sqlite/sqlite3ext.h" "$prefix/include/"
echo "  sqlite" >&2

# FFmpeg: only what the intro needs (a WebM file of VP9 video and Vorbis sound), no threads, no assembly.
ffmpeg=$(src ffmpeg)
mkdir -p "$work/build-ffmpeg"
(cd "$work/build-ffmpeg" && emconfigure "$ffmpeg/configure" --prefix="$prefix" --target-os=none --arch=x86_32 \
  --enable-cross-compile --cc=emcc --cxx=em++ --ar=emar --ranlib=emranlib --nm=emnm \
  --disable-x86asm --disable-inline-asm --disable-asm --disable-stripping --disable-programs --disable-doc \
  --disable-debug --disable-runtime-cpudetect --disable-autodetect --disable-pthreads --disable-w32threads \
  --disable-os2threads --disable-network --disable-everything --disable-avdevice --disable-avfilter \
  --disable-postproc --enable-static --disable-shared --optflags=-Oz \
  --enable-avformat --enable-avcodec --enable-swscale --enable-swresample --enable-protocol=file \
  --enable-demuxer=matroska --enable-decoder=vp9,vorbis --enable-parser=vp9,vorbis \
  >"$work/ffmpeg.log" 2>&1 && emmake make -j "$jobs" >>"$work/ffmpeg.log" 2>&1 &&
  emmake make install >>"$work/ffmpeg.log" 2>&1) || { tail -n 40 "$work/ffmpeg.log" >&2; exit 1; }
echo "  ffmpeg" >&2

printf '%s\n' "${pins[@]}" "$emcc_version" >"$prefix/.complete"
ln -sfn "$key" "$base/current"
rm -rf "$work"
# Sets built under other keys are not used again.
find "$base" -maxdepth 1 -mindepth 1 -type d -regextype posix-extended -regex '.*/(work-)?[0-9a-f]{16}' \
  ! -name "$key" -exec rm -rf {} +
echo "$prefix"
