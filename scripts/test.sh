#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#
#   BUILD_DIR   the build folder (default: build/)
#   BUILD_JOBS  parallel compile jobs and tests run at once (default: all processors)
# and the variables of scripts/build.sh (BUILD_TYPE, CLIENT_WERROR, CLIENT_UNITY).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
jobs=${BUILD_JOBS:-$(nproc)}

echo "== packages (scripts/install-deps.sh)"
"$top/scripts/install-deps.sh"
echo "== build (scripts/build.sh into $build)"
BUILD_DIR=$build BUILD_JOBS=$jobs "$top/scripts/build.sh"
echo "== tests (ctest, $jobs at once)"
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 300
