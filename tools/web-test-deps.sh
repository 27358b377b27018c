#!/usr/bin/env bash
# Installs the browser tests' one npm package, puppeteer-core (it drives the machine's own
# Chromium; no browser is downloaded), into tests/web from its lock file. Installs Debian's npm
# first when there is no npm at all.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
web="$root/tests/web"
if [ -f "$web/node_modules/puppeteer-core/package.json" ] &&
   [ "$web/node_modules/.package-lock.json" -nt "$web/package-lock.json" ]; then
  exit 0
fi
if ! command -v npm > /dev/null; then
  sudo=()
  ((EUID != 0)) && sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends npm
fi
cd "$web"
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
