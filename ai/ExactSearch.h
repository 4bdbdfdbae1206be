// The computer's choice by alpha-beta with a transposition table: the same tree, leaves and tie rule.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "ai/Bitboard.h"
#include "ai/BitboardSearch.h"

namespace olv {

// What a finished node leaves for a later visit of the same position. Its bounds hold only for the
// same search (stamp), depth left, pass flag and side to move: with the discs, everything a node's value
// depends on. Its best square orders the moves of any later visit of the same discs.
struct TableEntry {
    uint64_t own = 0;
    uint64_t opp = 0;
    uint32_t stamp = 0; // 0: never written
    int16_t lower = 0;
    int16_t upper = 0;
    int8_t depth = 0;
    uint8_t passAllowed = 0;
    uint8_t rootSide = 0;
    uint8_t bestSquare = 0;
};

// One table for the program, allocated once; each search takes a new stamp, so an entry of an earlier
// search (other leaf scores, other signs) never counts, and a search cut short leaves nothing to undo.
class TranspositionTable {
public:
    // 2^14 entries of 32 bytes, 512 kB: small enough to stay in the processor's cache, which a look-up
    // at every interior node needs more than room for every node of the largest searches (measured on
    // olvendra-bench's endgame searches, which store some 30,000 nodes).
    static constexpr int32_t kBits = 14;

    TranspositionTable() : entries_(size_t{1} << kBits) {}

    uint32_t NewStamp() {
        if (++stamp_ == 0) { // after 4 billion searches the stamps come round again
            std::fill(entries_.begin(), entries_.end(), TableEntry{});
            stamp_ = 1;
        }
        return stamp_;
    }

