# Driving and reading the game's real window, for the real-window tests; sourced after xsession.sh.
# Needs: work (a scratch folder), window and game_pid (from start_game), fail. Nothing here waits a fixed
# time: each step waits, with a deadline, for the state it needs, read from the game's trace
# ($work/trace) or from its window.
# press X Y: a left click at window pixel (X, Y), without waiting.
# click X Y: the same, then waits until the game has handled it and waits for the next event (any
#   animation, search, reply and message it started are over).
# keys KEY...: presses each key in the game's window (xdotool names: Return, Down, d, ctrl+z) and waits,
#   as click does, until the game has handled it.
# settled: the game has handled every press sent and waits for the next event.
# move_to X Y: moves the pointer to window pixel (X, Y) and waits until the game has handled the move.
# start_playing [SCALE]: from the title, the menu, START, and the click that takes the start message away.
# drag_by DX DY X Y: drags the window by its frame from window pixel (X, Y) by (DX, DY), as a player
#   would, and waits until the drag has ended.
# wm_close: asks the window manager to close the window, as its close button would, and returns once
#   the window manager has passed the request on to the game (or the game has ended).
# shot NAME: the window as $work/NAME.png, compressed quickly (zlib level 1, a third of the processor
#   time of ImageMagick's usual level); shot_quality, ImageMagick's PNG -quality, sets another.
# board_squares PNG [SCALE]: what each square shows, 64 letters with the rows from the top: B a black
#   disc, W a white disc, . the board (discs are grey, the cloth green). SCALE is the window's scale.
# legal_square BOARD COLOUR: the window pixel "X Y" of the first square from the top, row by row, where
#   COLOUR (B or W) may play by the rules in BOARD (64 letters as board_squares prints them); nothing when
#   there is none.
# count_of TEXT LETTER: how often LETTER stands in TEXT.
# settings_bytes: olvend.dat of the current folder as 28 decimal bytes.
# settings_of V1 .. V7: what settings_bytes shows for a file of those seven integers (0 to 255).
# write_settings V1 .. V7: writes such a file.
# expect_end WHAT [STATUS]: the game ends within 10 s after WHAT, with STATUS (0 unless given).
# trace_has PATTERN: a line of the trace matches the extended regular expression PATTERN.
# after_last_press: the trace's lines after the last press.
# press_and_freeze X Y MS MAX: presses at (X, Y) and, as soon as the game has begun a wait of MS ms after
#   it, stops the game (SIGSTOP), so that a signal or a close request sent while it stands still is sure
#   to arrive in the middle of that animation or fade; fails unless it had begun fewer than MAX such
#   waits and had not waited for events since the press. thaw: lets it run on (SIGCONT).
# key_and_freeze KEY MS MAX: the same for a key pressed in the game's window.
# quit_during MS MAX: after the last press, the request to quit was seen once the game had begun a wait
#   of MS ms and before it had begun MAX of them, and before it waited for events again: a signal or
#   close request really came in the middle of that animation or fade; and after it the game began no
#   wait at all, so it did not sit out the rest.
# wait_for SECONDS WHAT COMMAND...: waits with a deadline for COMMAND to succeed.

presses_sent=0
keys_sent=0

press() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    presses_sent=$((presses_sent + 1))
}

# The last line is "idle" and follows the last press and key sent: the game has dealt with everything.
settled() {
    trace_read
    ((trace_presses >= presses_sent && trace_keys >= keys_sent)) && [[ $trace_last == idle ]]
}

# Each key once the game has dealt with the one before: a key that came during a wait would be dropped.
# A chord such as ctrl+z is a key press for each of its keys.
keys() {
    local key parts
    for key; do
        xdotool key --window "$window" "$key"
        IFS=+ read -ra parts <<<"$key"
        keys_sent=$((keys_sent + ${#parts[@]}))
        wait_for 60 "the game's handling of the key $key" settled
    done
}

click() {
    press "$1" "$2"
    wait_for 60 "the game's handling of the press at ($1, $2)" settled
}

move_to() {
    trace_read
    local lines=$trace_count
    xdotool mousemove --window "$window" "$1" "$2"
    wait_for 10 "the game's handling of the move to ($1, $2)" idle_after_line "$lines"
}

# The trace has grown past line $1 and ends with "idle".
idle_after_line() {
    trace_read
    ((trace_count > $1)) && [[ $trace_last == idle ]]
}

start_playing() {
    local s=${1:-1}
    click $((180 * s)) $((250 * s)) # the title opens the menu
    click $((100 * s)) $((225 * s)) # START
    click $((180 * s)) $((180 * s)) # the start message goes
}

window_at() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [[ $X == "$1" && $Y == "$2" ]]
}

drag_by() {
    local dx=$1 dy=$2 x0 y0
    eval "$(xdotool getwindowgeometry --shell "$window")"
    x0=$X
    y0=$Y
    xdotool mousemove --window "$window" "$3" "$4" mousedown 1
    presses_sent=$((presses_sent + 1))
    wait_for 10 "the drag's start" trace_has '^drag$'
    xdotool mousemove_relative -- $((dx / 2)) $((dy / 2))
    wait_for 10 "the window's move by half the drag" window_at $((x0 + dx / 2)) $((y0 + dy / 2))
    xdotool mousemove_relative -- $((dx - dx / 2)) $((dy - dy / 2))
    wait_for 10 "the window's move by the whole drag" window_at $((x0 + dx)) $((y0 + dy))
    xdotool mouseup 1
    wait_for 10 "the drag's end" settled
}

# openbox handles the requests of clients in order: once the window shows the state asked for after the
# close, the close request is in the game's queue, even while the game stands still.
wm_close() {
    wmctrl -i -c "$window"
    wmctrl -i -r "$window" -b add,skip_taskbar
    wait_for 10 "the window manager's handling of the close request" close_passed_on
}

# The window shows the later state, or the game has already closed it.
close_passed_on() {
    game_ended || xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR
}

shot() {
    import -window "$window" -depth 8 -quality "${shot_quality:-10}" "png:$work/$1.png" || fail "no screenshot $1"
}

board_squares() {
    local picture=$1 scale=${2:-1} format="" x y
    for y in 0 1 2 3 4 5 6 7; do
        for x in 0 1 2 3 4 5 6 7; do format+="%[pixel:p{$(((40 + 40 * x) * scale)),$(((40 + 40 * y) * scale))}] "; done
    done
    convert "$picture" -format "$format" info: | tr ' ' '\n' | sed -n 's/^srgb(\(.*\))$/\1/p' |
        awk -F, '{ d = ($2 > $1 + 30 && $2 > $3 + 30) ? "." : (($1 + $2 + $3) / 3 < 128 ? "B" : "W");
                   printf "%s", d } END { print "" }'
}

legal_square() {
    awk -v board="$1" -v me="$2" 'BEGIN {
        other = me == "B" ? "W" : "B"
        for (i = 0; i < 64; i++) {
            if (substr(board, i + 1, 1) != ".") continue
            x = i % 8; y = int(i / 8)
            for (dx = -1; dx <= 1; dx++) for (dy = -1; dy <= 1; dy++) {
                if (dx == 0 && dy == 0) continue
                cx = x + dx; cy = y + dy; seen = 0
                while (cx >= 0 && cx < 8 && cy >= 0 && cy < 8 && substr(board, cy * 8 + cx + 1, 1) == other) {
                    cx += dx; cy += dy; seen++
                }
                if (seen > 0 && cx >= 0 && cx < 8 && cy >= 0 && cy < 8 && substr(board, cy * 8 + cx + 1, 1) == me) {
                    print 40 + 40 * x, 40 + 40 * y
                    exit
                }
            }
        }
    }'
}

