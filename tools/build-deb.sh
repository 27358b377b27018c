#!/usr/bin/env bash
# Builds the Debian packages with debhelper (dpkg-buildpackage -us -uc -b) and checks them with
# lintian. Usage: build-deb.sh [OUT_DIR [JOBS]] (default build/deb). The packages, .changes and
# .buildinfo land in OUT_DIR; the build runs in a copy of the checkout's files in
# OUT_DIR/marbleton, whose build tree is kept (no clean), so a second run rebuilds only what
# changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/deb}")
jobs=${2:-$(nproc)}
src="$out/marbleton"
mkdir -p "$src"

# The checkout's tracked files (every file of a tree that is no checkout), with their times
# kept so that unchanged ones are not rebuilt; files an earlier copy had and the checkout no
# longer has are removed (the build globs). A tracked file deleted but not yet committed is left
# out.
cd "$root"
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  git ls-files -z --cached | sort -z > "$out/files.new"
else  # an unpacked source tree: everything but the build trees
  find . -path ./build -prune -o -type f -printf '%P\0' | sort -z > "$out/files.new"
fi
tar --null --ignore-failed-read -T "$out/files.new" -cf - 2> /dev/null | tar -C "$src" -xf -
(cd "$src" && find . -type f ! -path './obj-*' ! -path './debian/*' -printf '%P\0' | sort -z) > "$out/files.old"
comm -z -23 "$out/files.old" "$out/files.new" | (cd "$src" && xargs -0 -r rm -f --)
export MARBLETON_GIT_COMMIT
MARBLETON_GIT_COMMIT=$(GIT_OPTIONAL_LOCKS=0 git rev-parse --short=12 HEAD 2>/dev/null || true)

cd "$src"
rm -f "$out"/*.deb "$out"/*.changes "$out"/*.buildinfo
DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b -nc
changes=$(ls "$out"/marbleton_*.changes)
# Errors fail the build; the warnings that remain are explained in debian/*.lintian-overrides.
lintian --fail-on error --display-info "$changes"
echo "Packages in $out:"
ls "$out"/*.deb
