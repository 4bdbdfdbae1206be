// The evaluation's terms and signs, and the search's choices, cut-offs, passes and event hook.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ai/ComputerPlayer.h"
#include "tests/core/RandomPositions.h"
#include "tests/support/CountingPlayer.h"

namespace olv {
namespace {

using test::CountingPlayer;

// Plain minimax over the same leaves, letting the later of equal moves win; passes use a ply. Counts
// in `passes` the passes it meets below the root.
int32_t Minimax(ComputerPlayer& game, bool maximizing, int32_t depth, bool passAllowed, int32_t* bestSquare,
                int32_t* passes = nullptr) {
    if (depth == 0) return game.Evaluate();
    int32_t best = maximizing ? -100000 : 100000;
    bool found = false;
    MoveRecord record;
    for (int32_t x = 0; x < 8; ++x) {
        for (int32_t y = 0; y < 8; ++y) {
            if (!game.CanPlace(x, y)) continue;
            found = true;
            GameCore::InitMove(record, x, y);
            game.FlipAll(record);
            game.PutDisc(x, y);
            const int32_t v = Minimax(game, !maximizing, depth - 1, true, nullptr, passes);
            game.UndoMove(record);
            if (maximizing ? v >= best : v <= best) {
                best = v;
                if (bestSquare) *bestSquare = SquareCode(x, y);
            }
        }
    }
    if (found) return best;
    if (!passAllowed) return game.Evaluate();
    if (passes != nullptr && bestSquare == nullptr) ++*passes;
    game.Turn ^= 1;
    const int32_t v = Minimax(game, !maximizing, depth - 1, false, nullptr, passes);
    game.Turn ^= 1;
    return v;
}

ComputerPlayer AfterBlackOpensOn32(uint8_t computerIsBlack) {
    ComputerPlayer game;
    game.ResetBoard();
    MoveRecord record;
    GameCore::InitMove(record, 3, 2);
    game.FlipAll(record);
    game.PutDisc(3, 2);
    game.MoveCount = 1;
    game.ComputerIsBlack = computerIsBlack;
    return game;
}

TEST(Evaluation, OpeningExamplesWithTheComputersSign) {
    struct Case {
        uint8_t computerIsBlack;
        int32_t moveCount;
        int32_t squares, mobility, discs, evaluate;
    };
    // The mobility term already carries the computer's sign, so a computer playing black scores
    // -squares + mobility: -1 + -9 = -10.
    const Case cases[] = {
        {0, 1, 1, 9, -3, 10},  {1, 1, 1, -9, -3, -10}, {0, 48, 1, 9, -3, 10},
        {0, 49, 1, 9, -3, -3}, {1, 49, 1, -9, -3, 3},
    };
    for (const Case& c : cases) {
        ComputerPlayer game = AfterBlackOpensOn32(c.computerIsBlack);
        game.MoveCount = c.moveCount;
        SCOPED_TRACE(testing::Message()
                     << "computerIsBlack " << int(c.computerIsBlack) << " moves " << c.moveCount);
        EXPECT_EQ(game.EvalSquares(), c.squares);
        EXPECT_EQ(game.EvalMobility(), c.mobility);
        EXPECT_EQ(game.EvalDiscs(), c.discs);
        EXPECT_EQ(game.Evaluate(), c.evaluate);
    }
}

TEST(Evaluation, StartPositionsCornerAndNoMobility) {
    for (int32_t arrangement : {0, 1}) {
        ComputerPlayer game;
        game.Arrangement = arrangement;
        game.ResetBoard();
        EXPECT_EQ(game.EvalSquares(), 0);
    }
    ComputerPlayer corner;
    corner.At(0, 0) = kWhite;
    corner.At(1, 1) = kBlack;
    EXPECT_EQ(corner.EvalSquares(), 61);
    EXPECT_EQ(corner.EvalMobility(), 0) << "black to move has no legal square";
    EXPECT_EQ(corner.Evaluate(), 61);
}

TEST(Search, OpeningChoicesAndTheEasyReply) {
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
        for (auto [arrangement, expected] : {std::pair{0, 37}, {1, 29}}) {
            ComputerPlayer game;
            game.Arrangement = arrangement;
            game.ResetBoard();
            game.ComputerIsBlack = 1;
            game.Difficulty = difficulty;
            game.SearchDepth = DepthTable[difficulty];
            EXPECT_EQ(game.Search(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest), expected)
                << "difficulty " << difficulty << " arrangement " << arrangement;
        }
    }
    ComputerPlayer reply = AfterBlackOpensOn32(0);
    reply.SearchDepth = DepthTable[0];
    EXPECT_EQ(reply.Search(1, 1, 1, kSearchLowest, kSearchHighest), SquareCode(2, 2));
}

TEST(Search, CutOffsNeedAStrictInequality) {
    // White to move after black's (3,2), one ply above the leaves. Its replies in scan order are (2,2),
    // (2,4), (4,2); the first is the best for white, scoring -9 for a computer playing white and 9 for
    // one playing black, and the later ones score worse for white.
    struct Case {
        uint8_t computerIsBlack;
        uint8_t maximizing;
        int32_t alpha, beta; // the parent's running value is the one the node cuts against
        int32_t result;
        uint64_t nodes;
    };
    const Case cases[] = {
        {0, 1, 0, -10, -9, 2},                       // -9 beats the parent's -10: cut after one reply
        {0, 1, 0, -9, -9, 4},                        // equal to the parent's value: searched to the end
        {0, 1, 0, kSearchHighest, -9, 4},            //
        {1, 0, 10, 0, 9, 2},                         // the minimising twin
        {1, 0, 9, 0, 9, 4},                          //
        {1, 0, kSearchLowest, kSearchHighest, 9, 4}, //
    };
    for (const Case& c : cases) {
        ComputerPlayer game = AfterBlackOpensOn32(c.computerIsBlack);
        game.SearchDepth = 99; // not the root
        game.SearchNodes = 0;
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " beta " << c.beta);
        EXPECT_EQ(game.Search(c.maximizing, 1, 1, c.alpha, c.beta), c.result);
        EXPECT_EQ(game.SearchNodes, c.nodes);
    }
}

