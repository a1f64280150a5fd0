#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt, or the packages named as
# arguments, that are not installed yet.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if (($#)); then
  wanted=("$@")
else
  mapfile -t wanted < <(grep -v '^\s*#' "$here/packages.txt" | sed '/^\s*$/d')
fi
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  # The downloaded archives are not needed once installed; the build needs the room.
  $sudo apt-get clean
fi
