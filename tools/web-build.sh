#!/usr/bin/env bash
# Builds the browser version of the game into build/web: index.html, marbleton.js,
# marbleton.wasm and marbleton.data (the sounds, the pictures drawn by marbleton-art and the
# DejaVu Sans font). Usage: web-build.sh NATIVE_BUILD_DIR [JOBS]; the native build provides
# marbleton-art. The libraries are built once into build/web-deps (tools/web-deps.sh).
set -euo pipefail
native="${1:?usage: web-build.sh NATIVE_BUILD_DIR [JOBS]}"
jobs="${2:-3}"
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="$root/build/web-deps"
work="$root/build/web-build"
out="$root/build/web"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

for tool in emcc sox; do
  command -v "$tool" > /dev/null && continue
  echo "web-build.sh: $tool not found; install the emscripten and sox packages (tools/packages.txt lists them)" >&2
  exit 1
done
"$root/tools/web-deps.sh" "$deps" "$jobs"

# Header-only libraries, copied so that the browser build never sees the machine's own headers.
third="$deps/third-party"
if [ ! -f "$third/.stamp" ]; then
  mkdir -p "$third"
  cp -r /usr/include/nlohmann "$third/"
  mkdir -p "$third/stb"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_resize.h "$third/stb/"
  touch "$third/.stamp"
fi

# The data file's folder: the sounds, every picture at its on-screen size, the font.
data="$work/data"
cmake --build "$native" --target marbleton-art -j "$jobs" > /dev/null
mkdir -p "$data/fonts"
rm -rf "$data/assets" "$data/art.new"
cp -r "$root/assets" "$data/assets"
# A page is downloaded on every visit: the sounds travel as 4-bit IMA ADPCM, a quarter of their
# 16-bit size, which SDL_LoadWAV decodes as it loads them.
find "$data/assets" -name '*.wav' -print0 | while IFS= read -r -d '' wav; do
  sox "$wav" -e ima-adpcm "$wav.adpcm.wav" && mv "$wav.adpcm.wav" "$wav"
done
"$native/src/platform/sdl/art/marbleton-art" --pack "$data/art.new" > /dev/null
rm -rf "$data/art" && mv "$data/art.new" "$data/art"
for style in "DejaVu Sans:style=Book DejaVuSans.ttf" "DejaVu Sans:style=Bold DejaVuSans-Bold.ttf"; do
  font="$(fc-match -f '%{file}' "${style% *}")"
  cp "$font" "$data/fonts/${style##* }"
done

emcmake cmake -S "$root" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG -DMARBLETON_WEB_PREFIX="$deps/prefix" \
  -DMARBLETON_WEB_DATA="$data" -DMARBLETON_WEB_THIRD_PARTY="$third" -DMARBLETON_WERROR="${MARBLETON_WERROR:-OFF}" > /dev/null
# The data folder is not a dependency CMake knows of: the page is linked again every time.
rm -f "$work/marbleton.html"
cmake --build "$work" -j "$jobs"

mkdir -p "$out"
cp "$work/marbleton.html" "$out/index.html"
cp "$work/marbleton.js" "$work/marbleton.wasm" "$work/marbleton.data" "$out/"
# Copies the server sends to browsers that take gzip, a third less to download.
gzip -k -9 -f "$out/marbleton.js" "$out/marbleton.wasm" "$out/marbleton.data"
echo "web-build.sh: the page is in $out (serve it: marbleton-server --ws-port 8080 --web-root $out)"
