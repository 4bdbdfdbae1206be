# Driving and reading the game's real window, for the real-window tests; sourced after xsession.sh.
# Needs: work (a scratch folder), window and game_pid (from start_game), fail.
# click X Y PAUSE: a left click at window pixel (X, Y), then PAUSE seconds.
# shot NAME: the window as $work/NAME.png.
# board_squares PNG [SCALE]: what each square shows, 64 letters with the rows from the top: B a black
#   disc, W a white disc, . the board (discs are grey, the cloth green). SCALE is the window's scale.
# count_of TEXT LETTER: how often LETTER stands in TEXT.
# settings_bytes: olvend.dat of the current folder as 28 decimal bytes.
# settings_of V1..V7: what settings_bytes shows for the seven values (0 to 255); write_settings V1..V7:
#   olvend.dat with those values.
# expect_end WHAT: the game ends within 5 s, with status 0, after WHAT.
# wait_for SECONDS WHAT COMMAND...: waits with a deadline for COMMAND to succeed (below).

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

# What settings_bytes shows for a file of the seven integers given (0..255), and such a file written.
settings_of() {
    local out=" " v
    for v in "$@"; do out+="$v 0 0 0 "; done
    echo "$out"
}
write_settings() {
    local v
    : >olvend.dat
    for v in "$@"; do printf "\\$(printf '%03o' "$v")\\0\\0\\0" >>olvend.dat; done
}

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
