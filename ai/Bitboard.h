// Reversi rules on bitboards: one 64-bit word per side, legal moves and turned discs by shift-and-mask.
#pragma once

#include <cstdint>

#include "core/GameCore.h"

namespace olv {

// Square (x, y) is bit x*8 + y, the same index as Board, so taking the set bits from the lowest up
// visits the squares with x outer and y inner, the order in which the array rules scan the board.
constexpr int32_t BitIndex(int32_t x, int32_t y) {
    return x * 8 + y;
}
constexpr uint64_t SquareBit(int32_t index) {
    return uint64_t{1} << index;
}

// The squares with y from 1 to 6. A step that changes y moves a bit by 1, 7 or 9 places, which would
// carry a run from one column's y = 7 onto the next column's y = 0; runs through these squares only
// never wrap.
constexpr uint64_t kInnerRows = 0x7E7E7E7E7E7E7E7EULL;

inline int32_t PopCount(uint64_t bits) {
    return __builtin_popcountll(bits);
}
inline int32_t LowestBit(uint64_t bits) {
    return __builtin_ctzll(bits);
}

namespace bitboard_detail {

// Squares where `own` brackets a run of `mask` squares along +S and -S. The runs are grown
// Kogge-Stone fashion: two single steps, then two double steps, for runs of up to 6 discs.
template <int S> inline uint64_t MovesAlong(uint64_t own, uint64_t mask) {
    uint64_t up = mask & (own << S);
    uint64_t down = mask & (own >> S);
    up |= mask & (up << S);
    down |= mask & (down >> S);
    const uint64_t pairUp = mask & (mask << S);
    const uint64_t pairDown = mask & (mask >> S);
    up |= pairUp & (up << (2 * S));
    down |= pairDown & (down >> (2 * S));
    up |= pairUp & (up << (2 * S));
    down |= pairDown & (down >> (2 * S));
    return (up << S) | (down >> S);
}

} // namespace bitboard_detail

// The legal squares of the side owning `own` against `opp`.
[[gnu::always_inline]] inline uint64_t LegalMoves(uint64_t own, uint64_t opp) {
    using bitboard_detail::MovesAlong;
    const uint64_t inner = opp & kInnerRows;
    const uint64_t moves = MovesAlong<8>(own, opp) | MovesAlong<1>(own, inner) | MovesAlong<7>(own, inner) |
                           MovesAlong<9>(own, inner);
    return moves & ~(own | opp);
}

namespace bitboard_detail {

// The squares beyond square k in one direction, up to the board's edge: rays[k][0..3] run towards
// higher bits, rays[k][4..7] towards lower bits.
struct Rays {
    uint64_t ray[64][8];
};

constexpr Rays MakeRays() {
    Rays rays{};
    const int32_t steps[8][2] = {{0, 1}, {1, -1}, {1, 0}, {1, 1}, {0, -1}, {-1, 1}, {-1, 0}, {-1, -1}};
    for (int32_t k = 0; k < 64; ++k) {
        for (int32_t d = 0; d < 8; ++d) {
            uint64_t bits = 0;
            int32_t x = k / 8 + steps[d][0];
            int32_t y = k % 8 + steps[d][1];
            for (; x >= 0 && x < 8 && y >= 0 && y < 8; x += steps[d][0], y += steps[d][1]) {
                bits |= SquareBit(BitIndex(x, y));
            }
            rays.ray[k][d] = bits;
        }
    }
    return rays;
}

inline constexpr Rays kRays = MakeRays();

// Towards higher bits the nearest square that is not the opponent's is the lowest such bit.
[[gnu::always_inline]] inline uint64_t FlipsUp(uint64_t own, uint64_t opp, uint64_t ray) {
    const uint64_t stop = ~opp & ray;
    const uint64_t closer = stop & (0 - stop) & own;
    return (closer - (closer != 0)) & ray;
}

// Towards lower bits it is the highest such bit; bit 0 stands in when the ray holds none, and is then
// either the opponent's or off the ray, so it closes nothing. The ray's squares above the closing
// disc are those of 0 - (closer << 1), which is empty when nothing closes.
[[gnu::always_inline]] inline uint64_t FlipsDown(uint64_t own, uint64_t opp, uint64_t ray) {
    const uint64_t stop = (~opp & ray) | 1;
    const uint64_t closer = SquareBit(63 - __builtin_clzll(stop)) & own & ray;
    return ray & (0 - (closer << 1));
}

} // namespace bitboard_detail

// The discs that a move of `own` on square `index` turns; empty when the square brackets nothing.
[[gnu::always_inline]] inline uint64_t Flips(uint64_t own, uint64_t opp, int32_t index) {
    using namespace bitboard_detail;
    const uint64_t* ray = kRays.ray[index];
    return FlipsUp(own, opp, ray[0]) | FlipsUp(own, opp, ray[1]) | FlipsUp(own, opp, ray[2]) |
           FlipsUp(own, opp, ray[3]) | FlipsDown(own, opp, ray[4]) | FlipsDown(own, opp, ray[5]) |
           FlipsDown(own, opp, ray[6]) | FlipsDown(own, opp, ray[7]);
}

// The squares of Board that hold `colour`.
inline uint64_t DiscsOf(const GameCore& game, int32_t colour) {
    uint64_t bits = 0;
    for (int32_t k = 0; k < 64; ++k) {
        if (game.Board[k] == colour) bits |= SquareBit(k);
    }
    return bits;
}

// Leaves of the game tree `depth` plies below the position with `own` to move: a pass is a ply when
// only the other side can move, and a finished game is one leaf at every deeper depth.
uint64_t CountLeaves(uint64_t own, uint64_t opp, int32_t depth);

} // namespace olv
