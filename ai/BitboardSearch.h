// The computer's game-tree search on a bitboard position: the same nodes, order and values as on Board.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "ai/Bitboard.h"
#include "ai/ComputerPlayer.h"

namespace olv {

namespace bitboard_detail {

// The square weights grouped by value: the weight term is a sum of popcounts, one per group. The
// groups are read off SquareWeights; squares weighing 0 need no group.
struct WeightGroup {
    int32_t weight;
    uint64_t squares;
};

constexpr WeightGroup GroupOf(int32_t weight) {
    WeightGroup group{weight, 0};
    for (int32_t k = 0; k < 64; ++k) {
        if (SquareWeights[k] == weight) group.squares |= SquareBit(k);
    }
    return group;
}

constexpr WeightGroup kWeightGroups[] = {GroupOf(45),  GroupOf(-11), GroupOf(4), GroupOf(-1),
                                         GroupOf(-16), GroupOf(-3),  GroupOf(2)};

constexpr bool GroupsCoverEveryWeightedSquare() {
    uint64_t covered = 0;
    for (const WeightGroup& group : kWeightGroups) {
        if ((covered & group.squares) != 0 || group.squares == 0) return false;
        covered |= group.squares;
    }
    for (int32_t k = 0; k < 64; ++k) {
        if ((SquareWeights[k] != 0) != ((covered & SquareBit(k)) != 0)) return false;
    }
    return true;
}
static_assert(GroupsCoverEveryWeightedSquare(), "a square weight outside the groups would be lost");

// Spelled out group by group, so that every mask and weight is an immediate operand.
template <size_t... Group> inline int32_t WeightOf(uint64_t bits, std::index_sequence<Group...>) {
    return ((kWeightGroups[Group].weight * PopCount(bits & kWeightGroups[Group].squares)) + ...);
}

} // namespace bitboard_detail

// Sum of the weights of the squares in `bits`.
[[gnu::always_inline]] inline int32_t WeightOf(uint64_t bits) {
    constexpr size_t kGroups =
        sizeof bitboard_detail::kWeightGroups / sizeof bitboard_detail::kWeightGroups[0];
    return bitboard_detail::WeightOf(bits, std::make_index_sequence<kGroups>());
}

// Sum of the weights of `own`'s squares minus those of `opp`'s squares.
inline int32_t WeightBalance(uint64_t own, uint64_t opp) {
    return WeightOf(own) - WeightOf(opp);
}

// Up to this many empty squares, testing each of them costs less than generating the moves (measured
// on the 12-ply endgame searches of olvendra-bench).
constexpr int32_t kFewEmpties = 4;

// The number of legal squares of `own`, on a board with `empties` empty squares.
[[gnu::always_inline]] inline int32_t Mobility(uint64_t own, uint64_t opp, int32_t empties) {
    if (empties > kFewEmpties) return PopCount(LegalMoves(own, opp));
    int32_t n = 0;
    for (uint64_t empty = ~(own | opp); empty != 0; empty &= empty - 1)
        n += Flips(own, opp, LowestBit(empty)) != 0;
    return n;
}

// What the search reads from the game once, at its root.
struct SearchRoot {
    uint64_t own = 0; // discs of the side to move (Turn)
    uint64_t opp = 0;
    int32_t moveCount = 0;
    int32_t searchDepth = 0;
    // +1 when the side to move at a maximising node is the computer's colour, else -1.
    int32_t maximizingSign = 1;
};

inline SearchRoot RootOf(const ComputerPlayer& game, uint8_t maximizing) {
    SearchRoot root;
    root.own = DiscsOf(game, game.MoverColour());
    root.opp = DiscsOf(game, -game.MoverColour());
    root.moveCount = game.MoveCount;
    root.searchDepth = game.SearchDepth;
    // The side to move and the node kind both change with every ply, moves and passes alike, so the
    // relation found at the root holds at every node.
    const bool computerToMove = game.Turn == 1 - game.ComputerIsBlack;
    root.maximizingSign = computerToMove == (maximizing != 0) ? 1 : -1;
    return root;
}

// The search of ComputerPlayer::SearchOnBoard on two words. `Hook` is called once at every node,
// leaves included, as the event hook is on the board.
template <class Hook> class BitboardSearch {
public:
    BitboardSearch(const SearchRoot& root, Hook hook) : root_(root), hook_(hook) {}

    // The arguments and the result of ComputerPlayer::Search.
    int32_t Run(uint8_t maximizing, int32_t depth, uint8_t passAllowed, int32_t alpha, int32_t beta) {
        assert(maximizing <= 1 && passAllowed <= 1 && (root_.own & root_.opp) == 0);
        if (maximizing) return Node<true>(root_.own, root_.opp, depth, passAllowed != 0, alpha, beta);
        return Node<false>(root_.own, root_.opp, depth, passAllowed != 0, alpha, beta);
    }

    uint64_t Nodes() const { return nodes_; }

private:
    // The leaf score, as ComputerPlayer::Evaluate: up to move 48 the mover's weights minus the other
    // side's plus 3 per legal move of the mover, after it the mover's discs minus the other side's;
    // negated when the mover is not the computer. `mobility` is the mover's number of legal moves when
    // the caller knows it.
    template <bool Max> int32_t Evaluate(uint64_t own, uint64_t opp, int32_t mobility = -1) const {
        const int32_t sign = Max ? root_.maximizingSign : -root_.maximizingSign;
        if (root_.moveCount > kDiscCountingAfter) return sign * (PopCount(own) - PopCount(opp));
        if (mobility < 0) mobility = Mobility(own, opp, PopCount(~(own | opp)));
        return sign * (WeightBalance(own, opp) + 3 * mobility);
    }

    void Enter() {
        hook_();
        ++nodes_;
    }

    // The running values of a node and its best square so far.
    struct Window {
        int32_t alpha;
        int32_t beta;
        int32_t best;
    };

    // Takes a child's value; ties go to the later move and a cut-off needs a strict inequality.
    // True when the node must return at once.
    template <bool Max> [[gnu::always_inline]] static bool Cuts(Window& w, int32_t v, int32_t square) {
        // Selections rather than branches: whether a child is taken follows no pattern a predictor learns.
        const bool take = Max ? v >= w.alpha : v <= w.beta;
        w.best = take ? square : w.best;
        if (Max) {
            w.alpha = take ? v : w.alpha;
        } else {
            w.beta = take ? v : w.beta;
        }
        return w.alpha > w.beta;
    }

    // How a node's move loop ended.
    enum class Loop { kNoMove, kDone, kCut };

    // A node with `own` to move. Steps as in SearchOnBoard: 1. the hook; 3. a leaf scores at once;
    // 4. the node keeps only its parent's running value; 5. the moves in scan order; 6. the root
    // answers with its square; 7. a pass uses a ply.
    template <bool Max>
    int32_t Node(uint64_t own, uint64_t opp, int32_t depth, bool passAllowed, int32_t alpha, int32_t beta) {
        Enter();
        if (depth == 0) return Evaluate<Max>(own, opp);
        Window w{Max ? kSearchLowest : alpha, Max ? beta : kSearchHighest, 0};
        const uint64_t empty = ~(own | opp);
        // Near the end of the game trying each empty square is cheaper than generating the moves
        // and then turning the discs of each: the turned discs tell whether the square is legal.
        const Loop loop = PopCount(empty) <= kFewEmpties
                              ? Moves<Max, false>(own, opp, empty, depth, w)
                              : Moves<Max, true>(own, opp, LegalMoves(own, opp), depth, w);
        if (loop == Loop::kNoMove) {
            // The line ends on a second pass in a row; the mover, just found without a move, adds no
            // mobility.
            if (!passAllowed) return Evaluate<Max>(own, opp, 0);
            return Node<!Max>(opp, own, depth - 1, false, w.alpha, w.beta);
        }
        if (loop == Loop::kCut) return Max ? w.alpha : w.beta;
        if (depth == root_.searchDepth) return SquareCode(w.best / 8, w.best % 8);
        return Max ? w.alpha : w.beta;
    }

    // The children of the squares in `squares`, lowest bit first; when not `Legal`, squares that turn
    // nothing are passed over.
    template <bool Max, bool Legal>
    [[gnu::always_inline]] Loop Moves(uint64_t own, uint64_t opp, uint64_t squares, int32_t depth,
                                      Window& w) {
        if (depth > 1) return Interior<Max, Legal>(own, opp, squares, depth, w);
        if (root_.moveCount > kDiscCountingAfter) return CountingFrontier<Max, Legal>(own, opp, squares, w);
        return WeightedFrontier<Max, Legal>(own, opp, squares, w);
    }

    template <bool Max, bool Legal>
    [[gnu::always_inline]] Loop Interior(uint64_t own, uint64_t opp, uint64_t squares, int32_t depth,
                                         Window& w) {
        Loop loop = Loop::kNoMove;
        for (; squares != 0; squares &= squares - 1) {
            const int32_t square = LowestBit(squares);
            const uint64_t turned = Flips(own, opp, square);
            if (!Legal && turned == 0) continue;
            loop = Loop::kDone;
            const int32_t v =
                Node<!Max>(opp ^ turned, own ^ turned ^ SquareBit(square), depth - 1, true, w.alpha, w.beta);
            if (Cuts<Max>(w, v, square)) return Loop::kCut;
        }
        return loop;
    }

    // One ply above the leaves the children are scored here, each still counted and hooked as a node.
    // After move 48 a move turning n discs leaves the mover 2n + 1 discs further ahead.
    template <bool Max, bool Legal>
    [[gnu::always_inline]] Loop CountingFrontier(uint64_t own, uint64_t opp, uint64_t squares, Window& w) {
        const int32_t sign = Max ? root_.maximizingSign : -root_.maximizingSign;
        const int32_t lead = PopCount(own) - PopCount(opp) + 1;
        Loop loop = Loop::kNoMove;
        for (; squares != 0; squares &= squares - 1) {
            const int32_t square = LowestBit(squares);
            const uint64_t turned = Flips(own, opp, square);
            if (!Legal && turned == 0) continue;
            loop = Loop::kDone;
            Enter();
            if (Cuts<Max>(w, sign * (lead + 2 * PopCount(turned)), square)) return Loop::kCut;
        }
        return loop;
    }

    // Up to move 48 the children's weighted scores, without a full recount per child:
    // 1. The mover's weight lead is counted once. A move adds its square's weight and takes each
    //    turned disc from the other side, so the child's balance (seen by the child's mover, the
    //    other side) is minus (lead + placed square + twice the turned discs).
    // 2. The mobility term lies between 0 and 3 per empty square. When even its most favourable
    //    value could not make the child taken, the child leaves the window as it is, and its
    //    legal moves need not be generated.
    // 3. Otherwise the child is scored exactly.
    template <bool Max, bool Legal>
    [[gnu::always_inline]] Loop WeightedFrontier(uint64_t own, uint64_t opp, uint64_t squares, Window& w) {
        const int32_t sign = Max ? -root_.maximizingSign : root_.maximizingSign; // Evaluate<!Max>'s sign
        const int32_t lead = WeightBalance(own, opp);
        // Every child has one empty square fewer than this node.
        const int32_t empties = PopCount(~(own | opp)) - 1;
        // The score's reach towards the side the node prefers: up for a maximising node.
        const int32_t reach = (sign > 0) == Max ? 3 * empties : 0;
        Loop loop = Loop::kNoMove;
        for (; squares != 0; squares &= squares - 1) {
            const int32_t square = LowestBit(squares);
            const uint64_t turned = Flips(own, opp, square);
            if (!Legal && turned == 0) continue;
            loop = Loop::kDone;
            Enter();
            const int32_t fixed = -sign * (lead + SquareWeights[square] + 2 * WeightOf(turned));
            if (Max ? fixed + reach < w.alpha : fixed - reach > w.beta) continue;
            const int32_t mobility = Mobility(opp ^ turned, own ^ turned ^ SquareBit(square), empties);
            if (Cuts<Max>(w, fixed + sign * 3 * mobility, square)) return Loop::kCut;
        }
        return loop;
    }

    SearchRoot root_;
    Hook hook_;
    uint64_t nodes_ = 0;
};

} // namespace olv
