#!/usr/bin/env bash
# Runs every fuzz target of a fuzz-preset build for SECONDS seconds, all at once (or PARALLEL at
# a time), each on its generated seeds, its regression folder and its growing corpus. Prints
# each target's executions per second and coverage; fails if any target found a crash, whose
# input is then in build/fuzz/artifacts/<target>/ (add it to fuzz/regression/<target>/).
set -euo pipefail
build=${1:-build/fuzz}
seconds=${2:-60}
here=$(cd "$(dirname "$0")/.." && pwd)
targets=(wire_codec server_message room_client settings_file scenario_parse scenario_play match_calls
         console_text web_target directory_record chat_test_call)
parallel=${PARALLEL:-${#targets[@]}}
# Symbolized stacks in reports (llvm-14 installs its symbolizer under a versioned name).
if [[ -z "${ASAN_SYMBOLIZER_PATH:-}" && -x /usr/lib/llvm-14/bin/llvm-symbolizer ]]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi

"$build/fuzz/marbleton-fuzz-seeds" "$build/fuzz/seeds"
mkdir -p "$build/fuzz/logs"

run_one() {
  local t=$1
  mkdir -p "$build/fuzz/corpus/$t" "$build/fuzz/artifacts/$t"
  # New inputs go to the first folder only; seeds and regression inputs are read, not changed.
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=262144 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz/artifacts/$t/" \
    "$build/fuzz/corpus/$t" "$build/fuzz/seeds/$t" "$here/fuzz/regression/$t" \
    >"$build/fuzz/logs/$t.log" 2>&1
}
export -f run_one
export build seconds here

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one {}' || status=1

printf '%-16s %10s %8s %8s  %s\n' target exec/s cov ft result
for t in "${targets[@]}"; do
  log="$build/fuzz/logs/$t.log"
  execs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  result=ok
  if ls "$build/fuzz/artifacts/$t"/* >/dev/null 2>&1; then
    result="FOUND: $(ls "$build/fuzz/artifacts/$t" | tr '\n' ' ')"
    status=1
  elif ! grep -q '^stat::average_exec_per_sec' "$log"; then
    result="did not finish (see $log)"
    status=1
  fi
  printf '%-16s %10s %8s %8s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $status
