#!/bin/sh
# Builds the browser build's libraries for WebAssembly from Debian 12's source packages.
#
#   web/deps.sh OUT      (OUT is build-web/: sources, builds and the installed sysroot go there)
#
# The sources come through `apt-get source` with a sources list, state and cache of their own
# under OUT/apt, so the machine's apt setup is left as it is. Each library is built once per
# version and build recipe (RECIPE below): a stamp under OUT/sysroot/stamps names both, and a later run skips it.
set -eu
OUT=$(mkdir -p "$1" && cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
JOBS=${JOBS:-2}
APT="$OUT/apt"
SRC="$OUT/src"
SYSROOT="$OUT/sysroot"
mkdir -p "$APT/sources.list.d" "$APT/state/lists/partial" "$APT/cache/archives/partial" "$SRC" "$SYSROOT/stamps"
[ -f "$APT/state/status" ] || : > "$APT/state/status"
# Debian's emscripten finds its JavaScript helpers (acorn) in Debian's Node.js module folder.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg
MIRROR=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
SECURITY=${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
cat > "$APT/sources.list.new" <<LIST
deb-src [signed-by=$KEYRING] $MIRROR bookworm main
deb-src [signed-by=$KEYRING] $MIRROR bookworm-updates main
deb-src [signed-by=$KEYRING] $SECURITY bookworm-security main
LIST
mv "$APT/sources.list.new" "$APT/sources.list"
aptget() {
  # As root apt hands downloads to its sandbox user, who may not reach this folder.
  sandbox=""
  [ "$(id -u)" -ne 0 ] || sandbox="-o APT::Sandbox::User=root"
  apt-get -q -o Dir::Etc::SourceList="$APT/sources.list" -o Dir::Etc::SourceParts="$APT/sources.list.d" \
    -o Dir::State="$APT/state" -o Dir::Cache="$APT/cache" -o Debug::NoLocking=1 $sandbox "$@"
}
listsFresh=0

# Raise when a library's build options below change: every library is built again then.
RECIPE=3

# fetch PACKAGE VERSION: the unpacked source tree's path on stdout (fetched once).
fetch() {
  pkg=$1 ver=$2
  dir="$SRC/$pkg-$ver"
  if [ ! -f "$dir/.unpacked" ]; then
    if [ "$listsFresh" -eq 0 ]; then aptget update >&2; listsFresh=1; fi
    rm -rf "$dir" "$SRC/dl-$pkg"
    mkdir -p "$SRC/dl-$pkg"
    if ! (cd "$SRC/dl-$pkg" && aptget source --download-only "$pkg=$ver" >&2); then
      echo "web/deps.sh: Debian has no source package $pkg $ver any more; taking Debian 12's newest one" >&2
      (cd "$SRC/dl-$pkg" && aptget source --download-only "$pkg" >&2)
    fi
    dsc=$(ls "$SRC/dl-$pkg"/*.dsc | head -n1)
    dpkg-source --no-check -x "$dsc" "$dir" >&2
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# built NAME VERSION: true when this version was built with this recipe already.
built() { [ -f "$SYSROOT/stamps/$1" ] && [ "$(cat "$SYSROOT/stamps/$1")" = "$2 recipe-$RECIPE" ]; }
stamp() { echo "$2 recipe-$RECIPE" > "$SYSROOT/stamps/$1"; }

# cmakeBuild NAME SOURCE-DIR [cmake options...]
cmakeBuild() {
  name=$1 src=$2
  shift 2
  b="$OUT/deps-build/$name"
  rm -rf "$b"
  mkdir -p "$OUT/deps-build"
  emcmake cmake -S "$src" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$SYSROOT" \
    -DCMAKE_FIND_ROOT_PATH="$SYSROOT" -DCMAKE_PREFIX_PATH="$SYSROOT" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2" "$@" >"$b.log" 2>&1 ||
    { tail -n 40 "$b.log"; echo "web/deps.sh: configuring $name failed (log: $b.log)"; exit 1; }
  cmake --build "$b" -j "$JOBS" >>"$b.log" 2>&1 ||
    { tail -n 40 "$b.log"; echo "web/deps.sh: building $name failed (log: $b.log)"; exit 1; }
  cmake --install "$b" >>"$b.log" 2>&1 ||
    { tail -n 40 "$b.log"; echo "web/deps.sh: installing $name failed (log: $b.log)"; exit 1; }
}

versionOf() { awk -v p="$1" '$1 == p { print $2 }' "$HERE/versions.txt"; }

build() {
  pkg=$1
  shift
  ver=$(versionOf "$pkg")
  [ -n "$ver" ] || { echo "web/deps.sh: no version of $pkg in web/versions.txt"; exit 1; }
  if built "$pkg" "$ver"; then return 0; fi
  src=$(fetch "$pkg" "$ver")
  echo "web/deps.sh: building $pkg $ver for WebAssembly"
  cmakeBuild "$pkg" "$src" "$@"
  stamp "$pkg" "$ver"
}

# zlib for the level codes (deflate and CRC-32) and for FreeType (so that one zlib is linked):
# its own configure script, the static library only.
zlibVersion=$(versionOf zlib)
if ! built zlib "$zlibVersion"; then
  src=$(fetch zlib "$zlibVersion")
  echo "web/deps.sh: building zlib $zlibVersion for WebAssembly"
  b="$OUT/deps-build/zlib"
  rm -rf "$b"
  mkdir -p "$OUT/deps-build"
  cp -r "$src" "$b"
  (cd "$b" && CFLAGS=-O2 emconfigure ./configure --static --prefix="$SYSROOT" &&
    emmake make -j "$JOBS" libz.a && emmake make install) >"$b.log" 2>&1 ||
    { tail -n 40 "$b.log"; echo "web/deps.sh: building zlib failed (log: $b.log)"; exit 1; }
  stamp zlib "$zlibVersion"
fi

# SDL2: the browser's canvas, events, WebGL and Web Audio; no threads.
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
# FreeType for SDL2_ttf: compressed fonts through the zlib above (its own copy would clash with
# it), no PNG glyphs, no HarfBuzz.
build freetype -DFT_DISABLE_ZLIB=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# SDL2_image: PNG and JPEG through its own built-in decoder (stb_image), nothing else.
build libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
# SDL2_mixer: WAV and Ogg Vorbis through its built-in readers (stb_vorbis for Vorbis).
build libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
build box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build pugixml -DPUGIXML_BUILD_TESTS=OFF
# RapidJSON is headers only; its install also writes RapidJSONConfig.cmake.
build rapidjson -DRAPIDJSON_BUILD_DOC=OFF -DRAPIDJSON_BUILD_EXAMPLES=OFF -DRAPIDJSON_BUILD_TESTS=OFF \
  -DRAPIDJSON_BUILD_THIRDPARTY_GTEST=OFF
# SDL2_image, SDL2_ttf and SDL2_mixer leave out their pkg-config files on this platform; the
# game's build finds them through these (static libraries: each names what it needs).
pc() {
  cat > "$SYSROOT/lib/pkgconfig/$1.pc" <<PC
prefix=$SYSROOT
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 for WebAssembly (from Debian's $2 source package)
Version: $(versionOf "$2")
Requires: sdl2
Libs: -L\${libdir} $3
Cflags: -I\${includedir}/SDL2
PC
}
pc SDL2_image libsdl2-image "-lSDL2_image"
pc SDL2_ttf libsdl2-ttf "-lSDL2_ttf -lfreetype -lz"
pc SDL2_mixer libsdl2-mixer "-lSDL2_mixer"
echo "web/deps.sh: libraries ready in $SYSROOT"
