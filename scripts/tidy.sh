#!/usr/bin/env bash
# Runs clang-tidy with the checks in .clang-tidy over the project's own sources, from a
# build folder of its own (${BUILD_DIR:-build-tidy}) that exports the compile commands.
# Generated code (protocol buffers, moc) is built first and not checked. Not part of CI.
# Extra arguments name files or a regular expression of paths to check (default: all).
#   JOBS sets the parallelism (default: the number of processors).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-tidy}
jobs=${JOBS:-$(nproc)}

"$top/scripts/install-deps.sh"
"$top/scripts/install-deps.sh" clang-tidy
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DCLIENT_UNITY=OFF >/dev/null
# The generated headers (protocol buffers, moc, resources) must exist before anything is read.
cmake --build "$build" --parallel "$jobs" --target proto_objects
mapfile -t autogen < <(ninja -C "$build" -t targets all | sed -n 's#^\(.*/\)\?\([^/:]*_autogen\): phony$#\2#p' | sort -u)
((${#autogen[@]})) && cmake --build "$build" --parallel "$jobs" --target "${autogen[@]}"

run-clang-tidy -quiet -p "$build" -j "$jobs" \
  "${@:-^$top/(application|bench|dialog|editor|library|manager|model|tests|view|wizard)/.*\.cpp$}"
