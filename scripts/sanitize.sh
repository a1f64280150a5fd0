#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (CLIENT_ASAN) into
# ${BUILD_DIR:-build-asan} and runs every test there. Any report fails the test that made it:
# a memory error or undefined behaviour stops the program, and leaks are checked at exit
# against the suppressions of what the toolkit and its libraries never free
# (scripts/lsan.supp). Extra arguments go to ctest (e.g. -R tst_message).
# Leak stacks are unwound in full, by the unwind tables (the toolkit's libraries have no frame
# pointers) and to their first frame (256 frames kept instead of the default 30, as a stack
# inside the web engine may run deeper before it reaches the program), so that the suppressions
# can name the library functions that hold the memory and a leak of the program's own code,
# called from inside a library, still shows. Each test's output ends with the
# suppressions it used and how much memory each of them matched. A leak that a library makes
# under a function it gives no name is held to its address instead (scripts/knownleaks.py).
#
# Not part of CI: the sanitized build and run take several times as long as the plain ones.
# JOBS sets the build's and the tests' parallelism (default: the number of processors).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-asan}
jobs=${JOBS:-$(nproc)}

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DCLIENT_ASAN=ON
cmake --build "$build" --parallel "$jobs"

unwind=fast_unwind_on_malloc=0:malloc_context_size=256
export ASAN_OPTIONS="detect_leaks=1:$unwind${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=1:$unwind${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

cd "$build"
status=0
ctest --output-on-failure --parallel "$jobs" "$@" || status=$?

# The suppressions the run used, summed over its tests (from the full log of the run).
echo "Leak suppressions used (allocations, bytes, entry):"
awk '/^Suppressions used:/ { inside = 1; next }
     inside && /^-+$/ { inside = 0; next }
     inside && $1 ~ /^[0-9]+$/ { count[$3] += $1; bytes[$3] += $2 }
     END { for (entry in count) printf "  %10d %12d %s\n", count[entry], bytes[entry], entry }' \
  Testing/Temporary/LastTest.log | sort -k3

# A leak that the library making it gives no function name cannot be suppressed without naming
# the whole library; such leaks are listed by address in scripts/lsan-sites.txt, for one build
# of the library each, and a test that failed by nothing else does not fail the run.
if ((status != 0)); then
  echo "Failed tests, and whether only known leaks of a library failed them (scripts/lsan-sites.txt):"
  if python3 "$top/scripts/knownleaks.py" Testing/Temporary/LastTest.log "$top/scripts/lsan-sites.txt"; then
    status=0
  fi
fi
echo "sanitize: $( ((status == 0)) && echo clean || echo "reports found")"
exit $status
