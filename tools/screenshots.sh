#!/usr/bin/env bash
# Takes the README's pictures: the game runs under Xvfb and is clicked through as a player would: the
# title, the options menu with the pointer on START, a game after six moves of each side, and the review of
# a finished game (HARD's black against MEDIUM's white, 33 to 31) at white's 50th move, H2, which gave 26
# discs away against A8.
# usage: tools/screenshots.sh GAME-BINARY OUTPUT-FOLDER
set -euo pipefail
[[ $# == 2 ]] || { echo "usage: $0 GAME-BINARY OUTPUT-FOLDER" >&2; exit 2; }
game=$(realpath "$1")
mkdir -p "$2"
out=$(realpath "$2")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tests/support/xsession.sh"
source "$root/tests/support/xboard.sh"

work=$(mktemp -d)
shot_quality=75 # ImageMagick's usual compression for the README's pictures
trap 'xsession_stop; rm -rf "$work"' EXIT
fail() { echo "screenshots.sh: $*" >&2; [[ -s $work/game.log ]] && cat "$work/game.log" >&2; exit 1; }
trap 'fail "failed at line $LINENO: $BASH_COMMAND"' ERR
xsession_start "$work"

cd "$work" # a fresh settings file: the default options
start_game
shot title
click 180 250 # the options menu
move_to 120 225
shot menu
click 100 225 # START: black against the computer at MEDIUM
click 180 180 # the first click takes the start message away
# Black's moves of a line in which the computer's replies are (5,5), (5,3), (3,5), (4,2), (6,5), (1,5).
for square in "5 4" "4 5" "5 2" "2 5" "5 6" "2 3"; do
    read -r x y <<<"$square"
    click $((40 + 40 * x)) $((40 + 40 * y))
done
shot game
keys Escape
printf "%s" "f5f6e6f4c3d6g5g4f7c4f3g3e3d3e2f8g6c6c5e7c2b5a6b4d7h6b6c1a3d2b3h5e1c8h3c7h4f1f2d1h7g1b2a5b1a1a4a2a7h2h1a8d8e8g7h8g8b8b7g2" |
    xclip -i -selection clipboard
keys ctrl+v # its result
keys Left   # the review's last move; the game is solved from its last 20 empty squares before it is idle
for _ in $(seq 10); do keys Left; done
shot review
cp "$work"/{title,menu,game,review}.png "$out"/
