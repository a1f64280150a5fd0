#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into ${BUILD_DIR:-build-fuzz} and runs each for a given time or
# number of executions, starting from its committed corpus. Prints, per target, the
# executions, the seconds and the findings.
#
#   bash scripts/fuzz.sh [-t seconds | -r runs] [-w workers] [-j parallel] [target...]
#
#   -t  seconds per target (default 60)
#   -r  executions per target instead of a time, shared out among its workers
#   -w  fuzzing processes per target (default 1), sharing one working corpus
#   -j  targets run at once (default 1); the build uses JOBS (default: the processors)
#   targets: envelope servercomponent windowreplies keys htmlbody audit listing (default: all)
#
# A process stops at its first finding (a crash, a sanitizer report, a leak, an input that
# runs too long: 25 s, 1 s for htmlbody): the input is kept as
# <build>/findings/<target>/<kind>-<sha1> and the script fails. New inputs that reach new code
# gather in <build>/corpus/<target>; the committed corpora are only read. The logs of a
# target's processes are <build>/logs/<target>/*.log.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-fuzz}
jobs=${JOBS:-$(nproc)}
seconds=60
runs=
workers=1
parallel=1
while getopts "t:r:w:j:" option; do
  case $option in
    t) seconds=$OPTARG ;;
    r) runs=$OPTARG ;;
    w) workers=$OPTARG ;;
    j) parallel=$OPTARG ;;
    *) sed -n '2,19p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(envelope servercomponent windowreplies keys htmlbody audit listing)

corpus_of() {
  if [ "$1" = envelope ]; then echo "$top/tests/fuzz/corpus"; else echo "$top/tests/fuzz/corpora/$1"; fi
}

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCLIENT_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "$jobs" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The windows target keeps its windows for the whole run (building one costs far more than a
# reply), so memory grows between inputs by design: its leaks are looked for at exit only.
# A target with a dictionary (tests/fuzz/dictionaries/<target>.dict) gets its words spliced in.
options_of() {
  if [ "$1" = windowreplies ]; then echo -detect_leaks=0; fi
  if [ "$1" = htmlbody ]; then echo -timeout=1; else echo -timeout=25; fi
  if [ -f "$top/tests/fuzz/dictionaries/$1.dict" ]; then echo "-dict=$top/tests/fuzz/dictionaries/$1.dict"; fi
}

run_target() {
  local target=$1
  local work=$build/corpus/$target findings=$build/findings/$target logs=$build/logs/$target
  rm -rf "$logs"
  mkdir -p "$work" "$findings" "$logs"
  local limit=(-max_total_time="$seconds")
  [ -z "$runs" ] || limit=(-runs=$(((runs + workers - 1) / workers)))
  # The working corpus first: new inputs are written there, the committed one is only read.
  local worker
  for ((worker = 0; worker < workers; ++worker)); do
    # shellcheck disable=SC2046
    "$build/tests/fuzz/fuzz_$target" "${limit[@]}" $(options_of "$target") -print_final_stats=1 \
      -rss_limit_mb=4096 -artifact_prefix="$findings/" "$work" "$(corpus_of "$target")" \
      >"$logs/$worker.log" 2>&1 &
  done
  wait
}

start=$(date +%s)
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_target "$target" &
done
wait

status=0
printf '%-16s %12s %9s %9s\n' target executions seconds findings
for target in "${targets[@]}"; do
  logs=$build/logs/$target
  executions=0 time=0 found=0
  for log in "$logs"/*.log; do
    run=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    if [ -z "$took" ]; then
      found="?"  # a process ended without its summary: see its log
    fi
    executions=$((executions + ${run:-0}))
    [ "${took:-0}" -le "$time" ] || time=$took
  done
  new=$(find "$build/findings/$target" -type f -newermt "@$start" | wc -l)
  [ "$found" = "?" ] && [ "$new" -eq 0 ] || found=$new
  printf '%-16s %12s %9s %9s\n' "$target" "$executions" "$time" "$found"
  [ "$found" = 0 ] || status=1
done
exit $status
