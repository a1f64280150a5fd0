#!/usr/bin/env bash
# Builds the project into ${BUILD_DIR:-build}, configuring the folder only when it needs it.
#
#   BUILD_DIR      the build folder (default: build/, or build-edit/ when CLIENT_UNITY is OFF)
#   BUILD_TYPE     its build type (default on first configure: Release)
#   CLIENT_WERROR  ON makes the project's own warnings errors (CI builds so; default on first
#                  configure: OFF)
#   CLIENT_UNITY   OFF compiles each file of the layers alone instead of in batches of eight:
#                  for the edit loop, where a one-line edit then rebuilds its file only. It
#                  builds into a folder of its own, build-edit/, beside the batched build/ (CI
#                  builds with the batches), so that neither reconfigures nor recompiles the
#                  other; default on first configure: ON
#   BUILD_JOBS     parallel compile jobs (default: all processors)
#   BUILD_TARGETS  the targets to build, separated by spaces (default: all of them;
#                  scripts/run.sh builds "client" only)
#
# A folder already configured keeps its build type, warning and batch settings unless one of the
# variables is given and differs: a run after CI's build (CLIENT_WERROR=ON) then builds
# nothing, and configuring again never throws away the objects. Ninja configures again by
# itself when a CMakeLists.txt changes. Further arguments go to the configure step and force it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
case ${CLIENT_UNITY:-ON} in
  OFF | off | Off | 0 | FALSE | false | NO | no) build=${BUILD_DIR:-$top/build-edit} ;;
  *) build=${BUILD_DIR:-$top/build} ;;
esac
jobs=${BUILD_JOBS:-$(nproc)}

# The value a configured folder holds for a cache variable, or nothing.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt" 2>/dev/null; }

options=()
configure=$(($# > 0))
if [[ ! -f $build/build.ninja ]]; then
  configure=1
  options+=(-DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DCLIENT_WERROR="${CLIENT_WERROR:-OFF}"
    -DCLIENT_UNITY="${CLIENT_UNITY:-ON}")
else
  if [[ -n ${BUILD_TYPE:-} && $BUILD_TYPE != "$(cached CMAKE_BUILD_TYPE)" ]]; then
    configure=1
    options+=(-DCMAKE_BUILD_TYPE="$BUILD_TYPE")
  fi
  if [[ -n ${CLIENT_WERROR:-} && $CLIENT_WERROR != "$(cached CLIENT_WERROR)" ]]; then
    configure=1
    options+=(-DCLIENT_WERROR="$CLIENT_WERROR")
  fi
  if [[ -n ${CLIENT_UNITY:-} && $CLIENT_UNITY != "$(cached CLIENT_UNITY)" ]]; then
    configure=1
    options+=(-DCLIENT_UNITY="$CLIENT_UNITY")
  fi
fi
if ((configure)); then
  cmake -S "$top" -B "$build" -G Ninja "${options[@]}" "$@"
fi
targets=()
for target in ${BUILD_TARGETS:-}; do
  targets+=(--target "$target")
done
cmake --build "$build" --parallel "$jobs" "${targets[@]}"
