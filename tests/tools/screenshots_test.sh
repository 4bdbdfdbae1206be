#!/usr/bin/env bash
# The screenshot script runs and gives three 360 x 360 pictures of the window.
set -u
script=$1
game=$2
source "$(dirname "${BASH_SOURCE[0]}")/../support/xsession.sh"
command -v Xvfb >/dev/null || missing "Xvfb is not installed (bash scripts/deps.sh test)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$script" "$game" "$out" || { echo "FAIL: the screenshot script failed"; exit 1; }
for name in title menu game; do
    size=$(identify -format '%wx%h' "$out/$name.png" 2>/dev/null)
    [[ $size == 360x360 ]] || { echo "FAIL: $name.png is '$size', not 360x360"; exit 1; }
    # A picture of the window, not of an empty screen: many colours.
    colours=$(identify -format '%k' "$out/$name.png")
    ((colours > 100)) || { echo "FAIL: $name.png has only $colours colours"; exit 1; }
done
