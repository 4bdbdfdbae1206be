// The exact endgame solver: null-window searches to the end of the game on bitboards, driven towards
// the score from a first guess (MTD(f)), with a transposition table, moves ordered by learned patterns
// near the root and fastest first below, enhanced transposition and stability cut-offs, and code of
// its own for the last few empty squares.
#include "ai/EndgameSolver.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#if defined(MADV_HUGEPAGE)
#define OLV_LARGE_PAGES 1
#endif
#endif

#include "ai/Bitboard.h"
#include "ai/EndgameBoard.h"
#include "ai/PatternGuess.h"

namespace olv {

namespace {

using endgame::CornerStability;
using endgame::FinalScore;
using endgame::FlipsByLines;
using endgame::LastSquareScore;
using endgame::Neighbours;
using endgame::PotentialMoves;
using endgame::QuadrantOf;
using endgame::StableDiscs;

// Beyond every score, which lies in -64..64.
constexpr int32_t kInfinity = 65;

// The poll is asked when this many more positions have been visited since it was last asked: some
// 0.1 ms of search.
constexpr uint64_t kNodesPerPoll = 4096;

// With at most this many empty squares a position is searched without the table, its moves tried in
// the order of the list of empty squares, those in quadrants with an odd number of empties first: below
// this the table and the ordering cost more than the positions they save (measured on the test set).
constexpr int32_t kShallowEmpties = 7;

// From this many empty squares on, the table is asked about every move's position before any is
// searched (an enhanced transposition cut-off). 9 rather than 10 now that the table sits on large
// pages: 1 % fewer positions on FForum #20-#39, and #33 3 % quicker (least of seven runs).
constexpr int32_t kEtcEmpties = 9;

// From this many empty squares on, the moves are ordered by a look-ahead rather than by the replies
// they leave alone.
constexpr int32_t kLookAheadEmpties = 16;

// A finished game's score, in the look-ahead's units: more than any guess at an unfinished one.
constexpr int32_t kFinishedWeight = 1000;

// The order key of the table's move and of a move that takes every disc, tried before all others.
constexpr int32_t kForcedKey = 1 << 29;

// No move: the square of a table entry, or of a position whose side to move passes.
constexpr int32_t kNoMove = 64;

// The table's start is aligned to a large page where the system has them, to a line of the cache
// elsewhere.
#if defined(OLV_LARGE_PAGES)
constexpr size_t kTableAlign = size_t{2} << 20;
void AskForLargePages(void* at, size_t bytes) {
    madvise(at, bytes, MADV_HUGEPAGE);
}
#else
constexpr size_t kTableAlign = 64;
void AskForLargePages(void*, size_t) {}
#endif

// Square x + 8y, as SolvedMove has it, from bit x*8 + y.
int32_t SquareOfBit(int32_t bit) {
    return bit / 8 + 8 * (bit % 8);
}

// The order in which the shallow searches try the empty squares of a quadrant: corners first, then the
// squares two or three from the edges, then the edges, the squares beside corners and those diagonally
// beside them last. Folded onto one eighth of the board by (u, v), the distances from the nearest edges.
int32_t SquareRank(int32_t bit) {
    const int32_t x = bit / 8, y = bit % 8;
    const int32_t a = std::min(x, 7 - x), b = std::min(y, 7 - y);
    const int32_t u = std::min(a, b), v = std::max(a, b);
    // Indexed by u * 4 + v for u <= v.
    constexpr int32_t kRank[16] = {0, 7, 3, 4,  //  corner, C, A, B
                                   0, 8, 6, 5,  //  X, and the squares diagonally inside A and B
                                   0, 0, 2, 1,  //  the 2-2 and 2-3 squares
                                   0, 0, 0, 9}; // the centre
    return kRank[u * 4 + v];
}

// The alpha from which a stability cut-off is worth trying with this many empty squares: the opponent
// then needs (64 - alpha) / 2 stable discs for the cut, which few positions have while alpha is low.
int32_t StabilityAlpha(int32_t empties) {
    if (empties < 4) return kInfinity;
    return std::min(64, empties < 10 ? 2 * empties - 2 : 2 * empties);
}

// A legal move, the position after it (the opponent to move) and its place in the order of trial.
struct Move {
    uint64_t own;
    uint64_t opp;
    int32_t bit;
    int32_t key;
};

// Brings the move to try next to place i of the list: most cut-offs come from the first move or two,
// so the list is never sorted whole.
void PickNext(Move* list, int32_t i, int32_t count) {
    int32_t best = i;
    for (int32_t j = i + 1; j < count; ++j) {
        if (list[j].key > list[best].key) best = j;
    }
    std::swap(list[i], list[best]);
}

} // namespace

// The solver's state holds these two, so they are named.
namespace endgame {

// The transposition table: for a position, bounds of its exact score and the best square found.
// Bounds hold whatever search found them, so the entries of earlier solves stay good; they are only
// replaced first.
class Table {
public:
    struct Entry {
        uint64_t own = 0;
        uint64_t opp = 0;
        int8_t lower = -64;
        int8_t upper = 64;
        uint8_t move = kNoMove; // a bit index
        uint8_t empties = 0;
        uint8_t date = 0; // the solve that last wrote it
    };

