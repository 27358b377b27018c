#!/usr/bin/env bash
# Starts the game in a window from a build folder: tools/play.sh [BUILD_DIR] [marbleton options].
# With --headless first, plays one simulated match in the terminal instead (no display needed).
set -euo pipefail
if [[ "${1:-}" == "--headless" ]]; then
  build=${2:-build/default}
  echo "One match of Marbleton played headless: the autopilot (your side) against the computer."
  echo "Letters: D Diamant, C Coin, S Star, B Banana, K Kirsche (cherry), O Orange, T Traube (grape); . empty."
  exec "$build/apps/marbleton-sim/marbleton-sim" --format text --seed "$(date +%s)"
fi
build=${1:-build/default}
shift || true
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "make play needs a display (DISPLAY or WAYLAND_DISPLAY is unset); 'make play-headless' plays a match in the terminal." >&2
  exit 1
fi
exec "$build/apps/marbleton/marbleton" "$@"
