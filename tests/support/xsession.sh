# A private X server with a window manager, for the tests and tools that drive the real window; sourced.
# xsession_start WORK: Xvfb on the first free display and openbox on it; exports DISPLAY. Exits the
#   script through `missing` when there is no Xvfb or it cannot start, and with 1 when no server with
#   openbox managing a window answers after three attempts.
# missing WHAT: a test that cannot run here. Under CI=true or OLVENDRA_REQUIRE_ALL=1 that is a failure
#   (exit 1), so a suite never passes without testing; elsewhere a skip (exit 77) naming WHAT.
# xsession_stop: ends the game and both.  game_window PID: prints the game's window id once it is visible.
# start_game [PREFIX...]: the program $game in the current folder (where it keeps its settings), started
#   through the PREFIX command when one is given (e.g. setpriv), its output in
#   $work/game.log and its trace in $work/trace; sets game_pid and window and returns once the game
#   waits for events; calls the script's `fail` when no window appears.
# trace_read: takes in the lines the game has added to its trace since the last call, with the shell's
#   own reads (no process is started, so a wait can look often): trace_count lines so far, of which
#   trace_presses begin with "press", trace_keys with "key" and trace_idles are "idle"; trace_last is
#   the last whole line.
# nap SECONDS: a pause without a new process.

xsession_pids=()
# The game's words in English whatever the language of the machine running the tests: the tests read the
# English sentences (LANGUAGE=en asks for them even where the locale is another language's).
export LANGUAGE=en

missing() {
    if [[ ${CI:-} == true || ${OLVENDRA_REQUIRE_ALL:-} == 1 ]]; then
        echo "FAIL: $* (required here: CI=true or OLVENDRA_REQUIRE_ALL=1)"
        exit 1
    fi
    echo "SKIP: $*"
    exit 77
}

xsession_start() {
    local work=$1 tool attempt
    command -v Xvfb >/dev/null || missing "Xvfb is not installed (bash scripts/deps.sh test)"
    for tool in openbox xdotool xprop xdpyinfo xwininfo xev import; do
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

# One attempt: Xvfb on the first free display, answering; then openbox, managing windows on it.
xsession_try() {
    local work=$1 i
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xsession_pids+=($!)
    for ((i = 0; i < 1500; i++)); do [[ -s $work/display ]] && break; nap 0.02; done
    [[ -s $work/display ]] || { cat "$work/xvfb.log"; missing "Xvfb cannot start"; }
    export DISPLAY=":$(head -1 "$work/display")"
    # The game on this server is an X11 session at scale 1 unless a test asks otherwise.
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY XDG_SESSION_TYPE OLVENDRA_SCALE GDK_SCALE
    for ((i = 0; i < 200; i++)); do xdpyinfo >/dev/null 2>&1 && break; nap 0.05; done
    xdpyinfo >/dev/null 2>&1 || return 1
    # Borderless reaches the window manager only if it runs before the window is created.
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    local openbox=$!
    xsession_pids+=($openbox)
    for ((i = 0; i < 600; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        # Now and then openbox cannot open a display that has just answered; the next attempt can.
        kill -0 "$openbox" 2>/dev/null || { echo "note: openbox ended: $(cat "$work/openbox.log")"; return 1; }
        nap 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        { echo "note: openbox did not announce itself within 30 s"; return 1; }
    xsession_wm_manages
}

# openbox announces itself before it handles map requests, and a window mapped in between is never shown
# (the game would wait for its window for ever). So small probe windows are mapped, one after another,
# until one is managed: shown, and given WM_STATE Normal, which only a window manager sets. A probe
# that the window manager missed stays unmapped; the next one, mapped later, is not missed.
xsession_wm_manages() {
    local probe id attempt i
    for attempt in 1 2 3 4 5; do
        xev -name "olvendra-probe-$attempt" -geometry 8x8+0+0 >/dev/null 2>&1 &
        probe=$!
        xsession_pids+=($probe)
        for ((i = 0; i < 40; i++)); do
            nap 0.05
            id=$(xdotool search --name "^olvendra-probe-$attempt\$" 2>/dev/null | head -1)
            [[ -n $id ]] || continue
            xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
            xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state: Normal' || continue
            xsession_end_probe "$probe"
            ((attempt == 1)) || echo "note: openbox missed $((attempt - 1)) probe window(s) before it managed one"
            return 0
        done
        xsession_end_probe "$probe"
    done
    echo "note: openbox announced itself but managed none of 5 probe windows, 2 s each"
    return 1
}

xsession_end_probe() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    unset 'xsession_pids[-1]'
}

# The game first, then the window manager and the server. A process may already have ended, and a caller
# may run under `set -e`, so nothing here may fail.
xsession_stop() {
    local i
    # A game a test stopped (SIGSTOP) takes the signal only once it runs again.
    for ((i = ${#xsession_pids[@]} - 1; i >= 0; i--)); do
        kill "${xsession_pids[i]}" 2>/dev/null && kill -CONT "${xsession_pids[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    xsession_pids=()
}

# A pause is a read that times out on a pipe nobody writes to.
exec {nap_fd}<> <(:)
nap() { read -r -t "$1" -u "$nap_fd" || true; }

# Polled every 20 ms: xdotool's own --sync looks only every half second. --all: the window of this
# process only (without it xdotool matches either condition). By its class, "olvendra": the game's
# character types follow the locale, so in a UTF-8 locale its title is UTF-8 text, which xdotool's
# search by name, in the C locale of its own, does not read.
game_window() {
    local id="" deadline=$((SECONDS + 30))
    until read -r id < <(xdotool search --onlyvisible --all --pid "$1" --classname '^olvendra$' 2>/dev/null); do
        ((SECONDS < deadline)) || return 0
        nap 0.02
    done
    echo "$id"
}

trace_fd=""
trace_open() {
    [[ -n $trace_fd ]] && exec {trace_fd}<&-
    exec {trace_fd}<"$work/trace"
    trace_count=0 trace_presses=0 trace_keys=0 trace_idles=0 trace_last="" trace_carry=""
}

# A line the game has only half written yet is kept until the rest comes.
trace_read() {
    local line
    while IFS= read -r line <&"$trace_fd"; do
        line=$trace_carry$line
        trace_carry=""
        trace_count=$((trace_count + 1))
        case $line in
        press*) trace_presses=$((trace_presses + 1)) ;;
        key*) trace_keys=$((trace_keys + 1)) ;;
        idle) trace_idles=$((trace_idles + 1)) ;;
        esac
        trace_last=$line
    done
    trace_carry+=$line
}

# The game writes its steps to $work/trace (press, sleep, drag, idle, quit; see app/Trace.h). A fresh
# trace for each start; the game is ready once it first waits for events, which it does only after it
# has shown its window.
start_game() {
    : >"$work/trace"
    trace_open
    presses_sent=0
    keys_sent=0
    OLVENDRA_TRACE=$work/trace SDL_AUDIODRIVER=dummy "$@" "$game" >"$work/game.log" 2>&1 &
    game_pid=$!
    xsession_pids+=($game_pid)
    local deadline=$((SECONDS + 30))
    until trace_read && ((trace_idles > 0)); do
        game_ended && fail "the game ended before it waited for events"
        ((SECONDS < deadline)) || fail "the game did not wait for events within 30 s"
        nap 0.02
    done
    window=$(game_window "$game_pid")
    [[ -n $window ]] || fail "no window of the game appeared"
}
