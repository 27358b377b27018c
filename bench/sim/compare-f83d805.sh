#!/bin/sh
# Simulator speed against the commit before the client landed (f83d805): builds marbleton-sim
# from that commit in a worktree of its own and from this checkout, then times both side by
# side, alternating, on one pinned core. Prints each run and the median (min-max) of the
# game-time-to-wall-time ratio for both and for their quotient, with each one's peak resident
# memory.
#
#   bench/sim/compare-f83d805.sh [BUILD_FOLDER]     (default: build/sim-compare)
#   RUNS=5 MATCHES=100 SEED=7 CORE=3 bench/sim/compare-f83d805.sh
set -eu

BASE=f83d805
RUNS=${RUNS:-5}
MATCHES=${MATCHES:-100}
SEED=${SEED:-7}
CORE=${CORE:-$(($(nproc) - 1))}
ROOT=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
OUT=$(realpath -m "${1:-$ROOT/build/sim-compare}")
mkdir -p "$OUT"

if [ ! -e "$OUT/$BASE-src/.git" ]; then
  rm -rf "$OUT/$BASE-src"
  git -C "$ROOT" worktree prune
  git -C "$ROOT" worktree add --detach "$OUT/$BASE-src" "$BASE" >/dev/null
fi
build() {  # source folder, build folder
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$2" --target marbleton-sim >/dev/null
}
build "$OUT/$BASE-src" "$OUT/$BASE-build"
build "$ROOT" "$OUT/current"

# One run: "<game seconds per wall second> <peak resident KiB>".
run() {
  /usr/bin/time -f '%M' -o "$OUT/rss" taskset -c "$CORE" "$1" --matches "$MATCHES" --seed "$SEED" |
    tail -n 1 >"$OUT/summary"
  python3 -c 'import json, sys
s = json.load(open(sys.argv[1]))
print(s["game_time"] / s["wall_time"], open(sys.argv[2]).read().split()[-1])' "$OUT/summary" "$OUT/rss"
}

: >"$OUT/runs"
i=0
while [ "$i" -lt "$RUNS" ]; do
  old=$(run "$OUT/$BASE-build/apps/marbleton-sim/marbleton-sim")
  new=$(run "$OUT/current/apps/marbleton-sim/marbleton-sim")
  echo "$old $new" >>"$OUT/runs"
  echo "run $((i + 1)): $BASE $old, now $new (x real time, peak KiB)"
  i=$((i + 1))
done

python3 - "$OUT/runs" "$MATCHES" "$SEED" "$CORE" <<'EOF'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1])]
def figure(values, digits=0):
    return f"{statistics.median(values):,.{digits}f} ({min(values):,.{digits}f}-{max(values):,.{digits}f})"
print(f"marbleton-sim --matches {sys.argv[2]} --seed {sys.argv[3]} on core {sys.argv[4]}, {len(rows)} runs, "
      "median (min-max):")
print(f"  f83d805: {figure([r[0] for r in rows])}x real time, peak {figure([r[1] / 1024 for r in rows], 1)} MiB")
print(f"  now:     {figure([r[2] for r in rows])}x real time, peak {figure([r[3] / 1024 for r in rows], 1)} MiB")
print(f"  now / f83d805: {figure([r[2] / r[0] for r in rows], 2)}")
EOF
