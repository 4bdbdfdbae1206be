# Driving and reading the game's real window, for the real-window tests; sourced after xsession.sh.
# Needs: work (a scratch folder), window and game_pid (from start_game), fail.
# click X Y PAUSE: a left click at window pixel (X, Y), then PAUSE seconds.
# shot NAME: the window as $work/NAME.png.
# board_squares PNG [SCALE]: what each square shows, 64 letters with the rows from the top: B a black
#   disc, W a white disc, . the board (discs are grey, the cloth green). SCALE is the window's scale.
# count_of TEXT LETTER: how often LETTER stands in TEXT.
# settings_bytes: olvend.dat of the current folder as 28 decimal bytes.
# expect_end WHAT: the game ends within 5 s, with status 0, after WHAT.
# wait_for SECONDS WHAT COMMAND...: waits with a deadline for COMMAND to succeed (below).
# keys KEY...: presses the keys in the game's window (xdotool key names: Return, Down, d, ctrl+z).
# press_until SECONDS WHAT KEY COMMAND...: presses KEY until COMMAND succeeds (below).

click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep "$3"
}

shot() { import -window "$window" -depth 8 "png:$work/$1.png" || fail "no screenshot $1"; }

board_squares() {
    local picture=$1 scale=${2:-1} format="" x y
    for y in 0 1 2 3 4 5 6 7; do
        for x in 0 1 2 3 4 5 6 7; do format+="%[pixel:p{$(((40 + 40 * x) * scale)),$(((40 + 40 * y) * scale))}] "; done
    done
    convert "$picture" -format "$format" info: | tr ' ' '\n' | sed -n 's/^srgb(\(.*\))$/\1/p' |
        awk -F, '{ d = ($2 > $1 + 30 && $2 > $3 + 30) ? "." : (($1 + $2 + $3) / 3 < 128 ? "B" : "W");
                   printf "%s", d } END { print "" }'
}

count_of() {
    local text=$1 letter=$2
    text=${text//[^$letter]/}
    echo ${#text}
}

settings_bytes() { od -An -v -tu1 olvend.dat | tr -s ' \n' ' '; }

expect_end() {
    for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "the program did not end after $1"
    wait "$game_pid" || fail "the program ended with an error after $1"
}

# wait_for SECONDS WHAT COMMAND...: runs COMMAND every 50 ms until it succeeds; after SECONDS without
#   success the script fails with "WHAT did not happen". Every step that waits for the game waits so,
#   for the state it needs, never for a fixed time.
wait_for() {
    local seconds=$1 what=$2 deadline
    shift 2
    deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || fail "$what did not happen within $seconds s"
        sleep 0.05
    done
}

keys() { xdotool key --window "$window" "$@"; }

# press_until SECONDS WHAT KEY COMMAND...: the game drops a key pressed while a fade or an animation
#   still runs, and from outside the last step of a fade looks like its end. So KEY is pressed, COMMAND
#   is waited for for two seconds, and KEY is pressed again if it did not succeed; after SECONDS the
#   script fails with "WHAT did not happen". Only for a key whose second press, once the first has
#   acted, does nothing or makes COMMAND fail.
press_until() {
    local seconds=$1 what=$2 key=$3 deadline
    shift 3
    deadline=$((SECONDS + seconds))
    while :; do
        keys "$key"
        for _ in $(seq 40); do
            "$@" && return 0
            sleep 0.05
        done
        ((SECONDS < deadline)) || fail "$what did not happen within $seconds s"
    done
}
