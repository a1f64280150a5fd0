#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (CLIENT_ASAN) into
# ${BUILD_DIR:-build-asan} and runs every test there. A memory error or undefined behaviour
# stops the program that made it (AddressSanitizer aborts it), which fails its test. Leaks are
# reported at exit and leave the program's exit status as it was, so that ctest's result stays
# the program's own verdict for every kind of test (a QtTest program, a program that prints its
# own checks, a script that starts the built program). Extra arguments go to ctest
# (e.g. -R tst_message).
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
# matched. The run is clean when ctest passed every test and every report in their output is
# a known leak of a library's. It ends with what each entry and site matched.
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
# exitcode=0 keeps the leak check at exit from changing the exit status; abort_on_error=1 still
# ends the program at any other report of AddressSanitizer's.
# intercept_tls_get_addr=0: the runtime's own record of each thread's dynamic TLS blocks takes a
# block that lands 16 bytes into a page for the header an old C library put before it, and reads
# a length from the two words in front of it; the leak check at exit then scans that made-up
# range and dies ("Tracer caught signal 11"), as it did with a web browser window open. The C
# library here allocates those blocks on the heap and points to them from each thread's own
# TLS, which the check scans anyway, so nothing they hold reads as leaked without the record.
export ASAN_OPTIONS="detect_leaks=1:exitcode=0:abort_on_error=1:intercept_tls_get_addr=0:$unwind${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="$unwind${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

cd "$build"
status=0
# The output of every test stays in Testing/Temporary/LastTest.log; scripts/knownleaks.py names
# the tests that failed or printed a report that is not one of the libraries' known leaks, with
# what is in it.
ctest --parallel "$jobs" "$@" || status=$?
python3 "$top/scripts/knownleaks.py" Testing/Temporary/LastTest.log "$top/scripts/lsan.supp" \
  "$top/scripts/lsan-sites.txt" "$top" "$build" || status=1
echo "sanitize: $( ((status == 0)) && echo clean || echo "reports found")"
exit $status
