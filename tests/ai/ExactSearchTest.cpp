// The game's search against the reference search: the same square at the root, ties included, on random,
// pass-forcing and tournament positions; the hook at every node; a search abandoned from the hook.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ai/ComputerPlayer.h"
#include "tests/ai/Positions.h"
#include "tests/support/Board.h"
#include "tests/support/CountingPlayer.h"
#include "tests/support/Required.h"

namespace olv {
namespace {

using test::CountingPlayer;

// Sets up the root call as ComputerTurn does: the depth for the strength, deeper from move 48.
void SetStrength(ComputerPlayer& game, int32_t difficulty) {
    game.Difficulty = difficulty;
    game.SearchDepth = DepthTable[difficulty];
    game.SearchDepth = game.RootDepth();
}

int32_t Reference(const ComputerPlayer& game) {
    ComputerPlayer copy = game;
    return copy.SearchReference(1, copy.SearchDepth, 1, kSearchLowest, kSearchHighest);
}

// Both searches from the game's root call: the same square, the hook at every node the game's search
// visits, and the position untouched.
void ExpectSameSquare(const ComputerPlayer& position) {
    CountingPlayer game;
    static_cast<ComputerPlayer&>(game) = position;
    game.SearchNodes = 0;
    const int32_t square = game.Search(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest);
    ASSERT_EQ(square, Reference(position));
    EXPECT_EQ(game.HookCalls, game.SearchNodes);
    EXPECT_EQ(std::vector<int32_t>(game.Board, game.Board + 64),
              std::vector<int32_t>(position.Board, position.Board + 64));
    EXPECT_EQ(game.Turn, position.Turn);
}

TEST(ExactSearch, ChoosesTheReferenceSquareOnRandomPositionsOfEveryPhaseStrengthAndColour) {
    std::mt19937 rng(1212);
    int32_t searched = 0;
    for (int32_t n = 0; n < 2160; ++n) {
        ComputerPlayer game;
        PlayRandomGame(game, n % 2, n % 60, rng);
        if (!game.SideCanMove()) continue;
        // Mostly the computer to move, as in the game; one in four the other way round, which the
        // search also allows (the evaluation's signs then count for the side not to move).
        game.ComputerIsBlack = static_cast<uint8_t>((game.Turn == 0) != (n % 4 == 3));
        SetStrength(game, n / 60 % 3);
        SCOPED_TRACE(testing::Message()
                     << "position " << n << " after " << game.MoveCount << " moves, difficulty "
                     << game.Difficulty << ", computer black " << int(game.ComputerIsBlack));
        ExpectSameSquare(game);
        ++searched;
    }
    EXPECT_GT(searched, 2050);
}

TEST(ExactSearch, ChoosesTheReferenceSquareWhereAReplyMustBeAPass) {
    std::mt19937 rng(4545);
    for (int32_t n = 0; n < 300; ++n) {
        ComputerPlayer game;
        PlayToAForcedPass(game, rng);
        game.ComputerIsBlack = static_cast<uint8_t>((game.Turn == 0) != (n % 3 == 2));
        // Every depth from 1 to 12, whatever the move count.
        game.SearchDepth = 1 + n % 12;
        SCOPED_TRACE(testing::Message() << "position " << n << " after " << game.MoveCount
                                        << " moves at depth " << game.SearchDepth);
        ExpectSameSquare(game);
    }
}

// A game of the computer against itself, as the game plays it: `openingMoves` random moves (drawn with
// rng() alone, the same on every standard library), then the game's search for both sides at `difficulty`,
// passing when it must. `visit` sees every position whose side to move has a square, before its move.
template <class Visit>
void PlayComputerGame(uint32_t seed, int32_t openingMoves, int32_t difficulty, Visit visit) {
    std::mt19937 rng(seed);
    ComputerPlayer game;
    game.Arrangement = static_cast<int32_t>(seed % 2);
    game.ResetBoard();
    while (true) {
        if (!game.SideCanMove()) {
            game.Turn ^= 1;
            if (!game.SideCanMove()) return; // neither side can move
        }
        int32_t square;
        if (game.MoveCount < openingMoves) {
            const std::vector<int32_t> legal = test::LegalSquares(game);
            square = legal[rng() % legal.size()];
        } else {
            visit(static_cast<const ComputerPlayer&>(game));
            game.ComputerIsBlack = static_cast<uint8_t>(game.Turn == 0);
            SetStrength(game, difficulty);
            square = game.Search(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest);
        }
        PlaySquare(game, square);
    }
}

// The endgame as the computer reaches it against itself, whatever test data this machine has: every
// position from move 40 on, at every strength, the computer playing the side to move.
TEST(ExactSearch, ChoosesTheReferenceSquareThroughComputerGamesToTheEnd) {
    const int32_t games = 6;
    int32_t searched = 0;
    for (int32_t g = 0; g < games; ++g) {
        PlayComputerGame(1000 + g, 4 + g % 3, g % 3, [&](ComputerPlayer position) {
            if (position.MoveCount < 40) return;
            position.ComputerIsBlack = static_cast<uint8_t>(position.Turn == 0);
            for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
                SetStrength(position, difficulty);
                SCOPED_TRACE(testing::Message() << "computer game " << g << " before move "
                                                << position.MoveCount + 1 << ", difficulty " << difficulty);
                ExpectSameSquare(position);
                ++searched;
            }
        });
    }
    EXPECT_GT(searched, games * 3 * 15);
}

// Every position of the first `games` tournament games in which the side to move has a square, at every
// strength, the computer playing the side to move: black in some positions, white in the others.
TEST(ExactSearch, ChoosesTheReferenceSquareThroughTournamentGames) {
    std::ifstream file(OLV_TESTDATA_DIR "/wthor-games.txt");
    if (!file) OLV_MISSING("no " OLV_TESTDATA_DIR "/wthor-games.txt");
    const int32_t games = 24;
    std::string line;
    int32_t searched = 0;
    for (int32_t number = 1; number <= games && std::getline(file, line); ++number) {
        ComputerPlayer game;
        game.ResetBoard();
        std::istringstream moves(line.substr(0, line.find('|')));
        std::string move;
        while (moves >> move) {
            if (!game.SideCanMove()) game.Turn ^= 1; // passes are not written
            game.ComputerIsBlack = static_cast<uint8_t>(game.Turn == 0);
            for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
                SetStrength(game, difficulty);
                SCOPED_TRACE(testing::Message() << "game " << number << " before move " << game.MoveCount + 1
                                                << ", difficulty " << difficulty);
                ExpectSameSquare(game);
                ++searched;
            }
            const int32_t x = move[0] - '0';
            const int32_t y = move[2] - '0';
            ASSERT_TRUE(game.CanPlace(x, y)) << "game " << number << " move " << move;
            MoveRecord record;
            GameCore::InitMove(record, x, y);
            game.FlipAll(record);
            game.PutDisc(x, y);
            ++game.MoveCount;
        }
    }
    EXPECT_GT(searched, games * 150);
}

