// The endgame solver's fast helpers on bitboards: turned discs counted on a board with one empty square,
// discs that can never be turned, the board's quadrants and the squares' neighbours.
#pragma once

#include <cstdint>

#include "ai/Bitboard.h"

namespace olv::endgame {

// Every helper here holds for the board reflected in its diagonal a1-h8 too, which swaps x and y and
// with them the bit index x*8 + y for y*8 + x: what is said below of a column also holds of a row.

namespace detail {

constexpr bool OnBoard(int32_t x, int32_t y) {
    return x >= 0 && x < 8 && y >= 0 && y < 8;
}

struct SquareTables {
    uint64_t neighbours[64];
    uint64_t diagonal[64];     // the squares with the same x - y
    uint64_t antiDiagonal[64]; // the squares with the same x + y
    uint8_t quadrant[64];      // one bit per quarter of the board
};

constexpr SquareTables MakeSquareTables() {
    SquareTables t{};
    for (int32_t k = 0; k < 64; ++k) {
        const int32_t x = k / 8, y = k % 8;
        for (int32_t dx = -1; dx <= 1; ++dx) {
            for (int32_t dy = -1; dy <= 1; ++dy) {
                if ((dx != 0 || dy != 0) && OnBoard(x + dx, y + dy))
                    t.neighbours[k] |= SquareBit(k + 8 * dx + dy);
            }
        }
        for (int32_t j = 0; j < 64; ++j) {
            if (j / 8 - j % 8 == x - y) t.diagonal[k] |= SquareBit(j);
            if (j / 8 + j % 8 == x + y) t.antiDiagonal[k] |= SquareBit(j);
        }
        t.quadrant[k] = static_cast<uint8_t>(1 << ((x / 4) * 2 + y / 4));
    }
    return t;
}

inline constexpr SquareTables kSquares = MakeSquareTables();

// For a line of 8 squares read as 8 bits: the discs that a move on square `at` turns along the line when
// the set bits are the mover's and every other square but `at` is the opponent's, the last move of a game.
struct LastFlipTable {
    uint8_t count[8][256];
};

constexpr LastFlipTable MakeLastFlipTable() {
    LastFlipTable t{};
    for (int32_t at = 0; at < 8; ++at) {
        for (int32_t own = 0; own < 256; ++own) {
            int32_t turned = 0;
            for (int32_t step = -1; step <= 1; step += 2) {
                int32_t run = 0, i = at + step;
                for (; i >= 0 && i < 8 && (own & (1 << i)) == 0; i += step) ++run;
                if (i >= 0 && i < 8) turned += run;
            }
            t.count[at][own] = static_cast<uint8_t>(turned);
        }
    }
    return t;
}

inline constexpr LastFlipTable kLastFlips = MakeLastFlipTable();

// Bit 0 of every column.
constexpr uint64_t kFirstOfEachColumn = 0x0101010101010101ULL;

// The 8 bits of a line packed into one byte, indexed by the line's y (or x for a row).
inline uint32_t ColumnBits(uint64_t bits, int32_t x) {
    return static_cast<uint32_t>(bits >> (8 * x)) & 0xFF;
}
inline uint32_t RowBits(uint64_t bits, int32_t y) {
    // One bit in every byte, at the same place: the product gathers byte k's bit into bit k of the top
    // byte, with no carries between the partial products.
    return static_cast<uint32_t>((((bits >> y) & kFirstOfEachColumn) * 0x0102040810204080ULL) >> 56);
}
inline uint32_t DiagonalBits(uint64_t bits, uint64_t line) {
    // At most one bit in every byte and no two at the same place: the product adds the bytes up.
    return static_cast<uint32_t>(((bits & line) * kFirstOfEachColumn) >> 56);
}

// For a line of 8 squares and a move on square `at`: `outflank[at][inner]` marks, on each side, the
// first square past a run of one or more opponent's discs next to `at`, given the opponent's discs on
// the line's inner squares 1..6 (`inner`, shifted down by one; the end squares can only close a run);
// `between[at][closers]` marks the squares between `at` and the closing discs. The line's own discs
// among the outflanking squares close runs; the squares between them are turned.
struct LineFlipTables {
    uint8_t outflank[8][64];
    uint8_t between[8][256];
};

constexpr LineFlipTables MakeLineFlipTables() {
    LineFlipTables t{};
    for (int32_t at = 0; at < 8; ++at) {
        for (int32_t inner = 0; inner < 64; ++inner) {
            const int32_t opp = inner << 1;
            for (int32_t step = -1; step <= 1; step += 2) {
                int32_t i = at + step;
                while (i >= 1 && i <= 6 && (opp & (1 << i)) != 0) i += step;
                if (i != at + step && i >= 0 && i <= 7) t.outflank[at][inner] |= static_cast<uint8_t>(1 << i);
            }
        }
        for (int32_t closers = 0; closers < 256; ++closers) {
            for (int32_t i = 0; i < 8; ++i) {
                if ((closers & (1 << i)) == 0) continue;
                const int32_t low = i < at ? i : at, high = i < at ? at : i;
                for (int32_t j = low + 1; j < high; ++j)
                    t.between[at][closers] |= static_cast<uint8_t>(1 << j);
            }
        }
    }
    return t;
}

inline constexpr LineFlipTables kLineFlips = MakeLineFlipTables();

// Spreads bit k of a byte to bit 8k: a row's bits back onto the board.
struct RowSpread {
    uint64_t bits[256];
};

constexpr RowSpread MakeRowSpread() {
    RowSpread spread{};
    for (int32_t v = 0; v < 256; ++v) {
        for (int32_t k = 0; k < 8; ++k) {
            if ((v & (1 << k)) != 0) spread.bits[v] |= SquareBit(8 * k);
        }
    }
    return spread;
}

inline constexpr RowSpread kRowSpread = MakeRowSpread();

// The discs turned along one line packed into a byte: own and opp as the line's bytes, `at` the
// move's place on it.
inline uint32_t TurnedOnLine(uint32_t own, uint32_t opp, int32_t at) {
    const uint32_t closers = kLineFlips.outflank[at][(opp >> 1) & 0x3F] & own;
    return kLineFlips.between[at][closers];
}

} // namespace detail

// The discs that a move of `own` on the empty square `square` turns, as Flips in ai/Bitboard.h gives
// them, computed a line at a time: each of the four lines through the square is packed into a byte,
// looked up, and the result spread back onto the board.
[[gnu::always_inline]] inline uint64_t FlipsByLines(uint64_t own, uint64_t opp, int32_t square) {
    using namespace detail;
    const int32_t x = square >> 3, y = square & 7;
    const uint64_t diagonal = kSquares.diagonal[square];
    const uint64_t antiDiagonal = kSquares.antiDiagonal[square];
    const uint64_t column = uint64_t{TurnedOnLine(ColumnBits(own, x), ColumnBits(opp, x), y)} << (8 * x);
    const uint64_t row = kRowSpread.bits[TurnedOnLine(RowBits(own, y), RowBits(opp, y), x)] << y;
    const uint64_t d =
        (TurnedOnLine(DiagonalBits(own, diagonal), DiagonalBits(opp, diagonal), y) * kFirstOfEachColumn) &
        diagonal;
    const uint64_t a = (TurnedOnLine(DiagonalBits(own, antiDiagonal), DiagonalBits(opp, antiDiagonal), y) *
                        kFirstOfEachColumn) &
                       antiDiagonal;
    return column | row | d | a;
}

constexpr uint64_t kCorners = 0x8100000000000081ULL;

inline uint64_t Neighbours(int32_t square) {
    return detail::kSquares.neighbours[square];
}
inline uint32_t QuadrantOf(int32_t square) {
    return detail::kSquares.quadrant[square];
}

// The discs that `own` turns by playing `square`, the only empty square, against the opponent on all
// the others. The squares of a diagonal's short line that lie off the board read as the opponent's, but
// no disc of `own` lies beyond them, so they turn nothing.
[[gnu::always_inline]] inline int32_t LastFlipCount(uint64_t own, int32_t square) {
    using namespace detail;
    const int32_t x = square >> 3, y = square & 7;
    const auto& count = kLastFlips.count;
    return count[y][ColumnBits(own, x)] + count[x][RowBits(own, y)] +
           count[y][DiagonalBits(own, kSquares.diagonal[square])] +
           count[y][DiagonalBits(own, kSquares.antiDiagonal[square])];
}

// The final disc difference for `own` on a board with one empty square, `square`, `own` to move. A
// side that has no move there passes; when neither has, the square goes to the winner.
[[gnu::always_inline]] inline int32_t LastSquareScore(uint64_t own, int32_t square) {
    // Own plays the square and turns nothing: own + 1 against 63 - own.
    const int32_t score = 2 * PopCount(own) - 62;
    const int32_t turned = LastFlipCount(own, square);
    if (turned != 0) return score + 2 * turned;
    // Own passes; the opponent plays the square, or else it goes to the winner.
    const int32_t theirs = LastFlipCount(~(own | SquareBit(square)), square);
    if (theirs != 0) return score - 2 - 2 * theirs;
    return score > 0 ? score : score - 2;
}

// The final disc difference of a finished game for `own`, the empty squares given to the winner.
inline int32_t FinalScore(uint64_t own, uint64_t opp) {
    const int32_t mine = PopCount(own), theirs = PopCount(opp);
    const int32_t empty = 64 - mine - theirs;
    if (mine > theirs) return mine - theirs + empty;
    if (mine < theirs) return mine - theirs - empty;
    return 0;
}

// Discs of `own` that no sequence of moves can turn: those on an edge that no sequence of moves along
// the edge can turn, then those that in each of the four directions either lie on a full line or touch
// such a disc. Some stable discs may be missed, never an unstable one counted: `own` keeps at least
// these to the end.
uint64_t StableDiscs(uint64_t own, uint64_t opp);

// Own's corners and the edge squares beside own's corners: cheap stable discs for ordering moves.
inline int32_t CornerStability(uint64_t own) {
    const uint64_t corners = own & kCorners;
    // Beside a corner along its column (bit ±1) and along its row (bit ±8).
    const uint64_t beside =
        ((corners & 0x0100000000000001ULL) << 1) | ((corners & 0x8000000000000080ULL) >> 1) |
        ((corners & 0x0000000000000081ULL) << 8) | ((corners & 0x8100000000000000ULL) >> 8);
    return PopCount(corners | (beside & own));
}

// Empty squares next to a disc of `opp`: where `own` might one day play.
inline uint64_t PotentialMoves(uint64_t opp, uint64_t empty) {
    // A step to y + 1 (bit + 1, + 9, - 7) must not start on y = 7, nor one to y - 1 on y = 0, or it
    // would wrap into the next column; steps along x (bit ± 8) fall off the board by themselves.
    const uint64_t up = opp & 0x7F7F7F7F7F7F7F7FULL;
    const uint64_t down = opp & 0xFEFEFEFEFEFEFEFEULL;
    const uint64_t around =
        (opp << 8) | (opp >> 8) | (up << 1) | (up << 9) | (up >> 7) | (down >> 1) | (down >> 9) | (down << 7);
    return around & empty;
}

// A quick guess at how good a position is for its side to move, whose legal moves are `moves`: those
// moves (corners counting twice), its discs at and beside corners against the opponent's, and the
// empty squares beside the opponent's discs, where it may move later. Weights tuned on positions of 20
// and 22 empty squares from the WTHOR games.
inline int32_t MobilityGuess(uint64_t own, uint64_t opp, uint64_t moves) {
    const int32_t mobility = PopCount(moves) + PopCount(moves & kCorners);
    const int32_t corners = CornerStability(own) - CornerStability(opp);
    const int32_t room = PopCount(PotentialMoves(opp, ~(own | opp)));
    return 16 * mobility + 16 * corners + 4 * room;
}

} // namespace olv::endgame
