#!/usr/bin/env bash
# Fetches Debian's source packages of the libraries the browser build compiles itself (SDL2,
# SDL2_ttf, FreeType) into DIR/src, through a private apt configuration under DIR: its own
# deb-src entry (the same mirror the machine installs from) and its own list folder. The
# machine's apt sources are never changed. Already fetched packages are not fetched again.
set -euo pipefail
dir="${1:?usage: web-sources.sh DIR}"
mkdir -p "$dir/apt/sources.list.d" "$dir/apt/lists/partial" "$dir/src"
dir="$(cd "$dir" && pwd)"
packages=(libsdl2 libsdl2-ttf freetype)

missing=()
for p in "${packages[@]}"; do
  compgen -G "$dir/src/${p}_*.dsc" > /dev/null || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

mirror=""
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  mirror="$(awk '/^URIs:/ { print $2; exit }' "$f")"
  [ -n "$mirror" ] && break
done
if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
  mirror="$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) { print $i; exit } }' /etc/apt/sources.list)"
fi
if [ -z "$mirror" ]; then
  echo "web-sources.sh: found no Debian mirror in the machine's apt sources" >&2
  exit 1
fi
cat > "$dir/apt/sources.list.d/web.sources" <<SRC
Types: deb-src
URIs: $mirror
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
opts=(-o "Dir::Etc::SourceParts=$dir/apt/sources.list.d" -o Dir::Etc::SourceList=/dev/null
      -o "Dir::State::Lists=$dir/apt/lists" -o Debug::NoLocking=1)
apt-get "${opts[@]}" -qq update
cd "$dir/src"
apt-get "${opts[@]}" -qq source --download-only "${missing[@]}"
