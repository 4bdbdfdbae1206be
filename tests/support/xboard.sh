# Reading the board off a picture of the real window, for the real-window tests; sourced.
# board_squares PNG [SCALE]: what each square shows, 64 letters with the rows from the top: B a black
#   disc, W a white disc, . the board (discs are grey, the cloth green). SCALE is the window's scale.
# count_of TEXT LETTER: how often LETTER stands in TEXT.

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
