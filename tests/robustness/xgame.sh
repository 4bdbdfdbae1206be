# The game in a private X server with openbox, driven by presses, for the quit tests; sourced with the
# game program as $1. Defines play_plan, expect_end_within and now_us; xtest.sh adds the rest (game,
# work, fail, start_game, press, click, settings_bytes, settings_of, write_settings, wait_for, nap).

source "$(dirname "${BASH_SOURCE[0]}")/../support/xtest.sh"

now_us() { local t=${EPOCHREALTIME/./}; echo $((10#$t)); }

alive() { ! game_ended; }

# Plays the "press X Y SLEEP_MS" lines of a plan, from line $2 to line $3 (1-based, inclusive), each
# press waited out through the game's trace.
play_plan() {
    local file=$1 from=$2 to=$3 n=0 kind X Y
    while read -r kind X Y _; do
        n=$((n + 1))
        ((n < from || n > to)) && continue
        [[ $kind == press ]] && click "$X" "$Y"
    done <"$file"
}

# Waits for the game to end after a request made at $1 (microseconds, from now_us); it must end within
# $2 ms with status $4 (0 when not given). Sets end_ms to the time it took.
expect_end_within() {
    local since=$1 limit_ms=$2 what=$3 expected_status=${4:-0}
    while alive && (($(now_us) - since <= limit_ms * 1000)); do nap 0.002; done
    end_ms=$((($(now_us) - since) / 1000))
    alive && fail "the program is still running $end_ms ms after $what (at most $limit_ms ms)"
    wait "$game_pid"
    local status=$?
    [[ $status == "$expected_status" ]] || fail "the program ended with status $status after $what"
    echo "ended $end_ms ms after $what"
}