    // Its size, fixed: 16 MB, 2^18 buckets of two entries, each bucket one 64-byte line of the
    // processor's cache. A table four times as large saved under 1 % of the positions of the test set's
    // solves, up to 26 empty squares; the page's memory holds 16 MB as well as the desktop's.
    static constexpr int32_t kBits = 18;

    // The operating system's zeroed pages, taken as the process touches them and never written twice.
    // An entry of zeros is empty, since no position is without discs.
    //
    // Nearly every probe of a deep search misses the caches, and with the system's small pages most
    // also miss the address translation's own cache. On Linux the table asks for 2 MB pages, eight in
    // all. With kEtcEmpties at 9 instead of 10, FForum #33 solved alone in a new process took
    // 0.516 s, now 0.477 s; in the review bench, after thirteen other positions, 1-3 % less (least of
    // seven runs, alternated with the old build). Any solve soon touches all eight pages, which costs
    // less than the small pages' faults did: twenty solvers making one solve of 8 empty squares each
    // took 54 ms, now 14 ms. The request is a hint; without such pages a short solve touches a few
    // small ones, as before.
    Table() : memory_(std::calloc(kBytes + kTableAlign, 1)) {
        if (memory_ == nullptr) throw std::bad_alloc();
        void* aligned = memory_.get();
        size_t room = kBytes + kTableAlign;
        buckets_ = static_cast<Bucket*>(std::align(kTableAlign, kBytes, aligned, room));
        AskForLargePages(buckets_, kBytes);
    }

    void NewSolve() { ++date_; }

    // Starts loading the position's bucket into the cache, to be asked a little later.
    void Prefetch(uint64_t own, uint64_t opp) const { __builtin_prefetch(&buckets_[Index(own, opp)]); }

    const Entry* Find(uint64_t own, uint64_t opp) const {
        const Bucket& bucket = buckets_[Index(own, opp)];
        for (const Entry& e : bucket.entry) {
            if (e.own == own && e.opp == opp) return &e;
        }
        return nullptr;
    }

    // Keeps what a search with window (alpha, beta) found: `best` is exact inside the window, an upper
    // bound at or below alpha and a lower bound at or above beta. The bounds join those already there.
    void Store(uint64_t own, uint64_t opp, int32_t empties, int32_t alpha, int32_t beta, int32_t best,
               int32_t move) {
        Entry& e = SlotFor(own, opp);
        if (best < beta) e.upper = static_cast<int8_t>(std::min<int32_t>(e.upper, best));
        if (best > alpha) e.lower = static_cast<int8_t>(std::max<int32_t>(e.lower, best));
        assert(e.lower <= e.upper);
        if (move != kNoMove) e.move = static_cast<uint8_t>(move);
        e.empties = static_cast<uint8_t>(empties);
        e.date = date_;
    }

private:
    static constexpr size_t kAlign = 64;
    struct alignas(kAlign) Bucket {
        Entry entry[2];
    };
    static_assert(sizeof(Bucket) == kAlign, "a bucket is one line of the cache");
    static constexpr size_t kBytes = sizeof(Bucket) << kBits;
    static_assert(kBytes == EndgameSolver::kTableBytes, "the table is as large as said");

