# A private X server with a window manager, for the tests and tools that drive the real window; sourced.
# xsession_start WORK: Xvfb on the first free display and openbox on it; exports DISPLAY. Exits the
#   script with 77 (a skip) when there is no Xvfb or it cannot start, and with 1 when no server with
#   openbox answers after three attempts.
# xsession_stop: ends the game and both.  game_window PID: prints the game's window id once it is visible.
# start_game: the program $game in the current folder (where it keeps its settings), its output in
#   $work/game.log; sets game_pid and window; calls the script's `fail` when no window appears.

xsession_pids=()

xsession_start() {
    local work=$1 tool attempt
    command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
    for tool in openbox xdotool xprop xdpyinfo import; do
        command -v $tool >/dev/null || { echo "FAIL: $tool is missing (bash scripts/deps.sh test)"; exit 1; }
    done
    # Several tests start servers at once on a busy machine; a server that does not answer is replaced.
    for attempt in 1 2 3; do
        xsession_try "$work" && return 0
        xsession_stop
    done
    echo "--- Xvfb:"; cat "$work/xvfb.log"
    echo "--- openbox:"; cat "$work/openbox.log"
    echo "FAIL: no X server with a window manager after three attempts"
    exit 1
}

# One attempt: Xvfb on the first free display, answering; then openbox, managing it.
xsession_try() {
    local work=$1
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xsession_pids+=($!)
    for _ in $(seq 300); do [[ -s $work/display ]] && break; sleep 0.1; done
    [[ -s $work/display ]] || { cat "$work/xvfb.log"; echo "SKIP: Xvfb cannot start"; exit 77; }
    export DISPLAY=":$(head -1 "$work/display")"
    # The game on this server is an X11 session at scale 1 unless a test asks otherwise.
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY XDG_SESSION_TYPE OLVENDRA_SCALE GDK_SCALE
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || return 1
    # Borderless reaches the window manager only if it runs before the window is created.
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    xsession_pids+=($!)
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    return 1
}

# The game first, then the window manager and the server. A process may already have ended, and a caller
# may run under `set -e`, so nothing here may fail.
xsession_stop() {
    local i
    for ((i = ${#xsession_pids[@]} - 1; i >= 0; i--)); do kill "${xsession_pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    xsession_pids=()
}

game_window() {
    timeout 30 xdotool search --sync --onlyvisible --pid "$1" --name '^Olvendra$' | head -1
}

start_game() {
    SDL_AUDIODRIVER=dummy "$game" >"$work/game.log" 2>&1 &
    game_pid=$!
    xsession_pids+=($game_pid)
    window=$(game_window "$game_pid")
    [[ -n $window ]] || fail "no window named Olvendra appeared"
    sleep 0.5
}
