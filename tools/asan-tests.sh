#!/usr/bin/env bash
# Runs the test suite of an asan-preset build and fails on any sanitizer report, also one from
# a program a test started (the server, the simulator) whose exit status the test did not see:
# every process writes its reports to files in one folder, which must stay empty. (The asan test
# preset names the suppressions for leaks inside system libraries.)
set -euo pipefail
build=${1:-build/asan}
jobs=${2:-$(nproc)}
reports=$(cd "$build" && pwd)/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
# Symbolized stacks in reports (llvm-14 installs its symbolizer under a versioned name).
if [[ -z "${ASAN_SYMBOLIZER_PATH:-}" && -x /usr/lib/llvm-14/bin/llvm-symbolizer ]]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
status=0
# The browser page's cases test the same wasm build whichever native build runs them; `make test`
# has run them, and the sanitized server's WebSocket side has suites of its own. The Debian
# packages are built with Debian's flags, not the sanitizers; `make test` has tested them.
ctest --preset asan -j "$jobs" --label-exclude 'web|package' || status=1
if compgen -G "$reports/*" >/dev/null; then
  echo "Sanitizer reports:" >&2
  for report in "$reports"/*; do
    echo "== $report" >&2
    cat "$report" >&2
  done
  status=1
fi
exit $status
