#!/usr/bin/env bash
# Builds the benchmarks and runs them against one stand-in server with generated data.
#
# Configures the build folder when it has no build yet (installing what is missing), builds
# every benchmark (the build/bench/*_bench programs and what they need), makes a fresh server
# state under build/bench-state with the demo database, starts the server, runs each benchmark
# in turn with the state folder as its argument (and DEVSERVER_STATE and CLIENT_SETTINGS set)
# and stops the server at the end, also on failure.
# Each benchmark prints its table; the figures depend on the machine, so this is no test.
#
#   BUILD_DIR   the build folder (default: build/); a build already there is reused as it is
#               configured, without configuring it again
#   BUILD_JOBS  parallel build jobs (default: all processors)
#   BUILD_TYPE  its build type when it is configured here (default: Release)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
state=$build/bench-state
source "$top/scripts/standin.sh"

# An existing build is used as it is configured; only a missing one is configured here.
if [[ ! -f $build/build.ninja ]]; then
  "$top/scripts/install-deps.sh"
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" >/dev/null
fi
mapfile -t benches < <(ninja -C "$build" -t targets all | sed -n 's/^\([A-Za-z0-9_]*_bench\): phony$/\1/p' | sort -u)
((${#benches[@]})) || { echo "bench.sh: no benchmark is configured" >&2; exit 1; }
cmake --build "$build" --parallel "${BUILD_JOBS:-$(nproc)}" --target "${benches[@]}"

# A fresh server for every run; its demo users' passwords are not needed and not shown.
standin_stop "$state"
rm -rf "$state"
standin_prepare "$state"
standin_demo "$state" alice bob carol >/dev/null
trap 'standin_stop "$state"' EXIT
standin_start "$state"
export DEVSERVER_STATE=$state
export CLIENT_SETTINGS=$state/client-settings.ini

status=0
for bench in "$build"/bench/*_bench; do
  [[ -x $bench ]] || continue
  echo "== ${bench##*/}"
  "$bench" "$state" || { echo "bench.sh: ${bench##*/} failed (exit status $?)"; status=1; }
  echo
done
exit "$status"
