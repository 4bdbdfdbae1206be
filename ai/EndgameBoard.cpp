// Stable discs for the endgame solver's cut-offs: the edges' table and the full lines.
#include "ai/EndgameBoard.h"

#include <vector>

namespace olv::endgame {

namespace {

// The discs along a line of 8 squares that `mover` turns by playing square `at` against `other`.
uint32_t TurnedOnEdge(uint32_t mover, uint32_t other, int32_t at) {
    uint32_t turned = 0;
    for (int32_t step = -1; step <= 1; step += 2) {
        uint32_t run = 0;
        int32_t i = at + step;
        for (; i >= 0 && i < 8 && (other & (1u << i)) != 0; i += step) run |= 1u << i;
        if (i >= 0 && i < 8 && (mover & (1u << i)) != 0) turned |= run;
    }
    return turned;
}

// For every edge of own discs and opponent's discs, the own discs that no sequence of moves along the
// edge turns. Either side may play any empty square of the edge in any order, since a move there may be
// legal through the board's inside; that can only leave fewer discs stable than play would. Filled from
// the full edges up: a disc is stable when no move turns it and it stays stable after every move.
class EdgeTable {
public:
    EdgeTable() : stable_(256 * 256) {
        for (int32_t empties = 0; empties <= 8; ++empties) {
            for (uint32_t own = 0; own < 256; ++own) {
                for (uint32_t opp = 0; opp < 256; ++opp) {
                    if ((own & opp) == 0 && 8 - __builtin_popcount(own | opp) == empties) Fill(own, opp);
                }
            }
        }
    }

    uint32_t Stable(uint32_t own, uint32_t opp) const { return stable_[own * 256 + opp]; }

private:
    void Fill(uint32_t own, uint32_t opp) {
        uint32_t stable = own;
        const uint32_t empty = ~(own | opp) & 0xFF;
        for (int32_t at = 0; at < 8 && stable != 0; ++at) {
            const uint32_t square = 1u << at;
            if ((empty & square) == 0) continue;
            const uint32_t byOwn = TurnedOnEdge(own, opp, at);
            stable &= Stable(own | square | byOwn, opp & ~byOwn);
            const uint32_t byOpp = TurnedOnEdge(opp, own, at);
            stable &= Stable(own & ~byOpp, opp | square | byOpp);
        }
        stable_[own * 256 + opp] = static_cast<uint8_t>(stable & own);
    }

    std::vector<uint8_t> stable_;
};

const EdgeTable& Edges() {
    static const EdgeTable table; // 64 kB, filled on first use in a millisecond or so
    return table;
}

uint64_t StableEdges(uint64_t own, uint64_t opp) {
    using detail::RowBits;
    const EdgeTable& edges = Edges();
    const uint64_t columnA = edges.Stable(own & 0xFF, opp & 0xFF);
    const uint64_t columnH =
        uint64_t{edges.Stable(static_cast<uint32_t>(own >> 56), static_cast<uint32_t>(opp >> 56))} << 56;
    const uint64_t row1 = detail::kRowSpread.bits[edges.Stable(RowBits(own, 0), RowBits(opp, 0))];
    const uint64_t row8 = detail::kRowSpread.bits[edges.Stable(RowBits(own, 7), RowBits(opp, 7))] << 7;
    return columnA | columnH | row1 | row8;
}

// For the direction (dx, dy), whose step moves a bit by s = 8 dx + dy: the squares whose square 1, 2
// and 4 steps ahead, or behind, lies off the board.
struct LineEnds {
    uint64_t ahead[3];
    uint64_t behind[3];
};

constexpr LineEnds MakeLineEnds(int32_t dx, int32_t dy) {
    LineEnds ends{};
    for (int32_t k = 0; k < 64; ++k) {
        const int32_t x = k / 8, y = k % 8;
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t steps = 1 << i;
            if (!detail::OnBoard(x + steps * dx, y + steps * dy)) ends.ahead[i] |= SquareBit(k);
            if (!detail::OnBoard(x - steps * dx, y - steps * dy)) ends.behind[i] |= SquareBit(k);
        }
    }
    return ends;
}

// The squares whose whole line in the direction of step S holds discs: each square takes in its
// neighbours 1, then 2, then 4 steps away on both sides, an end of the board standing for a filled one.
// A shift that wraps round the board starts from a square whose neighbour is off the board, which the
// ends' masks let through anyway.
template <int S> uint64_t FullLines(uint64_t discs, const LineEnds& ends) {
    uint64_t ahead = discs & ((discs >> S) | ends.ahead[0]);
    ahead &= (ahead >> (2 * S)) | ends.ahead[1];
    ahead &= (ahead >> (4 * S)) | ends.ahead[2];
    uint64_t behind = discs & ((discs << S) | ends.behind[0]);
    behind &= (behind << (2 * S)) | ends.behind[1];
    behind &= (behind << (4 * S)) | ends.behind[2];
    return ahead & behind;
}

constexpr LineEnds kAlongY = MakeLineEnds(0, 1);        // bit ± 1
constexpr LineEnds kAlongX = MakeLineEnds(1, 0);        // bit ± 8
constexpr LineEnds kDiagonal = MakeLineEnds(1, 1);      // bit ± 9
constexpr LineEnds kAntiDiagonal = MakeLineEnds(1, -1); // bit ± 7

// The squares off the edges: all eight neighbours of each are on the board, so the shifts below never
// wrap for them.
constexpr uint64_t kInside = 0x007E7E7E7E7E7E00ULL;

} // namespace

uint64_t StableDiscs(uint64_t own, uint64_t opp) {
    const uint64_t discs = own | opp;
    const uint64_t fullY = FullLines<1>(discs, kAlongY);
    const uint64_t fullX = FullLines<8>(discs, kAlongX);
    const uint64_t fullDiagonal = FullLines<9>(discs, kDiagonal);
    const uint64_t fullAntiDiagonal = FullLines<7>(discs, kAntiDiagonal);
    const uint64_t inside = own & kInside;
    uint64_t stable = StableEdges(own, opp) | (inside & fullY & fullX & fullDiagonal & fullAntiDiagonal);
    if (stable == 0) return 0; // nothing to grow from
    // An inside disc is stable when along each line through it the line is full or a neighbour is a
    // stable disc of its own colour: a run of turned discs would have to take that neighbour with it.
    for (uint64_t before = 0; stable != before;) {
        before = stable;
        const uint64_t y = (stable >> 1) | (stable << 1) | fullY;
        const uint64_t x = (stable >> 8) | (stable << 8) | fullX;
        const uint64_t d = (stable >> 9) | (stable << 9) | fullDiagonal;
        const uint64_t a = (stable >> 7) | (stable << 7) | fullAntiDiagonal;
        stable |= y & x & d & a & inside;
    }
    return stable;
}

} // namespace olv::endgame
