#!/usr/bin/env bash
# Records the golden matches: each case is one simulator match from a seed, kept as its replay
# file (<name>.json) and its JSON Lines report without the run summary (<name>.jsonl). A rules
# change must leave every one of them replaying, and replaying from its seed, byte for byte, so
# run this only to add cases, never to make a changed rule pass.
#   usage: tests/sim/golden/record.sh path/to/marbleton-sim
set -euo pipefail
sim=${1:?usage: record.sh path/to/marbleton-sim}
here=$(cd "$(dirname "$0")" && pwd)
manifest="$here/cases.jsonl"
: >"$manifest"

record() {  # name seed dummy difficulty autopilot
  local name=$1 seed=$2 dummy=$3 difficulty=$4 autopilot=$5
  local flags=(--seed "$seed" --difficulty "$difficulty" --autopilot "$autopilot")
  [[ $dummy == true ]] && flags+=(--dummy)
  "$sim" "${flags[@]}" --replay-out "$here/$name.json" | grep -v '^{"event":"summary"' >"$here/$name.jsonl"
  printf '{"name":"%s","seed":%s,"dummy":%s,"difficulty":%s,"autopilot":%s}\n' \
    "$name" "$seed" "$dummy" "$difficulty" "$autopilot" >>"$manifest"
}

for seed in $(seq 1 52); do record "Plain_Even_Seed$seed" "$seed" false 0.5 0.5; done
for seed in $(seq 53 78); do record "Plain_Strong_Seed$seed" "$seed" false 1 1; done
for seed in $(seq 79 104); do record "Plain_Weak_Seed$seed" "$seed" false 0.17 0.25; done
for seed in $(seq 1 104); do record "Dummy_Seed$seed" "$seed" true 0.5 0.5; done

# The run the team compares by hand, kept whole: fifty matches of seed 7.
"$sim" --matches 50 --seed 7 | grep -v '^{"event":"summary"' >"$here/Run_Seed7_50Matches.jsonl"
