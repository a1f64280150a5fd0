#!/usr/bin/env bash
# Installs what is missing, builds, and starts the stand-in server on loopback.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
echo "The client's windows are not built yet; the build and its tests are in ${BUILD_DIR:-$top/build}."