TEST(Search, AgreesWithPlainMinimaxAndRestoresThePosition) {
    std::mt19937 rng(7);
    int32_t passesSeen = 0;
    for (int32_t n = 0; n < 120; ++n) {
        CountingPlayer game;
        PlayRandomGame(game, n % 2, std::uniform_int_distribution<int32_t>(0, 58)(rng), rng);
        if (!game.SideCanMove()) continue;
        game.ComputerIsBlack = static_cast<uint8_t>(n % 3 == 0 ? 1 - game.Turn : game.Turn == 0);
        const int32_t depth = 1 + n % 4;
        game.SearchDepth = depth;
        const GameCore before = game;

        int32_t expectedSquare = -1;
        const int32_t expectedValue = Minimax(game, true, depth, true, &expectedSquare, &passesSeen);
        EXPECT_EQ(game.Search(1, depth, 1, kSearchLowest, kSearchHighest), expectedSquare) << "game " << n;
        EXPECT_EQ(game.HookCalls, game.SearchNodes) << "the hook runs at every node";

        game.SearchDepth = 99; // the same node as an inner node answers with its value
        EXPECT_EQ(game.Search(1, depth, 1, kSearchLowest, kSearchHighest), expectedValue) << "game " << n;
        EXPECT_EQ(std::vector<int32_t>(game.Board, game.Board + 64),
                  std::vector<int32_t>(before.Board, before.Board + 64));
        EXPECT_EQ(game.Turn, before.Turn);
    }
    EXPECT_GT(passesSeen, 0) << "no position of the set has a pass below the root";
}

TEST(Search, PassBelowTheRootUsesAPly) {
    // Black to move on (7,7) ends white's only chances: white must pass, black moves again.
    ComputerPlayer game;
    for (int32_t x = 0; x < 8; ++x) {
        for (int32_t y = 0; y < 8; ++y) game.At(x, y) = kBlack;
    }
    game.At(7, 7) = kEmpty;
    game.At(6, 7) = kWhite;
    game.At(0, 0) = kEmpty;
    game.At(1, 0) = kWhite;
    game.Turn = 0;
    game.MoveCount = 58;
    game.ComputerIsBlack = 1;
    game.SearchDepth = 99;
    // Depth 2 below a black move: white passes (ply 2), the leaf is scored with black to move.
    CountingPlayer counter;
    static_cast<ComputerPlayer&>(counter) = game;
    counter.SearchNodes = 0;
    int32_t square = -1;
    const int32_t expected = Minimax(game, true, 2, true, &square);
    EXPECT_EQ(counter.Search(1, 2, 1, kSearchLowest, kSearchHighest), expected);
    // Root, two moves, a pass node below each, and its leaf: 1 + 2 * 2 nodes.
    EXPECT_EQ(counter.SearchNodes, 5u);
    EXPECT_EQ(counter.HookCalls, 5u);
}

TEST(Search, RootDepthDeepensForTheEndgame) {
    struct Case {
        int32_t difficulty, moveCount, depth;
    };
    const Case cases[] = {{0, 47, 1}, {0, 55, 1}, {1, 47, 4}, {1, 48, 6}, {2, 47, 6}, {2, 48, 12}};
    for (const Case& c : cases) {
        ComputerPlayer game;
        game.Difficulty = c.difficulty;
        game.SearchDepth = DepthTable[c.difficulty];
        game.MoveCount = c.moveCount;
        EXPECT_EQ(game.RootDepth(), c.depth) << c.difficulty << " at " << c.moveCount;
    }
}

} // namespace
} // namespace olv