    static size_t Index(uint64_t own, uint64_t opp) {
        uint64_t h = own * 0x9E3779B97F4A7C15ULL ^ (opp + (opp >> 31)) * 0xC2B2AE3D27D4EB4FULL;
        h ^= h >> 29;
        return static_cast<size_t>(h >> (64 - kBits));
    }

    // The position's own entry, or the one it replaces: an older solve's, else the one with fewer empty
    // squares, which took less search to find.
    Entry& SlotFor(uint64_t own, uint64_t opp) {
        Bucket& bucket = buckets_[Index(own, opp)];
        for (Entry& e : bucket.entry) {
            if (e.own == own && e.opp == opp) return e;
        }
        Entry& a = bucket.entry[0];
        Entry& b = bucket.entry[1];
        const int32_t worthA = (a.date == date_ ? 64 : 0) + a.empties;
        const int32_t worthB = (b.date == date_ ? 64 : 0) + b.empties;
        Entry& slot = worthA <= worthB ? a : b;
        slot = Entry{};
        slot.own = own;
        slot.opp = opp;
        return slot;
    }

    struct Free {
        void operator()(void* memory) const { std::free(memory); }
    };
    std::unique_ptr<void, Free> memory_;
    Bucket* buckets_ = nullptr;
    uint8_t date_ = 0;
};

// The empty squares in the shallow searches' order of trial, as a list through square 64 that a move
// leaves and its undoing rejoins, with the quadrants that hold an odd number of them.
class EmptySquares {
public:
    void Reset(uint64_t empty) {
        int32_t squares[64];
        int32_t count = 0;
        for (; empty != 0; empty &= empty - 1) squares[count++] = LowestBit(empty);
        std::stable_sort(squares, squares + count,
                         [](int32_t a, int32_t b) { return SquareRank(a) < SquareRank(b); });
        parity_ = 0;
        int32_t last = kEnd;
        for (int32_t i = 0; i < count; ++i) {
            Link(last, squares[i]);
            last = squares[i];
            parity_ ^= QuadrantOf(squares[i]);
        }
        Link(last, kEnd);
    }

    int32_t First() const { return next_[kEnd]; }
    int32_t After(int32_t square) const { return next_[square]; }
    static bool End(int32_t square) { return square == kEnd; }
    uint32_t Parity() const { return parity_; }

    void Remove(int32_t square) {
        next_[prev_[square]] = next_[square];
        prev_[next_[square]] = prev_[square];
        parity_ ^= QuadrantOf(square);
    }

    void Restore(int32_t square) {
        next_[prev_[square]] = static_cast<uint8_t>(square);
        prev_[next_[square]] = static_cast<uint8_t>(square);
        parity_ ^= QuadrantOf(square);
    }

private:
    static constexpr int32_t kEnd = 64;

    void Link(int32_t from, int32_t to) {
        next_[from] = static_cast<uint8_t>(to);
        prev_[to] = static_cast<uint8_t>(from);
    }

    uint8_t next_[65] = {};
    uint8_t prev_[65] = {};
    uint32_t parity_ = 0;
};

} // namespace endgame

struct EndgameSolver::State {
    Poll poll;
    uint64_t nodes = 0;
    uint64_t nextPoll = kNodesPerPoll;
    bool stopped = false;
    endgame::Table table;
    const int16_t* patternWeights = endgame::PatternWeights();
    endgame::EmptySquares empties;