count_of() {
    local text=$1 letter=$2
    text=${text//[^$letter]/}
    echo ${#text}
}

settings_bytes() { od -An -v -tu1 olvend.dat | tr -s ' \n' ' '; }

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

# Ended: gone, or a zombie that waits for the script's `wait`.
game_ended() {
    local stat
    { read -r stat <"/proc/$game_pid/stat"; } 2>/dev/null || return 0
    stat=${stat##*) }
    [[ ${stat:0:1} == Z ]]
}

expect_end() {
    local status=0
    wait_for 10 "the program's end after $1" game_ended
    wait "$game_pid" || status=$?
    echo "exit status after $1: $status"
    [[ $status == "${2:-0}" ]] || fail "the program ended with status $status after $1, not ${2:-0}"
}

trace_has() { grep -Eq "$1" "$work/trace"; }

after_last_press() { after_last press; }

press_and_freeze() { freeze_in_wait "$3" "$4" "the press at ($1, $2)" press press "$1" "$2"; }

key_and_freeze() {
    local parts
    IFS=+ read -ra parts <<<"$1"
    keys_sent=$((keys_sent + ${#parts[@]}))
    freeze_in_wait "$2" "$3" "the key $1" key xdotool key --window "$window" "$1"
}

# The trace's lines after the last one that begins with $1 (press, key).
after_last() { tac "$work/trace" | sed "/^$1/q" | tac | tail -n +2; }

# freeze_in_wait MS MAX WHAT KIND COMMAND...: runs COMMAND, which the trace shows as a line of KIND (press,
# key), then stops the game as press_and_freeze does. The game stops itself at the start of that wait
# (the trace's stop file, see app/Trace.h): a poll from here could come too late for a wait of 20 ms on
# a busy machine.
freeze_in_wait() {
    local ms=$1 max=$2 what=$3 kind=$4 begun state deadline=$((SECONDS + 20))
    shift 4
    echo "$ms" >"$work/trace.stop"
    "$@"
    until state=$(game_state) && [[ $state == T ]]; do
        [[ -n $state && $state != Z ]] || fail "the game ended before it began a wait of $ms ms after $what"
        ((SECONDS < deadline)) || { rm -f "$work/trace.stop"; fail "the game began no wait of $ms ms within 20 s of $what"; }
        nap 0.005
    done
    # Standing still now, the game has written all it will until thaw.
    begun=$(after_last "$kind" | grep -c "^sleep $ms\$")
    ((begun < max)) && ! after_last "$kind" | grep -q '^idle$' ||
        fail "the game had begun $begun waits of $ms ms (or waited for events) before it could be stopped"
}

# The game's state letter from /proc (T once stopped, Z once ended), or nothing once it is gone.
game_state() {
    local stat
    read -r stat 2>/dev/null <"/proc/$game_pid/stat" || return 0
    stat=${stat##*) }
    echo "${stat%% *}"
}

thaw() { kill -CONT "$game_pid"; }

quit_during() {
    local lines steps
    lines=$(after_last_press | sed '/^quit$/q')
    [[ $(tail -n 1 <<<"$lines") == quit ]] && ! grep -q '^idle$' <<<"$lines" || return 1
    ! after_last_press | sed '1,/^quit$/d' | grep -q '^sleep' || return 1
    steps=$(grep -c "^sleep $1\$" <<<"$lines")
    ((steps >= 1 && steps < $2))
}

# wait_for SECONDS WHAT COMMAND...: runs COMMAND every 20 ms until it succeeds; after SECONDS without
#   success the script fails with "WHAT did not happen". Every step that waits for the game waits so,
#   for the state it needs, never for a fixed time.
wait_for() {
    local seconds=$1 what=$2 deadline
    shift 2
    deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || fail "$what did not happen within $seconds s"
        nap 0.02
    done
}
