#!/usr/bin/env bash
# Installs whatever Debian packages of the given purposes (sections of tools/packages.txt:
# build, run, test, web; all of them when none is given) are missing. Runs apt-get directly as
# root, through sudo otherwise; does nothing when everything is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list="$here/packages.txt"
purposes=("$@")
if ((${#purposes[@]} == 0)); then
  mapfile -t purposes < <(sed -n 's/^\[\([a-z]*\)\]$/\1/p' "$list")
fi
wanted=()
for purpose in "${purposes[@]}"; do
  grep -qx "\[$purpose\]" "$list" || { echo "error: tools/packages.txt has no section [$purpose]" >&2; exit 2; }
  mapfile -t -O "${#wanted[@]}" wanted < <(
    awk -v want="[$purpose]" '/^\[/ { on = ($0 == want); next } on && !/^#/ && NF { print $1 }' "$list")
done
missing=()
for pkg in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi
echo "Installing missing packages: ${missing[*]}"
sudo=()
if ((EUID != 0)); then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
