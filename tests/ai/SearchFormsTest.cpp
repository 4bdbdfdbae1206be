// The reference search on bitboards against the same search on Board: the same move, value, node count and
// hook calls.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ai/Bitboard.h"
#include "ai/ComputerPlayer.h"
#include "tests/ai/Positions.h"
#include "tests/support/CountingPlayer.h"

namespace olv {
namespace {

using test::CountingPlayer;

struct Call {
    uint8_t maximizing;
    int32_t depth;
    int32_t alpha, beta;
};

struct Outcome {
    int32_t result;
    uint64_t nodes;
    uint64_t hookCalls;
};

Outcome RunForm(CountingPlayer& game, bool onBoard, const Call& call) {
    game.SearchNodes = 0;
    game.HookCalls = 0;
    const int32_t result = onBoard
                               ? game.SearchOnBoard(call.maximizing, call.depth, 1, call.alpha, call.beta)
                               : game.SearchReference(call.maximizing, call.depth, 1, call.alpha, call.beta);
    return {result, game.SearchNodes, game.HookCalls};
}

// Runs both forms on the game's position and expects the same outcome and an untouched game.
void ExpectSameOutcome(CountingPlayer& game, const Call& call) {
    const GameCore before = game;
    const Outcome board = RunForm(game, true, call);
    const Outcome bits = RunForm(game, false, call);
    EXPECT_EQ(bits.result, board.result);
    EXPECT_EQ(bits.nodes, board.nodes);
    EXPECT_EQ(bits.hookCalls, board.hookCalls);
    EXPECT_EQ(bits.hookCalls, bits.nodes);
    EXPECT_EQ(std::vector<int32_t>(game.Board, game.Board + 64),
              std::vector<int32_t>(before.Board, before.Board + 64));
    EXPECT_EQ(game.Turn, before.Turn);
    EXPECT_EQ(game.MoveCount, before.MoveCount);
}

// A random position after `moves` moves, set up as ComputerTurn leaves it before its root call.
void PlaceAfter(CountingPlayer& game, int32_t arrangement, int32_t moves, int32_t difficulty,
                std::mt19937& rng) {
    PlayRandomGame(game, arrangement, moves, rng);
    game.ComputerIsBlack = static_cast<uint8_t>(rng() % 2);
    game.Difficulty = difficulty;
    game.SearchDepth = DepthTable[difficulty];
    game.SearchDepth = game.RootDepth();
}

uint64_t NodesOnBitboards(const ComputerPlayer& game) {
    ComputerPlayer copy = game;
    copy.SearchNodes = 0;
    copy.SearchReference(1, copy.SearchDepth, 1, kSearchLowest, kSearchHighest);
    return copy.SearchNodes;
}

// The root call of the game, then the same position as an inner node of the given kind, whose value
// is compared, with cut-offs against a bound near the scores.
void ExpectSameAtRootAndInside(CountingPlayer& game, uint8_t maximizing, std::mt19937& rng) {
    const int32_t depth = game.SearchDepth;
    ExpectSameOutcome(game, {1, depth, kSearchLowest, kSearchHighest});
    game.SearchDepth = depth + 1;
    const int32_t bound = static_cast<int32_t>(rng() % 81) - 40;
    ExpectSameOutcome(game, {maximizing, depth, bound, bound + static_cast<int32_t>(rng() % 9)});
    game.SearchDepth = depth;
}

TEST(SearchForms, AgreeOnRandomPositionsOfEveryPhaseAndStrength) {
    std::mt19937 rng(2024);
    const int32_t count = 300;
    int32_t hardSearches = 0;
    for (int32_t n = 0; n < count; ++n) {
        CountingPlayer game;
        PlaceAfter(game, n % 2, n * 60 / count, n % 3, rng);
        // The reference is slow: a search too big for it (often HARD in the middle game, always 12 plies
        // in the endgame, which has its own test) is taken one strength lower.
        while (game.Difficulty > 0 && NodesOnBitboards(game) > 30000) {
            --game.Difficulty;
            game.SearchDepth = DepthTable[game.Difficulty];
            game.SearchDepth = game.RootDepth();
        }
        hardSearches += game.Difficulty == 2;
        SCOPED_TRACE(testing::Message()
                     << "position " << n << " after " << game.MoveCount << " moves at depth "
                     << game.SearchDepth << ", computer black " << int(game.ComputerIsBlack));
        ExpectSameAtRootAndInside(game, static_cast<uint8_t>(n % 2), rng);
    }
    EXPECT_GT(hardSearches, 20);
}

TEST(SearchForms, AgreeWhereAReplyMustBeAPass) {
    std::mt19937 rng(77);
    for (int32_t n = 0; n < 40; ++n) {
        CountingPlayer game;
        PlayToAForcedPass(game, rng);
        game.ComputerIsBlack = static_cast<uint8_t>(n % 2);
        game.SearchDepth = 2 + n % 5;
        SCOPED_TRACE(testing::Message() << "position " << n << " after " << game.MoveCount << " moves");
        ExpectSameAtRootAndInside(game, static_cast<uint8_t>(n / 2 % 2), rng);
    }
}

TEST(SearchForms, AgreeAtTwelvePliesInTheEndgame) {
    std::mt19937 rng(48);
    for (int32_t moves : {48, 50, 53, 55, 57, 59}) {
        CountingPlayer game;
        PlaceAfter(game, moves % 2, moves, 2, rng);
        ASSERT_EQ(game.SearchDepth, 12);
        SCOPED_TRACE(testing::Message() << "after " << game.MoveCount << " moves");
        ExpectSameOutcome(game, {1, 12, kSearchLowest, kSearchHighest});
    }
}

TEST(SearchForms, TheBoardShowsTheRootWhileTheHookRuns) {
    std::mt19937 rng(5);
    CountingPlayer game;
    PlaceAfter(game, 0, 30, 1, rng);
    game.RootBoard.assign(game.Board, game.Board + 64);
    game.RootTurn = game.Turn;
    game.WatchBoard = true;
    const Outcome bits = RunForm(game, false, {1, game.SearchDepth, kSearchLowest, kSearchHighest});
    EXPECT_GT(bits.hookCalls, 100u);
    EXPECT_FALSE(game.BoardChanged);
    // The game's own search, too.
    game.HookCalls = 0;
    game.Search(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest);
    EXPECT_GT(game.HookCalls, 100u);
    EXPECT_FALSE(game.BoardChanged);
}

} // namespace
} // namespace olv