    TableEntry& Slot(uint64_t own, uint64_t opp) {
        const uint64_t mixed = own * 0x9E3779B97F4A7C15ULL ^ (opp + (opp >> 29)) * 0xC2B2AE3D27D4EB4FULL;
        return entries_[static_cast<size_t>(mixed >> (64 - kBits))];
    }

private:
    std::vector<TableEntry> entries_;
    uint32_t stamp_ = 0;
};

// The squares grouped by weight, heaviest first: an order of trial that costs nothing.
constexpr uint64_t SquaresWeighing(int32_t low, int32_t high) {
    uint64_t squares = 0;
    for (int32_t k = 0; k < 64; ++k) {
        if (SquareWeights[k] >= low && SquareWeights[k] <= high) squares |= SquareBit(k);
    }
    return squares;
}
constexpr uint64_t kSquaresByWeight[] = {SquaresWeighing(45, 45), SquaresWeighing(1, 4),
                                         SquaresWeighing(-3, 0), SquaresWeighing(-16, -11)};

// Alpha-beta over the tree of BitboardSearch, in negamax form: a node's value is seen from the side that
// moves there, which is SearchReference's score at a maximising node and its negation at a minimising one.
// Every node is exact when its value falls inside its window and a bound on the side it fails otherwise,
// so the root learns exactly which of its moves tie the best. `Hook` is called once at every node visited.
template <class Hook> class ExactSearch {
public:
    ExactSearch(const SearchRoot& root, TranspositionTable& table, Hook hook)
        : root_(root), table_(table), hook_(hook), stamp_(table.NewStamp()) {}

    // The square that BitboardSearch returns from Run(1, depth, 1, -9999, 9999), encoded x + y*8. The
    // side to move must have a legal square, and depth must be the root's (searchDepth).
    int32_t Choose(int32_t depth);

    uint64_t Nodes() const { return nodes_; }

private:
    // Values lie within -600..600 (every leaf does), so these bound every window.
    static constexpr int32_t kBelowAll = -1000;
    static constexpr int32_t kAboveAll = 1000;

    struct Move {
        uint64_t turned;
        uint64_t replies; // the legal squares of the child's mover, or kUnknown
        int32_t square;
        int32_t key; // larger first
    };
    // No position has every square legal: it has discs.
    static constexpr uint64_t kUnknown = ~uint64_t{0};

    void Enter() {
        hook_();
        ++nodes_;
    }

    bool Counting() const { return root_.moveCount > kDiscCountingAfter; }

    // From this depth up a node orders its moves and keeps what it learnt in the table; below it, both
    // would cost more than they save. After move 48, where the leaves are cheaper to score, one ply
    // higher (measured on olvendra-bench).
    int32_t Shallow() const { return Counting() ? 4 : 3; }

    // The leaf score seen from `own`, the side to move there: ComputerPlayer::Evaluate at a maximising
    // node, its negation at a minimising one.
    int32_t Leaf(uint64_t own, uint64_t opp, int32_t mobility = -1) const {
        if (Counting()) return root_.maximizingSign * (PopCount(own) - PopCount(opp));
        if (mobility < 0) mobility = Mobility(own, opp, PopCount(~(own | opp)));
        return root_.maximizingSign * (WeightBalance(own, opp) + 3 * mobility);
    }

    int32_t Node(uint64_t own, uint64_t opp, int32_t depth, bool passAllowed, bool rootSide, int32_t alpha,
                 int32_t beta, uint64_t moves = kUnknown);
    int32_t Frontier(uint64_t own, uint64_t opp, uint64_t moves, int32_t alpha, int32_t beta);
    int32_t Interior(uint64_t own, uint64_t opp, uint64_t moves, int32_t depth, bool passAllowed,
                     bool rootSide, int32_t alpha, int32_t beta);
    int32_t OrderKey(uint64_t own, uint64_t opp, int32_t lead, Move& move) const;
    int32_t ListMoves(uint64_t own, uint64_t opp, uint64_t moves, int32_t depth, Move* list);
    int32_t TryMove(uint64_t own, uint64_t opp, const Move& move, int32_t depth, bool rootSide, bool first,
                    int32_t floor, int32_t beta);
    int32_t RootIteration(uint64_t own, uint64_t opp, Move* list, int32_t count, int32_t depth);

    SearchRoot root_;
    TranspositionTable& table_;
    Hook hook_;
    uint32_t stamp_;
    uint64_t nodes_ = 0;
};

// 1. A leaf scores at once. 2. A side without a move passes, using a ply, unless the last ply was a
// pass: then the line ends at the leaf score, the mover adding no mobility. 3. One ply above the leaves
// the children are scored in place; higher up, the ordered search with the table. `moves` are the
// legal squares when the parent knows them.
template <class Hook>
int32_t ExactSearch<Hook>::Node(uint64_t own, uint64_t opp, int32_t depth, bool passAllowed, bool rootSide,
                                int32_t alpha, int32_t beta, uint64_t moves) {
    Enter();
    if (depth == 0) return Leaf(own, opp, moves == kUnknown ? -1 : PopCount(moves));
    if (moves == kUnknown) moves = LegalMoves(own, opp);
    if (moves == 0) {
        if (!passAllowed) return Leaf(own, opp, 0);
        return -Node(opp, own, depth - 1, false, !rootSide, -beta, -alpha);
    }
    if (depth == 1) return Frontier(own, opp, moves, alpha, beta);
    return Interior(own, opp, moves, depth, passAllowed, rootSide, alpha, beta);
}

// The children are leaves, each visited (hooked and counted) and scored without a recount of the board.
// Up to move 48 the mobility term lies between 0 and 3 per empty square: a child whose best possible
// value cannot lift the node above its window or its best so far needs no move generation, and that
// best possible value stands for it as an upper bound.
template <class Hook>
int32_t ExactSearch<Hook>::Frontier(uint64_t own, uint64_t opp, uint64_t moves, int32_t alpha, int32_t beta) {
    const int32_t sign = root_.maximizingSign;
    int32_t best = kBelowAll;
    if (Counting()) {
        // A move turning n discs leaves the mover 2n + 1 discs further ahead.
        const int32_t lead = PopCount(own) - PopCount(opp) + 1;
        for (; moves != 0; moves &= moves - 1) {
            Enter();
            best = std::max(best, sign * (lead + 2 * PopCount(Flips(own, opp, LowestBit(moves)))));
            if (best >= beta) return best;
        }
        return best;
    }
    const int32_t lead = WeightBalance(own, opp);
    const int32_t empties = PopCount(~(own | opp)) - 1; // the children's
    const int32_t reach = sign < 0 ? 3 * empties : 0;
    for (; moves != 0; moves &= moves - 1) {
        Enter();
        const int32_t square = LowestBit(moves);
        const uint64_t turned = Flips(own, opp, square);
        // The child's weight balance, seen from its mover, is minus this node's after the move.
        const int32_t fixed = sign * (lead + SquareWeights[square] + 2 * WeightOf(turned));
        if (fixed + reach <= std::max(alpha, best)) {
            best = std::max(best, fixed + reach);
            continue;
        }
        const int32_t mobility = Mobility(opp ^ turned, own ^ turned ^ SquareBit(square), empties);
        best = std::max(best, fixed - sign * 3 * mobility);
        if (best >= beta) return best;
    }
    return best;
}

// How promising a move looks to its mover, to try the best first; `lead` is the node's weight balance.
// Up to move 48, the leaf score of the position it leaves; after it, the fewer replies it leaves the
// better, corners first and the squares next to an empty corner last.
template <class Hook>
int32_t ExactSearch<Hook>::OrderKey(uint64_t own, uint64_t opp, int32_t lead, Move& move) const {
    move.replies = LegalMoves(opp ^ move.turned, own ^ move.turned ^ SquareBit(move.square));
    const int32_t replies = PopCount(move.replies);
    if (Counting()) return SquareWeights[move.square] - 16 * replies;
    // The child's weight balance, seen from its mover, is minus this node's after the move.
    return root_.maximizingSign *
           (lead + SquareWeights[move.square] + 2 * WeightOf(move.turned) - 3 * replies);
}

// Fills `list` with the moves and their keys and returns their number. The children's table entries
// are fetched into the cache meanwhile: they are read as soon as each child is entered.
template <class Hook>
int32_t ExactSearch<Hook>::ListMoves(uint64_t own, uint64_t opp, uint64_t moves, int32_t depth, Move* list) {
    const int32_t lead = Counting() ? 0 : WeightBalance(own, opp);
    int32_t count = 0;
    for (; moves != 0; moves &= moves - 1) {
        Move& move = list[count++];
        move.square = LowestBit(moves);
        move.turned = Flips(own, opp, move.square);
        move.key = OrderKey(own, opp, lead, move);
        if (depth - 1 >= Shallow())
            __builtin_prefetch(&table_.Slot(opp ^ move.turned, own ^ move.turned ^ SquareBit(move.square)));
    }
    return count;
}

// One move of an interior node: the first with the node's window; a later one first with a null window
// on the node's best so far, and again with the full window only when it proves better.
template <class Hook>
int32_t ExactSearch<Hook>::TryMove(uint64_t own, uint64_t opp, const Move& move, int32_t depth, bool rootSide,
                                   bool first, int32_t floor, int32_t beta) {
    const uint64_t nextOwn = opp ^ move.turned;
    const uint64_t nextOpp = own ^ move.turned ^ SquareBit(move.square);
    if (first) return -Node(nextOwn, nextOpp, depth - 1, true, !rootSide, -beta, -floor, move.replies);
    const int32_t v = -Node(nextOwn, nextOpp, depth - 1, true, !rootSide, -floor - 1, -floor, move.replies);
    if (v <= floor || v >= beta) return v;
    return -Node(nextOwn, nextOpp, depth - 1, true, !rootSide, -beta, -floor, move.replies);
}

// Steps: 1. near the leaves, the moves by their squares' weights, without the table; 2. an earlier visit at
// the same depth may settle the node or narrow its window; 3. the table's move first, which often settles the
// node before the others need ordering; 4. the others, the most promising first; 5. what was learnt goes
// to the table.
template <class Hook>
int32_t ExactSearch<Hook>::Interior(uint64_t own, uint64_t opp, uint64_t moves, int32_t depth,
                                    bool passAllowed, bool rootSide, int32_t alpha, int32_t beta) {
    int32_t best = kBelowAll;
    int32_t bestSquare = -1;
    const auto take = [&](int32_t v, int32_t square) {
        if (v > best) {
            best = v;
            bestSquare = square;
        }
        return best >= beta;
    };
    // 1.
    if (depth < Shallow()) {
        for (const uint64_t region : kSquaresByWeight) {
            for (uint64_t some = moves & region; some != 0; some &= some - 1) {
                const int32_t square = LowestBit(some);
                const Move move{Flips(own, opp, square), kUnknown, square, 0};
                const int32_t v =
                    TryMove(own, opp, move, depth, rootSide, bestSquare < 0, std::max(alpha, best), beta);
                if (take(v, square)) return best;
            }
        }
        return best;
    }
    // 2.
    TableEntry& slot = table_.Slot(own, opp);
    const bool seen = slot.own == own && slot.opp == opp && slot.stamp == stamp_;
    if (seen && slot.depth == depth && slot.passAllowed == passAllowed && slot.rootSide == rootSide) {
        if (slot.lower >= beta || slot.lower == slot.upper) return slot.lower;
        if (slot.upper <= alpha) return slot.upper;
        alpha = std::max<int32_t>(alpha, slot.lower);
        beta = std::min<int32_t>(beta, slot.upper);
    }
    // 3.
    const int32_t hint = seen ? slot.bestSquare : -1;
    bool done = false;
    if (hint >= 0 && (moves & SquareBit(hint)) != 0) {
        const Move move{Flips(own, opp, hint), kUnknown, hint, 0};
        done = take(TryMove(own, opp, move, depth, rootSide, true, alpha, beta), hint);
        moves &= ~SquareBit(hint);
    }
    // 4. A position has fewer than 64 legal moves.
    if (!done && moves != 0) {
        Move list[64];
        const int32_t count = ListMoves(own, opp, moves, depth, list);
        for (int32_t i = 0; i < count; ++i) {
            std::swap(list[i], *std::max_element(list + i, list + count,
                                                 [](const Move& a, const Move& b) { return a.key < b.key; }));
            const Move& move = list[i];
            const int32_t v =
                TryMove(own, opp, move, depth, rootSide, bestSquare < 0, std::max(alpha, best), beta);
            if (take(v, move.square)) break;
        }
    }
    // 5. Inside the window the value is exact; at or beyond an edge it bounds that side only. The slot
    // may hold another position by now.
    const bool same = slot.own == own && slot.opp == opp && slot.stamp == stamp_ && slot.depth == depth &&
                      slot.passAllowed == passAllowed && slot.rootSide == rootSide;
    const int32_t lower = best > alpha ? best : kBelowAll;
    const int32_t upper = best < beta ? best : kAboveAll;
    slot.lower = static_cast<int16_t>(same ? std::max<int32_t>(slot.lower, lower) : lower);
    slot.upper = static_cast<int16_t>(same ? std::min<int32_t>(slot.upper, upper) : upper);
    slot.own = own;
    slot.opp = opp;
    slot.stamp = stamp_;
    slot.depth = static_cast<int8_t>(depth);
    slot.passAllowed = passAllowed;
    slot.rootSide = rootSide;
    slot.bestSquare = static_cast<uint8_t>(bestSquare);
    return best;
}

// One pass over the root's moves at `depth`, most promising first. The first move's value is found
// exactly; each later move is first asked only whether it would be chosen instead: at least the best
// value when its square comes later in scan order (a later square wins a tie), more than it when
// earlier. Only a move that would be chosen is searched for its exact value. Each move's key becomes
// its value, or the bound that ruled it out, to order the next pass. Returns the chosen square.
template <class Hook>
int32_t ExactSearch<Hook>::RootIteration(uint64_t own, uint64_t opp, Move* list, int32_t count,
                                         int32_t depth) {
    Enter();
    for (int32_t i = 1; i < count; ++i) { // stable, highest key first
        const Move move = list[i];
        int32_t j = i;
        for (; j > 0 && list[j - 1].key < move.key; --j) list[j] = list[j - 1];
        list[j] = move;
    }
    int32_t best = kBelowAll;
    int32_t bestSquare = -1;
    for (int32_t i = 0; i < count; ++i) {
        Move& move = list[i];
        const uint64_t nextOwn = opp ^ move.turned;
        const uint64_t nextOpp = own ^ move.turned ^ SquareBit(move.square);
        const int32_t needed = move.square > bestSquare ? best : best + 1;
        int32_t v = kAboveAll;
        if (i > 0) v = -Node(nextOwn, nextOpp, depth - 1, true, false, -needed, -(needed - 1), move.replies);
        if (v >= needed) {
            v = -Node(nextOwn, nextOpp, depth - 1, true, false, -kAboveAll, -(needed - 1), move.replies);
            assert(v >= needed);
            best = v;
            bestSquare = move.square;
        }
        move.key = v;
    }
    // The chosen move leads the next pass.
    for (int32_t i = 0; i < count; ++i) list[i].key += list[i].square == bestSquare ? 2 * kAboveAll : 0;
    return bestSquare;
}

// Up to move 48 a pass two plies shallower (its leaves have the same side to move) first fills the table
// with the moves that order the full search; more shallow passes cost more than they save. After move 48
// the leaves count discs, and a shallow pass orders the full one no better than the fewest replies do
// (all measured on olvendra-bench).
template <class Hook> int32_t ExactSearch<Hook>::Choose(int32_t depth) {
    assert(depth == root_.searchDepth && depth >= 1);
    Move list[64];
    const int32_t count = ListMoves(root_.own, root_.opp, LegalMoves(root_.own, root_.opp), depth, list);
    assert(count > 0);
    int32_t chosen = -1;
    for (int32_t pass = Counting() || depth < 3 ? depth : depth - 2; pass <= depth; pass += 2)
        chosen = RootIteration(root_.own, root_.opp, list, count, pass);
    return SquareCode(chosen / 8, chosen % 8);
}

} // namespace olv
