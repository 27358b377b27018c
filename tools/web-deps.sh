#!/usr/bin/env bash
# Builds the libraries of the browser build with emscripten from Debian's own source packages:
# SDL2 (video, events, timers; no threads), FreeType (no zlib, png, bzip2, brotli or harfbuzz)
# and SDL2_ttf, installed into DIR/prefix. A finished library leaves a stamp, so a rebuild only
# checks the stamps.
set -euo pipefail
dir="${1:?usage: web-deps.sh DIR [JOBS]}"
jobs="${2:-3}"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
prefix="$dir/prefix"
stamps="$dir/stamps"
mkdir -p "$prefix" "$stamps"
# Debian's emscripten runs its JavaScript tools with node and finds their modules where
# Debian's own nodejs looks; another node on the machine needs to be told.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

"$here/web-sources.sh" "$dir"

unpack() {  # unpack PACKAGE -> prints the source folder
  local dsc
  dsc="$(ls "$dir/src/$1"_*.dsc | head -n1)"
  local folder="$dir/unpacked/$1"
  if [ ! -d "$folder" ]; then
    mkdir -p "$dir/unpacked"
    (cd "$dir/unpacked" && dpkg-source --no-check -x "$dsc" "$1" > /dev/null)
  fi
  echo "$folder"
}

flags="-O2 -g0"
cmake_lib() {  # cmake_lib NAME SOURCE [cmake options...]
  local name="$1" source="$2"
  shift 2
  [ -f "$stamps/$name" ] && return 0
  echo "web-deps: building $name"
  rm -rf "$dir/build-$name"
  emcmake cmake -S "$source" -B "$dir/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" > "$dir/build-$name.log"
  cmake --build "$dir/build-$name" -j "$jobs" >> "$dir/build-$name.log"
  cmake --install "$dir/build-$name" >> "$dir/build-$name.log"
  touch "$stamps/$name"
}

# SDL2 is compiled file by file, as emscripten's own port of it is: SDL_config.h picks
# SDL_config_emscripten.h, and SDL's configure step, slow under emscripten, is not needed.
# Audio is left to OpenAL (only its WAV reader and converter are used); no threads.
sdl_sources() {
  local src="$1/src"
  ls "$src"/*.c "$src"/atomic/*.c "$src"/cpuinfo/*.c "$src"/dynapi/*.c "$src"/events/*.c "$src"/file/*.c \
     "$src"/render/*.c "$src"/render/opengles2/*.c "$src"/render/software/*.c "$src"/stdlib/*.c \
     "$src"/thread/*.c "$src"/thread/generic/*.c "$src"/timer/*.c "$src"/timer/unix/*.c "$src"/video/*.c \
     "$src"/video/emscripten/*.c "$src"/video/dummy/*.c "$src"/video/yuv2rgb/*.c "$src"/audio/*.c \
     "$src"/audio/dummy/*.c "$src"/audio/disk/*.c "$src"/audio/emscripten/*.c "$src"/joystick/*.c \
     "$src"/joystick/emscripten/*.c "$src"/joystick/virtual/*.c "$src"/haptic/*.c "$src"/haptic/dummy/*.c \
     "$src"/sensor/*.c "$src"/sensor/dummy/*.c "$src"/power/*.c "$src"/power/emscripten/*.c \
     "$src"/filesystem/emscripten/*.c "$src"/loadso/dlopen/*.c "$src"/locale/*.c \
     "$src"/locale/emscripten/*.c "$src"/misc/*.c "$src"/misc/emscripten/*.c "$src"/main/dummy/*.c \
     "$src"/hidapi/*.c 2> /dev/null
}
if [ ! -f "$stamps/sdl2" ]; then
  echo "web-deps: building sdl2"
  source="$(unpack libsdl2)"
  objects="$dir/build-sdl2"
  rm -rf "$objects" && mkdir -p "$objects" "$prefix/include/SDL2" "$prefix/lib"
  sdl_sources "$source" | sed "s|^$source/src/||" | xargs -P "$jobs" -I{} sh -c \
    'mkdir -p "$(dirname "$0/$1")" && emcc -O2 -g0 -w -I"$2/include" -c "$2/src/$1" -o "$0/$1.o"' "$objects" {} "$source"
  rm -f "$prefix/lib/libSDL2.a"
  find "$objects" -name '*.o' | sort | xargs emar rcs "$prefix/lib/libSDL2.a"
  cp "$source"/include/*.h "$prefix/include/SDL2/"
  touch "$stamps/sdl2"
fi

cmake_lib freetype "$(unpack freetype)" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# SDL2_ttf is one source file; its own build wants harfbuzz vendored or found, so compile it here.
if [ ! -f "$stamps/sdl2_ttf" ]; then
  echo "web-deps: building sdl2_ttf"
  source="$(unpack libsdl2-ttf)"
  mkdir -p "$dir/build-sdl2_ttf" "$prefix/include/SDL2"
  emcc $flags -c "$source/SDL_ttf.c" -o "$dir/build-sdl2_ttf/SDL_ttf.o" -I"$prefix/include/SDL2" \
    -I"$prefix/include/freetype2" -DTTF_USE_HARFBUZZ=0
  emar rcs "$prefix/lib/libSDL2_ttf.a" "$dir/build-sdl2_ttf/SDL_ttf.o"
  cp "$source/SDL_ttf.h" "$prefix/include/SDL2/"
  touch "$stamps/sdl2_ttf"
fi
