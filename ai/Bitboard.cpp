// Counting the leaves of the game tree on bitboards (the move generator's check against published counts).
#include "ai/Bitboard.h"

#include <cassert>

namespace olv {

uint64_t CountLeaves(uint64_t own, uint64_t opp, int32_t depth) {
    assert((own & opp) == 0 && depth >= 0);
    if (depth == 0) return 1;
    uint64_t moves = LegalMoves(own, opp);
    // One ply above the leaves every legal square is one leaf; a side without one either passes
    // into a single leaf or has finished the game, which is a single leaf too.
    if (depth == 1) return moves != 0 ? static_cast<uint64_t>(PopCount(moves)) : 1;
    if (moves == 0) return LegalMoves(opp, own) != 0 ? CountLeaves(opp, own, depth - 1) : 1;
    uint64_t leaves = 0;
    for (; moves != 0; moves &= moves - 1) {
        const int32_t square = LowestBit(moves);
        const uint64_t turned = Flips(own, opp, square);
        const uint64_t nextOwn = opp ^ turned;
        const uint64_t nextOpp = own ^ turned ^ SquareBit(square);
        if (depth == 2) {
            // The children's leaves counted here rather than in a call per child: the bulk of the work.
            const uint64_t replies = LegalMoves(nextOwn, nextOpp);
            leaves += replies != 0 ? static_cast<uint64_t>(PopCount(replies)) : 1;
        } else {
            leaves += CountLeaves(nextOwn, nextOpp, depth - 1);
        }
    }
    return leaves;
}

} // namespace olv
