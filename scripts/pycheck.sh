#!/usr/bin/env bash
# Checks the stand-in server's Python (devserver/) with flake8 and mypy; their settings are
# in devserver/.flake8 and devserver/pyproject.toml. Fails on any finding (CI runs this).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" flake8 mypy
cd "$top/devserver"
# The distribution's interpreter, whose protobuf and cryptography the server runs with.
python=/usr/bin/python3
status=0
"$python" -m flake8 || status=1
"$python" -m mypy || status=1
if ((status)); then
  echo "pycheck: the stand-in's Python has findings (above)" >&2
  exit 1
fi
echo "pycheck: flake8 and mypy find nothing in devserver/"