    // 1. A solve's start, and its end when the poll says so.

    void Begin(uint64_t own, uint64_t opp) {
        assert((own & opp) == 0 && (own | opp) != 0);
        stopped = false;
        nextPoll = nodes + kNodesPerPoll;
        table.NewSolve();
        empties.Reset(~(own | opp));
    }

    bool Stopping() {
        if (nodes >= nextPoll) {
            nextPoll = nodes + kNodesPerPoll;
            if (poll && !poll()) stopped = true;
        }
        return stopped;
    }

    // 2. The last four empty squares: no table, no list, and no order but the quadrants' parity. Each
    //    searches the null window (alpha, alpha + 1) and returns the score, or a bound on the side of
    //    the window where it lies.

    int32_t SolveTwo(uint64_t own, uint64_t opp, int32_t alpha, int32_t x1, int32_t x2) {
        ++nodes;
        int32_t best = -kInfinity;
        uint64_t turned = 0;
        if ((Neighbours(x1) & opp) != 0 && (turned = FlipsByLines(own, opp, x1)) != 0) {
            ++nodes;
            best = -LastSquareScore(opp ^ turned, x2);
            if (best > alpha) return best;
        }
        if ((Neighbours(x2) & opp) != 0 && (turned = FlipsByLines(own, opp, x2)) != 0) {
            ++nodes;
            return std::max(best, -LastSquareScore(opp ^ turned, x1));
        }
        if (best != -kInfinity) return best;
        // Own passes and the opponent plays one of the two, or neither can move.
        best = kInfinity;
        if ((Neighbours(x1) & own) != 0 && (turned = FlipsByLines(opp, own, x1)) != 0) {
            ++nodes;
            best = LastSquareScore(own ^ turned, x2);
            if (best <= alpha) return best;
        }
        if ((Neighbours(x2) & own) != 0 && (turned = FlipsByLines(opp, own, x2)) != 0) {
            ++nodes;
            return std::min(best, LastSquareScore(own ^ turned, x1));
        }
        if (best != kInfinity) return best;
        return FinalScore(own, opp);
    }

    // Three empty squares, one alone in its quadrant first.
    int32_t SolveThree(uint64_t own, uint64_t opp, int32_t alpha, uint32_t odd, int32_t x1, int32_t x2,
                       int32_t x3, bool passed = false) {
        ++nodes;
        if ((odd & QuadrantOf(x1)) == 0) {
            if ((odd & QuadrantOf(x2)) != 0) {
                std::swap(x1, x2);
            } else if ((odd & QuadrantOf(x3)) != 0) {
                std::swap(x1, x3);
            }
        }
        const int32_t orders[3][3] = {{x1, x2, x3}, {x2, x1, x3}, {x3, x1, x2}};
        int32_t best = -kInfinity;
        for (const auto& s : orders) {
            uint64_t turned = 0;
            if ((Neighbours(s[0]) & opp) == 0 || (turned = FlipsByLines(own, opp, s[0])) == 0) continue;
            const int32_t value =
                -SolveTwo(opp ^ turned, own | turned | SquareBit(s[0]), -alpha - 1, s[1], s[2]);
            if (value > alpha) return value;
            best = std::max(best, value);
        }
        if (best != -kInfinity) return best;
        if (passed) return -FinalScore(opp, own);
        return -SolveThree(opp, own, -alpha - 1, odd, x1, x2, x3, true);
    }

