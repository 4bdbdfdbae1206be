# The opening of every real-window test script; sourced first, with the game program as $1. Sets game
# and work (a scratch folder, removed at the end, and the current folder, where the game keeps its
# settings), brings in xsession.sh and xboard.sh, defines fail, and starts a private X server with
# openbox that the script's end stops.
game=$(realpath "$1")
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
source "$(dirname "${BASH_SOURCE[0]}")/xboard.sh"
trap 'xsession_stop; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [[ -s $work/game.log ]] && { echo "--- the game's output:"; cat "$work/game.log"; }
    exit 1
}
xsession_start "$work"
cd "$work"
