# A private X server with a window manager for tests and tools that drive the real window; sourced.
# Defines: xsession_start WORKDIR (exports DISPLAY; returns 77 when Xvfb cannot start), xsession_stop,
# and game_window PID (prints the game's window id once it is visible).

xsession_pids=()

xsession_start() {
    local work=$1
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; return 77; }
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xsession_pids+=($!)
    for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
    [[ -s $work/display ]] || { cat "$work/xvfb.log" >&2; return 77; }
    export DISPLAY=":$(head -1 "$work/display")"
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    xsession_pids+=($!)
    # Borderless reaches the window manager only if it runs before the window is created.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "openbox did not start" >&2
    return 1
}

xsession_stop() {
    for pid in "${xsession_pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    xsession_pids=()
}

game_window() {
    timeout 15 xdotool search --sync --onlyvisible --pid "$1" --name '^Olvendra$' | head -1
}