    // Four empty squares, those alone in their quadrant first.
    int32_t SolveFour(uint64_t own, uint64_t opp, int32_t alpha, uint32_t odd, const int32_t* x,
                      bool passed = false) {
        ++nodes;
        int32_t order[4];
        int32_t count = 0;
        for (int32_t i = 0; i < 4; ++i) {
            if ((odd & QuadrantOf(x[i])) != 0) order[count++] = x[i];
        }
        for (int32_t i = 0; i < 4; ++i) {
            if ((odd & QuadrantOf(x[i])) == 0) order[count++] = x[i];
        }
        constexpr int32_t kRest[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
        int32_t best = -kInfinity;
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t s = order[i];
            uint64_t turned = 0;
            if ((Neighbours(s) & opp) == 0 || (turned = FlipsByLines(own, opp, s)) == 0) continue;
            const int32_t* rest = kRest[i];
            const int32_t value =
                -SolveThree(opp ^ turned, own | turned | SquareBit(s), -alpha - 1, odd ^ QuadrantOf(s),
                            order[rest[0]], order[rest[1]], order[rest[2]]);
            if (value > alpha) return value;
            best = std::max(best, value);
        }
        if (best != -kInfinity) return best;
        if (passed) return -FinalScore(opp, own);
        return -SolveFour(opp, own, -alpha - 1, odd, x, true);
    }

    // The last four empty squares or fewer, taken from the list.
    int32_t SolveLast(uint64_t own, uint64_t opp, int32_t alpha, int32_t count) {
        int32_t x[4] = {};
        for (int32_t i = 0, s = empties.First(); i < count; ++i, s = empties.After(s)) x[i] = s;
        switch (count) {
        case 4:
            return SolveFour(own, opp, alpha, empties.Parity(), x);
        case 3:
            return SolveThree(own, opp, alpha, empties.Parity(), x[0], x[1], x[2]);
        case 2:
            return SolveTwo(own, opp, alpha, x[0], x[1]);
        case 1:
            ++nodes;
            return LastSquareScore(own, x[0]);
        default:
            return FinalScore(own, opp);
        }
    }

    // 3. A few empty squares: the list in parity order, no table.

    // True, with the bound in `score`, when the opponent's stable discs alone keep own at or below
    // alpha.
    static bool StabilityCut(uint64_t own, uint64_t opp, int32_t alpha, int32_t count, int32_t& score) {
        if (alpha < StabilityAlpha(count)) return false;
        score = 64 - 2 * PopCount(StableDiscs(opp, own));
        return score <= alpha;
    }

    int32_t Shallow(uint64_t own, uint64_t opp, int32_t alpha, int32_t count) {
        if (count <= 4) return SolveLast(own, opp, alpha, count);
        int32_t cut = 0;
        if (StabilityCut(own, opp, alpha, count, cut)) return cut;
        ++nodes;
        int32_t best = -kInfinity;
        const uint32_t parity = empties.Parity();
        for (const uint32_t wanted : {parity, ~parity}) {
            for (int32_t s = empties.First(); !endgame::EmptySquares::End(s); s = empties.After(s)) {
                uint64_t turned = 0;
                if ((wanted & QuadrantOf(s)) == 0 || (Neighbours(s) & opp) == 0 ||
                    (turned = FlipsByLines(own, opp, s)) == 0) {
                    continue;
                }
                empties.Remove(s);
                const int32_t value =
                    -Shallow(opp ^ turned, own | turned | SquareBit(s), -alpha - 1, count - 1);
                empties.Restore(s);
                if (value > alpha) return value;
                best = std::max(best, value);
            }
        }
        if (best != -kInfinity) return best;
        if (LegalMoves(opp, own) == 0) return FinalScore(own, opp);
        return -Shallow(opp, own, -alpha - 1, count);
    }

    // 4. The deeper search: the table, and the moves ordered fastest first.

