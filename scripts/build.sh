#!/usr/bin/env bash
# Configures and builds the project into ${BUILD_DIR:-build}. CLIENT_WERROR=ON makes the
# project's own warnings errors (CI builds so).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} \
  -DCLIENT_WERROR=${CLIENT_WERROR:-OFF} "$@"
cmake --build "$build" --parallel "$(nproc)"
