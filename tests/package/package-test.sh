#!/usr/bin/env bash
# The Debian packages as a user gets them: built with debhelper and checked by lintian
# (tools/build-deb.sh), installed with apt-get, the installed game started under Xvfb for a
# screenshot (its window's class and icon read back), the installed server run from its
# installed settings for a bot match, and all of it removed again.
# Usage: package-test.sh SOURCE_DIR OUT_DIR VERSION JOBS. Needs root or password-less sudo
# (exit 77, skipped, otherwise).
set -euo pipefail
source_dir=$1 out=$2 version=$3 jobs=$4
packages=(marbleton marbleton-data marbleton-server marbleton-tools)

sudo=()
if ((EUID != 0)); then
  if ! sudo -n true 2>/dev/null; then
    echo "skipped: installing packages needs root or password-less sudo"
    exit 77
  fi
  sudo=(sudo -n)
fi
fail() { echo "FAIL: $*" >&2; exit 1; }

"$source_dir/tools/build-deb.sh" "$out" "$jobs"

work=$(mktemp -d)
server=
installed=
cleanup() {
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  if [[ -n "$installed" ]]; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${packages[@]}" > "$work/purge.log" 2>&1 ||
      cat "$work/purge.log" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

debs=()
for p in "${packages[@]}"; do debs+=("$(ls "$out/${p}_${version}"_*.deb)"); done
installed=yes
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${debs[@]}"

# Where Debian puts each part.
for path in /usr/games/marbleton /usr/share/man/man6/marbleton.6.gz /usr/share/marbleton/assets/SFX \
            /usr/share/icons/hicolor/64x64/apps/org.marbleton.Marbleton.png \
            /usr/share/applications/org.marbleton.Marbleton.desktop \
            /usr/share/metainfo/org.marbleton.Marbleton.metainfo.xml /usr/bin/marbleton-server \
            /etc/marbleton/marbleton-server.conf /lib/systemd/system/marbleton-server.service \
            /usr/bin/marbleton-bot /usr/bin/marbleton-sim /usr/bin/marbleton-loadgen; do
  [[ -e "$path" ]] || fail "$path is not installed"
done
dpkg-query -W -f='${Conffiles}\n' marbleton-server | grep -q ' /etc/marbleton/marbleton-server.conf ' ||
  fail "the server's settings file is not a conffile"
for program in /usr/games/marbleton /usr/bin/marbleton-server /usr/bin/marbleton-bot /usr/bin/marbleton-sim \
               /usr/bin/marbleton-loadgen; do
  first=$("$program" --version | head -1)
  [[ "$first" == "$(basename "$program") $version"* ]] || fail "$program --version says: $first"
done

# The installed game in a window: a scripted match to its screenshot, the window's class and icon
# read from the X server while it plays.
cat > "$work/play.sh" <<'PLAY'
#!/bin/sh
/usr/games/marbleton --windowed 450x800 --software --mute --fixed-step --frames 900 --scene 4 \
    --autopilot 0.6 --config-dir "$1/config" --screenshot "$1/shot.png" 2> "$1/game.err" &
game=$!
for _ in $(seq 100); do
  if xprop -name Marbleton WM_CLASS > "$1/class" 2>/dev/null; then break; fi
  sleep 0.1
done
xprop -name Marbleton _NET_WM_ICON > "$1/icon" 2>/dev/null
wait $game
PLAY
xvfb-run -a -s "-screen 0 1080x1920x24" sh "$work/play.sh" "$work" || fail "the game failed: $(cat "$work/game.err")"
[[ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] || fail "no PNG screenshot"
(($(stat -c %s "$work/shot.png") > 20000)) || fail "the screenshot is nearly empty"
grep -q '"org.marbleton.Marbleton", "org.marbleton.Marbleton"' "$work/class" ||
  fail "the window's class: $(cat "$work/class")"
grep -q '^_NET_WM_ICON(CARDINAL) = .*Icon (64 x 64)' "$work/icon" || fail "the window's icon: $(head -3 "$work/icon")"

# The installed server from its installed settings, and a bot match (one host/join pair) on it.
/usr/bin/marbleton-server --config /etc/marbleton/marbleton-server.conf --port 0 --threads 1 \
    --port-file "$work/port" 2> "$work/server.log" &
server=$!
for _ in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.1; done
port=$(head -1 "$work/port" 2>/dev/null) || fail "the server did not start: $(cat "$work/server.log")"
timeout 180 /usr/bin/marbleton-bot --server "127.0.0.1:$port" --pairs 1 --matches 1 > "$work/bot.jsonl" ||
  fail "the bot match failed: $(tail -3 "$work/bot.jsonl")"
grep -q '"completed":2' "$work/bot.jsonl" || fail "the bot match did not complete: $(tail -1 "$work/bot.jsonl")"
kill -TERM "$server"
wait "$server" || fail "the server did not stop cleanly: $(tail -3 "$work/server.log")"
server=

# Removed (purged) as installed: nothing left behind.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${packages[@]}"
installed=
for path in /usr/games/marbleton /usr/share/marbleton /etc/marbleton /usr/bin/marbleton-server \
            /lib/systemd/system/marbleton-server.service; do
  [[ ! -e "$path" ]] || fail "$path is left after removal"
done
echo "packages built, installed, run and removed"