    // The legal moves with the positions after them and their order of trial: the table's move first,
    // then a move that takes every disc, then the fewest replies left to the opponent (corners counting
    // twice), the most own discs at and beside corners, and the fewest empty squares beside own discs.
    // The weights make each a tie-break of the one before (36 replies at most in practice). Given the
    // table, the buckets of the positions after the moves start loading into the cache while the keys
    // are worked out, ready for the enhanced transposition cut-off and the searches of the moves.
    static int32_t ListMoves(uint64_t own, uint64_t opp, uint64_t moves, int32_t tableMove, Move* list,
                             const endgame::Table* prefetch = nullptr) {
        int32_t count = 0;
        const uint64_t empty = ~(own | opp);
        for (; moves != 0; moves &= moves - 1) {
            Move& m = list[count++];
            m.bit = LowestBit(moves);
            const uint64_t turned = FlipsByLines(own, opp, m.bit);
            m.own = opp ^ turned;
            m.opp = own | turned | SquareBit(m.bit);
            if (prefetch != nullptr) prefetch->Prefetch(m.own, m.opp);
            if (m.bit == tableMove) {
                m.key = kForcedKey + 1;
            } else if (m.own == 0) {
                m.key = kForcedKey;
            } else {
                const uint64_t replies = LegalMoves(m.own, m.opp);
                const int32_t mobility = PopCount(replies) + PopCount(replies & endgame::kCorners);
                const int32_t beside = PopCount(PotentialMoves(m.opp, empty & ~SquareBit(m.bit)));
                m.key = ((36 - mobility) << 12) + (CornerStability(m.opp) << 8) + (64 - beside);
            }
        }
        return count;
    }

    // A guess at how good a position is for its side to move, to order moves by near the root: the
    // final disc difference that its patterns promise (in sixteenths of a disc), and, since fewer moves
    // make a quicker search, the mobility guess. Against the mobility guess alone (which looked five
    // moves ahead from 20 empty squares on), 11 to 24 % fewer positions: FForum #20-#39 218.5 M ->
    // 166.5 M (#33 18.6 M -> 11.8 M), and 10.8, 16.6 and 23.2 % fewer on positions of 20 and 22 empty
    // squares from other self-played games and from WTHOR games.
    int32_t Guess(uint64_t own, uint64_t opp, uint64_t moves) const {
        return endgame::PatternGuess(own, opp, patternWeights) + endgame::MobilityGuess(own, opp, moves);
    }

    // The guess `depth` moves ahead by alpha-beta; a finished game counts for more than any guess.
    int32_t LookAhead(uint64_t own, uint64_t opp, int32_t depth, int32_t alpha, int32_t beta,
                      bool passed = false) {
        const uint64_t moves = LegalMoves(own, opp);
        if (depth == 0) return Guess(own, opp, moves);
        if (moves == 0) {
            if (passed) return kFinishedWeight * FinalScore(own, opp);
            return -LookAhead(opp, own, depth, -beta, -alpha, true);
        }
        int32_t best = -kInfinity * kFinishedWeight;
        for (uint64_t rest = moves; rest != 0 && best < beta; rest &= rest - 1) {
            const int32_t bit = LowestBit(rest);
            const uint64_t turned = FlipsByLines(own, opp, bit);
            ++nodes;
            const int32_t value = -LookAhead(opp ^ turned, own | turned | SquareBit(bit), depth - 1, -beta,
                                             -std::max(alpha, best));
            best = std::max(best, value);
        }
        return best;
    }

    // Orders the moves by a look-ahead of three moves (the move, a reply and an answer, alpha-beta on
    // the guess), each reply left to the opponent counting as two discs against the move besides:
    // fastest first still pays where the guess is unsure. An even number of moves would end with the
    // opponent to move, whose mobility the guess counts as its own, and orders worse.
    void OrderByLookAhead(Move* list, int32_t n) {
        constexpr int32_t kDepth = 2;
        constexpr int32_t kPerReply = 2 * 16;
        for (int32_t i = 0; i < n && !Stopping(); ++i) {
            if (list[i].key >= kForcedKey) continue;
            const int32_t value = -LookAhead(list[i].own, list[i].opp, kDepth, -kInfinity * kFinishedWeight,
                                             kInfinity * kFinishedWeight);
            const int32_t replies = 36 - (list[i].key >> 12); // as ListMoves counts them
            list[i].key = value - kPerReply * replies;
        }
    }

