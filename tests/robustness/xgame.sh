# The game in a private X server with openbox, driven by presses, for the quit tests; sourced.
# Needs: work (a scratch folder), game (the program). Defines start_x, start_game, press, play_plan,
# expect_end_within, fail; xboard.sh adds settings_bytes, settings_of and write_settings.

source "$(dirname "${BASH_SOURCE[0]}")/../support/xsession.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/xboard.sh"
trap 'xsession_stop; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [[ -s $work/game.log ]] && { echo "--- the game's output:"; cat "$work/game.log"; }
    exit 1
}

# A sleep without a new process: a read that times out on a pipe nobody writes to.
exec {nap_fd}<> <(:)
nap() { read -r -t "$1" -u "$nap_fd" || true; }

now_us() { local t=${EPOCHREALTIME/./}; echo $((10#$t)); }

# Nanoseconds the game's main thread has run on a CPU.
cpu_ns() {
    local ns _
    read -r ns _ <"/proc/$game_pid/schedstat" 2>/dev/null || ns=0
    echo "$ns"
}

# True while the game runs (a zombie has ended).
alive() {
    local stat
    { read -r stat <"/proc/$game_pid/stat"; } 2>/dev/null || return 1
    stat=${stat##*) }
    [[ ${stat:0:1} != Z ]]
}

start_x() { xsession_start "$work"; }

press() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# Presses at (X, Y) and waits until the game has finished with the press: at least the SLEEP_MS its
# animations, fades and messages wait, plus the time it has spent working, and then no work for 100 ms.
press_and_wait() {
    local X=$1 Y=$2 sleep_ms=$3 start cpu0 last_cpu last_us
    start=$(now_us)
    cpu0=$(cpu_ns)
    press "$X" "$Y"
    last_cpu=$cpu0
    last_us=$start
    while :; do
        nap 0.02
        alive || fail "the game ended during the press at ($X, $Y)"
        local t cpu
        t=$(now_us)
        cpu=$(cpu_ns)
        if (((t - last_us) >= 100000)); then
            local busy=$(((cpu - last_cpu) / 1000))
            local due=$((sleep_ms * 1100 + (cpu - cpu0) / 1000 + 150000))
            ((busy < 5000 && t - start >= due)) && return 0
            last_cpu=$cpu
            last_us=$t
        fi
        (((t - start) / 1000 < sleep_ms + 20000)) || fail "the press at ($X, $Y) kept the game busy for 20 s"
    done
}

# Plays the "press X Y SLEEP_MS" lines of a plan, from line $2 to line $3 (1-based, inclusive).
play_plan() {
    local file=$1 from=$2 to=$3 n=0 kind X Y sleep_ms
    while read -r kind X Y sleep_ms _; do
        n=$((n + 1))
        ((n < from || n > to)) && continue
        [[ $kind == press ]] && press_and_wait "$X" "$Y" "$sleep_ms"
    done <"$file"
}

# Waits for the game to end after a request made at $1 (microseconds, from now_us); it must end within
# $2 ms with status $4 (0 when not given). Sets end_ms to the time it took.
expect_end_within() {
    local since=$1 limit_ms=$2 what=$3 expected_status=${4:-0}
    while alive; do
        (($(now_us) - since < 5000000)) || break
        nap 0.002
    done
    end_ms=$((($(now_us) - since) / 1000))
    alive && fail "the program is still running 5 s after $what"
    wait "$game_pid"
    local status=$?
    [[ $status == "$expected_status" ]] || fail "the program ended with status $status after $what"
    ((end_ms <= limit_ms)) || fail "the program took $end_ms ms to end after $what (at most $limit_ms ms)"
    echo "ended $end_ms ms after $what"
}
