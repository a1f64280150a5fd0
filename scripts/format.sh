#!/usr/bin/env bash
# Formats the project's C++ sources with clang-format and the house style in .clang-format.
#   scripts/format.sh          rewrites every tracked .cpp and .h file in place
#   scripts/format.sh --check  changes nothing; lists the files that differ from the style
#                              and fails when there is one (CI runs this)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-deps.sh" clang-format

mapfile -t files < <(git ls-files '*.cpp' '*.h')
each() { printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc)" clang-format --style=file "$@"; }
if [[ ${1:-} == --check ]]; then
  # --dry-run -Werror reports every line that the style would change as an error.
  if ! report=$(each --dry-run -Werror 2>&1); then
    printf 'Not in the house style (run scripts/format.sh):\n' >&2
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
    exit 1
  fi
  echo "format: ${#files[@]} files in the house style"
else
  each -i
fi