    // The null window (alpha, alpha + 1).
    int32_t Nws(uint64_t own, uint64_t opp, int32_t alpha, int32_t count) {
        if (count <= kShallowEmpties) return Shallow(own, opp, alpha, count);
        if (Stopping()) return 0;
        ++nodes;
        int32_t cut = 0;
        if (StabilityCut(own, opp, alpha, count, cut)) return cut;
        int32_t tableMove = kNoMove;
        if (const endgame::Table::Entry* e = table.Find(own, opp)) {
            if (e->lower > alpha) return e->lower;
            if (e->upper <= alpha) return e->upper;
            tableMove = e->move;
        }
        const uint64_t moves = LegalMoves(own, opp);
        if (moves == 0) {
            if (LegalMoves(opp, own) == 0) return FinalScore(own, opp);
            return -Nws(opp, own, -alpha - 1, count);
        }
        Move list[32];
        // The positions after the moves look themselves up in the table unless they go to Shallow.
        const int32_t n =
            ListMoves(own, opp, moves, tableMove, list, count > kShallowEmpties + 1 ? &table : nullptr);
        if (count >= kLookAheadEmpties) {
            OrderByLookAhead(list, n);
            if (stopped) return 0;
        }
        if (count >= kEtcEmpties) {
            // A move whose position the table already knows to be bad enough for the opponent.
            for (int32_t i = 0; i < n; ++i) {
                const endgame::Table::Entry* e = table.Find(list[i].own, list[i].opp);
                if (e != nullptr && -e->upper > alpha) return -e->upper;
            }
        }
        int32_t best = -kInfinity;
        int32_t bestMove = kNoMove;
        for (int32_t i = 0; i < n; ++i) {
            PickNext(list, i, n);
            const Move& m = list[i];
            empties.Remove(m.bit);
            const int32_t value = -Nws(m.own, m.opp, -alpha - 1, count - 1);
            empties.Restore(m.bit);
            if (stopped) return 0;
            if (value > best) {
                best = value;
                bestMove = m.bit;
                if (value > alpha) break;
            }
        }
        table.Store(own, opp, count, alpha, alpha + 1, best, bestMove);
        return best;
    }

    // The window (alpha, beta): the first move with the whole window, the others with a null window,
    // searched again with the whole one when they turn out better. Sets `bestMove` when given; a root
    // searched so takes no cut-off from the table, which would leave it without a move.
    int32_t Pvs(uint64_t own, uint64_t opp, int32_t alpha, int32_t beta, int32_t count,
                int32_t* bestMove = nullptr) {
        if (Stopping()) return 0;
        if (bestMove != nullptr) *bestMove = kNoMove;
        if (count == 0) return FinalScore(own, opp);
        ++nodes;
        const bool tabled = count > kShallowEmpties;
        int32_t tableMove = kNoMove;
        if (const endgame::Table::Entry* e = tabled ? table.Find(own, opp) : nullptr) {
            if (bestMove == nullptr) {
                if (e->lower >= beta || e->lower == e->upper) return e->lower;
                if (e->upper <= alpha) return e->upper;
            }
            tableMove = e->move;
        }
        const uint64_t moves = LegalMoves(own, opp);
        if (moves == 0) {
            if (LegalMoves(opp, own) == 0) return FinalScore(own, opp);
            return -Pvs(opp, own, -beta, -alpha, count);
        }
        Move list[32];
        const int32_t n = ListMoves(own, opp, moves, tableMove, list);
        if (count >= kLookAheadEmpties) {
            OrderByLookAhead(list, n);
            if (stopped) return 0;
        }
        const int32_t low = alpha;
        int32_t best = -kInfinity;
        int32_t found = kNoMove;
        for (int32_t i = 0; i < n && alpha < beta; ++i) {
            PickNext(list, i, n);
            const Move& m = list[i];
            empties.Remove(m.bit);
            int32_t value = 0;
            if (i == 0) {
                value = -Pvs(m.own, m.opp, -beta, -alpha, count - 1);
            } else {
                value = -Nws(m.own, m.opp, -alpha - 1, count - 1);
                if (!stopped && value > alpha && value < beta)
                    value = -Pvs(m.own, m.opp, -beta, -alpha, count - 1);
            }
            empties.Restore(m.bit);
            if (stopped) return 0;
            if (value > best) {
                best = value;
                found = m.bit;
                alpha = std::max(alpha, value);
            }
        }
        if (tabled) table.Store(own, opp, count, low, beta, best, found);
        if (bestMove != nullptr) *bestMove = found;
        return best;
    }

