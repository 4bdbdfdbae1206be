// The rules: start positions, legality, the order of turned discs, taking moves back, counting.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/GameCore.h"
#include "tests/core/RandomPositions.h"
#include "tests/support/Board.h"

namespace olv {
namespace {

using test::BoardAfterByRule;
using test::CanPlaceByRule;
using test::LegalSquares;
using test::TurnedByRule;

// Copies the recorded turned squares in the order FlipAll wrote them, stopping at the first -1 or
// after 30 entries, so an unterminated record cannot run past the array.
std::vector<int32_t> FlippedList(const MoveRecord& record) {
    std::vector<int32_t> list;
    for (int32_t i = 0; i < 30 && record.Flipped[i] != -1; ++i) list.push_back(record.Flipped[i]);
    return list;
}

// Each arrangement starts with four discs, its diagonal in one colour, and black to move on four
// squares.
TEST(Rules, StartingPositionsAndBlacksLegalSquares) {
    struct Case {
        int32_t arrangement;
        int32_t diagonal; // colour on (3,3) and (4,4)
        std::vector<int32_t> legal;
    };
    const Case cases[] = {
        {0, kWhite, {SquareCode(3, 2), SquareCode(2, 3), SquareCode(5, 4), SquareCode(4, 5)}},
        {1, kBlack, {SquareCode(4, 2), SquareCode(5, 3), SquareCode(2, 4), SquareCode(3, 5)}},
    };
    for (const Case& c : cases) {
        GameCore game;
        // A nonzero Turn and MoveCount before ResetBoard let the checks below show that it clears
        // both.
        game.Turn = 1;
        game.MoveCount = 17;
        game.Arrangement = c.arrangement;
        game.ResetBoard();
        EXPECT_EQ(game.At(3, 3), c.diagonal);
        EXPECT_EQ(game.At(4, 4), c.diagonal);
        EXPECT_EQ(game.At(3, 4), -c.diagonal);
        EXPECT_EQ(game.At(4, 3), -c.diagonal);
        EXPECT_EQ(game.CountDiscs(kBlack), 2);
        EXPECT_EQ(game.CountDiscs(kWhite), 2);
        EXPECT_EQ(game.Turn, 0);
        EXPECT_EQ(game.MoveCount, 0);
        EXPECT_EQ(LegalSquares(game), c.legal) << "arrangement " << c.arrangement;
    }
}

// Black on (3,2) in arrangement 0 turns only (3,3), bracketed by its own disc on (3,4), so the
// record holds the single square 27 = 3 + 8·3.
TEST(Rules, OpeningMoveTurnsOneDiscAndUndoRestoresTheStart) {
    GameCore game;
    game.ResetBoard();
    const GameCore start = game;
    MoveRecord record;
    GameCore::InitMove(record, 3, 2);
    game.FlipAll(record);
    // FlipAll and PutDisc are separate steps: the disc appears and the turn passes only at
    // PutDisc, so callers need both calls, in this order.
    EXPECT_EQ(game.At(3, 2), kEmpty) << "FlipAll does not place the disc";
    EXPECT_EQ(game.Turn, 0) << "FlipAll does not pass the turn";
    game.PutDisc(3, 2);
    EXPECT_EQ(record.FlipCount, 1);
    EXPECT_EQ(FlippedList(record), std::vector<int32_t>{27});
    EXPECT_EQ(record.Flipped[1], -1);
    EXPECT_EQ(game.At(3, 3), kBlack);
    EXPECT_EQ(game.Turn, 1);
    // Undoing must restore the whole board and the turn, compared against the copy taken before
    // the move.
    game.UndoMove(record);
    EXPECT_EQ(std::vector<int32_t>(game.Board, game.Board + 64),
              std::vector<int32_t>(start.Board, start.Board + 64));
    EXPECT_EQ(game.Turn, 0);
    EXPECT_EQ(record.FlipCount, 1) << "UndoMove leaves the record as it was";
}

// Black on (2,2) turns (2,1) going up, then (3,2) and (4,2) going right, nearest first, then (1,1)
// going up-left, giving 10, 19, 20, 9.
TEST(Rules, FlipAllTurnsClockwiseFromUpAndOutwards) {
    GameCore game;
    for (auto [x, y] : {std::pair{2, 1}, {3, 2}, {4, 2}, {1, 1}}) game.At(x, y) = kWhite;
    for (auto [x, y] : {std::pair{2, 0}, {5, 2}, {0, 0}}) game.At(x, y) = kBlack;
    game.Turn = 0;
    MoveRecord record;
    GameCore::InitMove(record, 2, 2);
    game.AnimateFlips = 1; // cleared at the end, and the base class animates nothing
    game.FlipAll(record);
    EXPECT_EQ(record.FlipCount, 4);
    EXPECT_EQ(FlippedList(record), (std::vector<int32_t>{10, 19, 20, 9}));
    EXPECT_EQ(record.Flipped[4], -1);
    EXPECT_EQ(game.AnimateFlips, 0);
}

// (5,0) and (6,0) are white and (7,0) empty, so black on (4,0) finds no black disc closing the
// run.
TEST(Rules, CanPlaceRejects) {
    GameCore game;
    game.ResetBoard();
    // A white run reaching the edge with nothing of black's behind it brackets nothing.
    game.At(7, 0) = kEmpty;
    game.At(6, 0) = kWhite;
    game.At(5, 0) = kWhite;
    struct Case {
        int32_t x, y;
        const char* why;
    };
    const Case cases[] = {
        {3, 3, "occupied"},        {8, 3, "column 8 from a click on the edge"},
        {3, 8, "row 8"},           {-1, 3, "negative column"},
        {3, -20, "negative row"},  {0, 0, "empty square bracketing nothing"},
        {4, 0, "run to the edge"}, {1 << 30, 1 << 30, "huge"},
    };
    // CanPlace must check the range before reading the board, so coordinates as large as 1 << 30
    // answer 0.
    for (const Case& c : cases) EXPECT_EQ(game.CanPlace(c.x, c.y), 0) << c.why;
    // At the start, (2,3) looking right sees white (3,3) then black (4,3), the only case here that
    // brackets.
    EXPECT_EQ(game.CheckLine(0, 3, -1, 0), 0) << "first square off the board";
    EXPECT_EQ(game.CheckLine(2, 3, 0, 1), 0) << "first square is empty";
    EXPECT_EQ(game.CheckLine(2, 3, 1, 0), 1);
    EXPECT_EQ(game.CheckLine(5, 3, -1, 0), 0) << "first square is the mover's own";
}

// Every legal move of random positions of every phase turns exactly the discs the rules say, and only
// the squares the rules allow are legal.
TEST(Rules, RandomPositionsTurnTheDiscsTheRulesSay) {
    // A fixed seed keeps the positions the same on every run.
    std::mt19937 rng(404);
    int32_t moves = 0;
    for (int32_t n = 0; n < 240; ++n) {
        GameCore game;
        // n % 60 sets the move count and n % 2 the arrangement, so even counts come from
        // arrangement 0 and odd counts from arrangement 1, each count four times; a game that ends
        // sooner stops early.
        PlayRandomGame(game, n % 2, n % 60, rng);
        for (int32_t i = 0; i < 64; ++i) {
            const int32_t x = i % 8;
            const int32_t y = i / 8;
            ASSERT_EQ(game.CanPlace(x, y) == 1, CanPlaceByRule(game, x, y))
                << "position " << n << " square " << i;
            if (!game.CanPlace(x, y)) continue;
            // The move is played on a copy so the same position serves every square and the rule
            // functions.
            GameCore after = game;
            MoveRecord record;
            GameCore::InitMove(record, x, y);
            after.FlipAll(record);
            after.PutDisc(x, y);
            std::vector<int32_t> recorded = FlippedList(record);
            // The record is in direction order, so it is sorted before being compared with the
            // rule's list.
            std::sort(recorded.begin(), recorded.end());
            EXPECT_EQ(recorded, TurnedByRule(game, x, y, game.MoverColour()))
                << "position " << n << " square " << i;
            EXPECT_EQ(std::vector<int32_t>(after.Board, after.Board + 64), BoardAfterByRule(game, x, y))
                << "position " << n << " square " << i;
            ++moves;
        }
    }
    // Requires enough legal moves to have been checked that the test is not passing on almost
    // nothing.
    EXPECT_GT(moves, 1000);
}

TEST(Rules, RandomGamesKeepTheDiscCountAndUndoExactly) {
    std::mt19937 rng(20261215);
    for (int32_t game_index = 0; game_index < 200; ++game_index) {
        GameCore game;
        PlayRandomGame(game, game_index % 2, 60, rng);
        // Each move adds one disc and a pass adds none, so the discs always number MoveCount + 4.
        EXPECT_EQ(game.CountDiscs(kBlack) + game.CountDiscs(kWhite), game.MoveCount + 4);
        const GameCore before = game;
        for (int32_t i = 0; i < 64; ++i) {
            if (!game.CanPlace(i % 8, i / 8)) continue;
            MoveRecord record;
            GameCore::InitMove(record, i % 8, i / 8);
            game.FlipAll(record);
            // A legal move turns at least one disc, and the list must be closed by -1 right after
            // its last entry.
            ASSERT_GE(record.FlipCount, 1);
            ASSERT_LE(record.FlipCount, 19);
            ASSERT_EQ(record.Flipped[record.FlipCount], -1);
            game.PutDisc(i % 8, i / 8);
            // The same game is reused for every square, so each undo must restore it exactly or
            // later squares would start from a wrong position.
            game.UndoMove(record);
            ASSERT_EQ(std::vector<int32_t>(game.Board, game.Board + 64),
                      std::vector<int32_t>(before.Board, before.Board + 64));
            ASSERT_EQ(game.Turn, before.Turn);
        }
    }
}

} // namespace
} // namespace olv
