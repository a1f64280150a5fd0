#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#
#   BUILD_DIR   the build folder (default: build/, or build-edit/ when CLIENT_UNITY is OFF)
#   BUILD_JOBS  parallel compile jobs and tests run at once (default: all processors)
# and the variables of scripts/build.sh (BUILD_TYPE, CLIENT_WERROR, CLIENT_UNITY).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# CLIENT_UNITY=OFF builds into a folder of its own, as scripts/build.sh does.
case ${CLIENT_UNITY:-ON} in
  OFF | off | Off | 0 | FALSE | false | NO | no) build=${BUILD_DIR:-$top/build-edit} ;;
  *) build=${BUILD_DIR:-$top/build} ;;
esac
jobs=${BUILD_JOBS:-$(nproc)}

echo "== packages (scripts/install-deps.sh)"
"$top/scripts/install-deps.sh"
echo "== build (scripts/build.sh into $build)"
BUILD_DIR=$build BUILD_JOBS=$jobs "$top/scripts/build.sh"
echo "== tests (ctest, $jobs at once)"
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 300
