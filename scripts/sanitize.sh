#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (CLIENT_ASAN) into
# ${BUILD_DIR:-build-asan} and runs every test there. Any report fails the test that made it:
# a memory error or undefined behaviour stops the program, and leaks are checked at exit
# against the suppressions of what the toolkit and its libraries never free
# (scripts/lsan.supp). Extra arguments go to ctest (e.g. -R tst_message).
#
# Not part of CI: the sanitized build and run take several times as long as the plain ones.
# JOBS sets the build's and the tests' parallelism (default: the number of processors).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-asan}
jobs=${JOBS:-$(nproc)}

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DCLIENT_ASAN=ON
cmake --build "$build" --parallel "$jobs"

export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

cd "$build"
ctest --output-on-failure --parallel "$jobs" "$@"
