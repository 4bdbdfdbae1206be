// The bitboard rules against the array rules: legal squares, turned discs, weights and leaf counts.
#include <gtest/gtest.h>

#include <random>

#include "ai/Bitboard.h"
#include "ai/BitboardSearch.h"
#include "tests/ai/Positions.h"

namespace olv {
namespace {

// Asks the array rules square by square and sets the bit BitIndex gives each legal (x, y), so the
// result compares directly with LegalMoves.
uint64_t LegalOnBoard(const GameCore& game) {
    uint64_t bits = 0;
    for (int32_t x = 0; x < 8; ++x) {
        for (int32_t y = 0; y < 8; ++y) {
            if (game.CanPlace(x, y)) bits |= SquareBit(BitIndex(x, y));
        }
    }
    return bits;
}

// Leaf count on Board, passes and finished games counted as by the engine's perft.
uint64_t LeavesOnBoard(GameCore& game, int32_t depth) {
    if (depth == 0) return 1;
    uint64_t leaves = 0;
    bool moved = false;
    MoveRecord record;
    for (int32_t k = 0; k < 64; ++k) {
        // Square k is read as x k / 8, y k % 8; the order of the scan does not change the count.
        if (!game.CanPlace(k / 8, k % 8)) continue;
        moved = true;
        GameCore::InitMove(record, k / 8, k % 8);
        game.FlipAll(record);
        game.PutDisc(k / 8, k % 8);
        leaves += LeavesOnBoard(game, depth - 1);
        game.UndoMove(record);
    }
    if (moved) return leaves;
    // With no square the mover passes: the pass uses up one ply if the opponent can move, and a
    // game neither side can continue counts as one leaf; the turn is flipped back so the caller's
    // position is unchanged.
    game.Turn ^= 1;
    leaves = game.SideCanMove() ? LeavesOnBoard(game, depth - 1) : 1;
    game.Turn ^= 1;
    return leaves;
}

// Positions of every phase from both arrangements, either side to move.
template <class Check> void ForRandomPositions(int32_t count, uint32_t seed, Check check) {
    std::mt19937 rng(seed);
    for (int32_t n = 0; n < count; ++n) {
        GameCore game;
        // The arrangement alternates with n and the moves played grow from 0 to 60 across the run:
        // with count 400, n 200 plays 12200 / 400 = 30 moves.
        PlayRandomGame(game, n % 2, n * 61 / count, rng);
        if (n % 5 == 0) game.Turn ^= 1; // the side whose turn it is not, too
        SCOPED_TRACE(testing::Message() << "position " << n << " after " << game.MoveCount << " moves");
        check(game);
    }
}

TEST(Bitboard, LegalSquaresAndTurnedDiscsMatchTheArrayRules) {
    ForRandomPositions(400, 11, [](GameCore& game) {
        const uint64_t own = DiscsOf(game, game.MoverColour());
        const uint64_t opp = DiscsOf(game, -game.MoverColour());
        const uint64_t legal = LegalMoves(own, opp);
        ASSERT_EQ(legal, LegalOnBoard(game));
        for (int32_t k = 0; k < 64; ++k) {
            // Occupied squares are never legal, so only empty ones are checked.
            if ((own | opp) & SquareBit(k)) continue;
            if (!(legal & SquareBit(k))) {
                EXPECT_EQ(Flips(own, opp, k), 0u) << "square " << k << " brackets nothing";
                continue;
            }
            // A copy takes the move, leaving the position for the next square; the discs the mover
            // gains in the copy are compared with the discs Flips turns.
            GameCore after = game;
            MoveRecord record;
            GameCore::InitMove(record, k / 8, k % 8);
            after.FlipAll(record);
            EXPECT_EQ(Flips(own, opp, k), DiscsOf(after, game.MoverColour()) & ~own) << "square " << k;
        }
    });
}

TEST(Bitboard, WeightBalanceIsTheSquareTerm) {
    ForRandomPositions(100, 12, [](GameCore& game) {
        ComputerPlayer player;
        // Only the GameCore part is assigned, so EvalSquares scores exactly this board.
        static_cast<GameCore&>(player) = game;
        const uint64_t white = DiscsOf(game, kWhite);
        const uint64_t black = DiscsOf(game, kBlack);
        EXPECT_EQ(WeightBalance(white, black), player.EvalSquares());
    });
}

TEST(Bitboard, LeafCountsMatchTheArrayCountThroughPassesAndFinishedGames) {
    ForRandomPositions(30, 13, [](GameCore& game) {
        const uint64_t own = DiscsOf(game, game.MoverColour());
        const uint64_t opp = DiscsOf(game, -game.MoverColour());
        EXPECT_EQ(CountLeaves(own, opp, 4), LeavesOnBoard(game, 4));
    });
    // Positions at a forced pass, searched seven plies deep so that passes fall inside the count.
    std::mt19937 rng(14);
    for (int32_t n = 0; n < 20; ++n) {
        GameCore game;
        PlayToAForcedPass(game, rng);
        const uint64_t own = DiscsOf(game, game.MoverColour());
        const uint64_t opp = DiscsOf(game, -game.MoverColour());
        EXPECT_EQ(CountLeaves(own, opp, 7), LeavesOnBoard(game, 7)) << "after " << game.MoveCount << " moves";
    }
    // Leaf counts from the standard start for depths 1 to 9, black to move first, so black's discs
    // are own.
    const uint64_t published[] = {4, 12, 56, 244, 1396, 8200, 55092, 390216, 3005288};
    GameCore start;
    start.ResetBoard();
    const uint64_t own = DiscsOf(start, kBlack);
    const uint64_t opp = DiscsOf(start, kWhite);
    for (int32_t d = 1; d <= 9; ++d) EXPECT_EQ(CountLeaves(own, opp, d), published[d - 1]) << "depth " << d;
}

} // namespace
} // namespace olv
