#!/usr/bin/env bash
# Lays out the editor's icon library under resources/content/icons/default/ from the npm
# package material-design-icons (Apache-2.0): its SVG production icons, one folder per group
# and size ("action/svg/production/24px/ic_3d_rotation_24px.svg"). The files are committed;
# run this only to import the library anew.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
target="$here/../content/icons/default"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent material-design-icons@3.0.1 >/dev/null)
tar xzf "$work"/material-design-icons-3.0.1.tgz -C "$work" \
  --wildcards 'package/*/svg/production/*.svg' package/LICENSE

rm -rf "$target"
count=0
for source in "$work"/package/*/svg/production/*.svg; do
  group=$(basename "$(dirname "$(dirname "$(dirname "$source")")")")
  [[ $group == av ]] && group=audiovisual
  file=$(basename "$source")
  case $file in
    *_18px.svg) size=18px ;;
    *_24px.svg | *_26x24px.svg) size=24px ;;
    *_36px.svg) size=36px ;;
    *_48px.svg) size=48px ;;
    *) continue ;;            # no size of the library (ic_priority_high_12px.svg)
  esac
  mkdir -p "$target/$group/svg/production/$size"
  cp "$source" "$target/$group/svg/production/$size/$file"
  count=$((count + 1))
done
cp "$work"/package/LICENSE "$here/../content/LICENSE"
echo "$count icons"
