#!/usr/bin/env bash
# Starts the game from a build folder. Until the desktop window exists this plays one
# simulated match headless, the computer against the autopilot, and prints it as it goes.
set -euo pipefail
build=${1:-build/default}
if [[ -x "$build/apps/marbleton/marbleton" ]]; then
  exec "$build/apps/marbleton/marbleton"
fi
echo "The desktop window comes later. Meanwhile, here is one match of Marbleton played headless:"
echo "the autopilot (your side) against the computer opponent. Letters: D Diamant, C Coin,"
echo "S Star, B Banana, K Kirsche (cherry), O Orange, T Traube (grape); . is an empty cell."
exec "$build/apps/marbleton-sim/marbleton-sim" --format text --seed "$(date +%s)"