// Ties at the root go to the later square in scan order, whichever order the search tries its moves in:
// from either start every opening scores alike, and the last of them is chosen.
TEST(ExactSearch, TiesAtTheRootGoToTheLaterSquare) {
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
        for (auto [arrangement, expected] : {std::pair{0, SquareCode(5, 4)}, {1, SquareCode(5, 3)}}) {
            ComputerPlayer game;
            game.Arrangement = arrangement;
            game.ResetBoard();
            game.ComputerIsBlack = 1;
            SetStrength(game, difficulty);
            EXPECT_EQ(game.Search(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest), expected)
                << "difficulty " << difficulty << " arrangement " << arrangement;
        }
    }
}

// The hook may throw, as the game's does on a quit request: the position is untouched and the next
// search, which shares the transposition table, still chooses the reference square.
TEST(ExactSearch, ASearchAbandonedFromTheHookLeavesNothingBehind) {
    std::mt19937 rng(99);
    for (int32_t n = 0; n < 20; ++n) {
        CountingPlayer game;
        PlayRandomGame(game, n % 2, 30 + n, rng);
        if (!game.SideCanMove()) continue;
        game.ComputerIsBlack = static_cast<uint8_t>(game.Turn == 0);
        SetStrength(game, 2);
        const GameCore before = game;
        game.Search(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest);
        // Somewhere along the whole search.
        game.ThrowAt = 1 + game.HookCalls * static_cast<uint64_t>(n + 1) / 21;
        game.HookCalls = 0;
        bool thrown = false;
        try {
            game.Search(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest);
        } catch (const CountingPlayer::Abandoned&) {
            thrown = true;
        }
        EXPECT_TRUE(thrown) << "position " << n;
        EXPECT_EQ(std::vector<int32_t>(game.Board, game.Board + 64),
                  std::vector<int32_t>(before.Board, before.Board + 64));
        EXPECT_EQ(game.Turn, before.Turn);
        game.ThrowAt = 0;
        EXPECT_EQ(game.Search(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest), Reference(game))
            << "position " << n;
    }
}

// Every other call answers with the node's value, which depends on the window given: the reference
// search's answer.
TEST(ExactSearch, CallsOtherThanTheGamesRootAreTheReferenceSearch) {
    std::mt19937 rng(31);
    for (int32_t n = 0; n < 60; ++n) {
        CountingPlayer game;
        PlayRandomGame(game, n % 2, n, rng);
        game.ComputerIsBlack = static_cast<uint8_t>(n % 2);
        game.SearchDepth = 3;
        const int32_t bound = static_cast<int32_t>(rng() % 81) - 40;
        struct Call {
            uint8_t maximizing;
            int32_t depth, alpha, beta;
        };
        // An inner node, a minimising root, a root with a bound it may cut against.
        for (const Call& c : {Call{1, 2, bound, bound + 3}, Call{0, 3, kSearchLowest, kSearchHighest},
                              Call{1, 3, kSearchLowest, bound}}) {
            ComputerPlayer reference = game;
            reference.SearchNodes = 0;
            game.SearchNodes = 0;
            EXPECT_EQ(game.Search(c.maximizing, c.depth, 1, c.alpha, c.beta),
                      reference.SearchReference(c.maximizing, c.depth, 1, c.alpha, c.beta))
                << "position " << n;
            EXPECT_EQ(game.SearchNodes, reference.SearchNodes);
        }
    }
}

} // namespace
} // namespace olv
