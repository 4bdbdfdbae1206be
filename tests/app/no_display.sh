#!/usr/bin/env bash
# Without any display the game must say so and end with status 1, not run invisibly.
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work" LANGUAGE=en \
         timeout 20 "$game" 2>&1)
status=$?
echo "$output"
[[ $status -eq 1 ]] || { echo "expected exit status 1, got $status"; exit 1; }
[[ $output == *"Olvendra needs a graphical display (X11 or Wayland): "* ]] || { echo "no clear message"; exit 1; }
[[ ! -e olvend.dat ]] || { echo "a settings file was written"; exit 1; }