    // 5. The exact score: null-window searches from a guess, each one moving the guess to the bound it
    //    returns, until the bounds meet (MTD(f)). Near the score they cost a fraction of one search with
    //    the whole window. Sets `bestMove` to a move that reaches the score, or kNoMove for a pass.
    int32_t Exact(uint64_t own, uint64_t opp, int32_t guess, int32_t* bestMove) {
        const int32_t count = 64 - PopCount(own | opp);
        int32_t lower = -64, upper = 64;
        *bestMove = kNoMove;
        while (lower < upper && !stopped) {
            // Scores are even: ask whether the score reaches `target`.
            const int32_t target = guess <= lower ? lower + 2 : guess;
            int32_t move = kNoMove;
            const int32_t value = Pvs(own, opp, target - 1, target, count, &move);
            if (value >= target) {
                lower = value;
                *bestMove = move;
            } else {
                upper = value;
                if (*bestMove == kNoMove) *bestMove = move; // every move fails: any is best
            }
            guess = value;
        }
        return lower;
    }
};

EndgameSolver::EndgameSolver() : state_(std::make_unique<State>()) {}
EndgameSolver::~EndgameSolver() = default;

void EndgameSolver::SetPoll(Poll poll) {
    state_->poll = std::move(poll);
}

uint64_t EndgameSolver::Nodes() const {
    return state_->nodes;
}

bool EndgameSolver::Solve(uint64_t own, uint64_t opp, int32_t& score, int32_t& bestSquare) {
    State& s = *state_;
    s.Begin(own, opp);
    int32_t bit = kNoMove;
    const int32_t value = s.Exact(own, opp, 0, &bit);
    if (s.stopped) return false;
    score = value;
    bestSquare = bit == kNoMove ? -1 : SquareOfBit(bit);
    return true;
}

bool EndgameSolver::SolveWindow(uint64_t own, uint64_t opp, int32_t alpha, int32_t beta, int32_t& score) {
    assert(alpha < beta);
    State& s = *state_;
    s.Begin(own, opp);
    const int32_t count = 64 - PopCount(own | opp);
    const int32_t value =
        beta == alpha + 1 ? s.Nws(own, opp, alpha, count) : s.Pvs(own, opp, alpha, beta, count);
    if (s.stopped) return false;
    score = value;
    return true;
}

bool EndgameSolver::SolveEach(uint64_t own, uint64_t opp, std::vector<SolvedMove>& moves) {
    moves.clear();
    State& s = *state_;
    s.Begin(own, opp);
    Move list[32];
    const int32_t n = State::ListMoves(own, opp, LegalMoves(own, opp), kNoMove, list);
    // Each move's score from the last one's as a first guess: neighbours in the order of trial tend to
    // score alike.
    int32_t guess = 0;
    for (int32_t i = 0; i < n; ++i) {
        PickNext(list, i, n);
        const Move& m = list[i];
        s.empties.Remove(m.bit);
        int32_t reply = kNoMove;
        const int32_t value = -s.Exact(m.own, m.opp, -guess, &reply);
        s.empties.Restore(m.bit);
        if (s.stopped) {
            moves.clear();
            return false;
        }
        moves.push_back({SquareOfBit(m.bit), value});
        guess = value;
    }
    std::sort(moves.begin(), moves.end(), [](const SolvedMove& a, const SolvedMove& b) {
        return a.Score > b.Score || (a.Score == b.Score && a.Square < b.Square);
    });
    return true;
}

} // namespace olv
