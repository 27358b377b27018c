#!/usr/bin/env bash
# Starts the game from a build folder. Until the desktop client exists this shows the board
# core at work, headless.
set -euo pipefail
build=${1:-build/default}
if [[ -x "$build/apps/marbleton/marbleton" ]]; then
  exec "$build/apps/marbleton/marbleton"
fi
echo "The desktop window comes later; here is the board core running headless instead."
exec "$build/apps/marbleton-demo/marbleton-demo"
