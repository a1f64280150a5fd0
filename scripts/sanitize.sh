#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (CLIENT_ASAN) into
# ${BUILD_DIR:-build-asan} and runs every test there. Any report fails the test that made it:
# a memory error or undefined behaviour stops the program, and leaks are checked at exit.
# Extra arguments go to ctest (e.g. -R tst_message).
# Leak stacks are unwound by the unwind tables (the toolkit's libraries have no frame pointers),
# 256 frames kept instead of the default 30, as a stack inside the web engine may run deeper
# before it reaches the program, and each frame names its module. The unwinder still stops
# where it cannot pass a library's frame (QWebEngineProfile::defaultProfile, some of the event
# dispatch, libudev): the frames from the allocation up to there are always all shown. LeakSanitizer is given no suppressions: it would hide the stacks it suppresses and
# whatever the suppressed objects hold, even objects of the program's own. Every leak is printed
# instead, and scripts/knownleaks.py applies the suppressions of what the toolkit and its
# libraries never free (scripts/lsan.supp) and the addresses of those a library makes under a
# function it gives no name (scripts/lsan-sites.txt) to each leak's own stack, counting a leak
# as the library's only when no frame of the program lies at or beneath the frame the entry
# matched. ctest counts every test that leaked as failed; the run fails when a test failed by
# anything else. It ends with what each entry and site matched.
#
# Not part of CI: the sanitized build and run take several times as long as the plain ones.
# JOBS sets the build's and the tests' parallelism (default: the number of processors).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-asan}
jobs=${JOBS:-$(nproc)}

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DCLIENT_ASAN=ON
cmake --build "$build" --parallel "$jobs"

# The frame format is the sanitizers' own with each frame's module and offset added, which
# scripts/knownleaks.py reads.
unwind="fast_unwind_on_malloc=0:malloc_context_size=256:stack_trace_format='    #%n %p %F %L {%m+%o}'"
export ASAN_OPTIONS="detect_leaks=1:$unwind${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="$unwind${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

cd "$build"
status=0
# The output of every test stays in Testing/Temporary/LastTest.log; scripts/knownleaks.py names
# the tests that failed by more than the libraries' own leaks, with what failed them.
ctest --parallel "$jobs" "$@" || status=$?
known=0
python3 "$top/scripts/knownleaks.py" Testing/Temporary/LastTest.log "$top/scripts/lsan.supp" \
  "$top/scripts/lsan-sites.txt" "$top" "$build" || known=$?
((known == 0)) && status=0
echo "sanitize: $( ((status == 0)) && echo clean || echo "reports found")"
exit $status
