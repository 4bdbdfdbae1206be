// A request to end the program before or during the computer's search: the search stops at its next
// dispatch or never starts, no reply is played, and the press's handling ends with the position as the
// human left it; a game the reply would have won unlocks no board.
#include <gtest/gtest.h>

#include <random>

#include "tests/core/RandomPositions.h"
#include "tests/support/Board.h"
#include "tests/support/GameFixture.h"

namespace olv::test {
namespace {

class QuitInSearch : public GameTest {
protected:
    // A game at HARD after 47 random moves with the human, black, to move: the reply searches 12 plies.
    void SetUpLateHardGame() {
        form.Difficulty = 2;
        form.Mode = 0;
        SetPosition(RandomGameBlackToMove(5, 47));
        humanMove = FirstLegalSquare(form);
    }

    void PressHumanMove() {
        form.FormMouseDown(MouseButton::Left, ssLeft, SquarePixel(humanMove % 8), SquarePixel(humanMove / 8));
    }

    int32_t humanMove = -1;
};

TEST_F(QuitInSearch, TheSearchStopsAtItsNextDispatchAndNoReplyIsPlayed) {
    SetUpLateHardGame();
    platform.SearchDispatchEvery = 1;
    // Handled as the search starts; it queues the request, which arrives while the search runs.
    platform.QueueOther([this](WindowEvents&) { platform.QueueCloseRequest(); });
    PressHumanMove();

    EXPECT_EQ(platform.SearchCalls, 1) << "the quit state is looked at with every dispatch";
    EXPECT_EQ(form.MoveCount, 48) << "the human's move is kept, the computer's reply is not played";
    EXPECT_EQ(form.Turn, 1);
    EXPECT_EQ(form.Busy, 0);
    EXPECT_EQ(form.AnimateFlips, 0);
    EXPECT_EQ(form.Stage, 2);
}

TEST_F(QuitInSearch, WithoutARequestTheSameSearchRunsOnAndReplies) {
    SetUpLateHardGame();
    platform.SearchDispatchEvery = 1;
    PressHumanMove();

    EXPECT_GT(platform.SearchCalls, 1) << "a 12-ply search is longer than the stop above";
    EXPECT_GE(form.MoveCount, 49);
}

// The human's move ends one short of a full board and the computer's only reply would fill it with the
// human ahead: a won game that unlocks the next board.
class QuitBeforeTheReply : public GameTest {
protected:
    void SetUpWinningFinish() {
        std::mt19937 rng(11);
        for (int32_t attempt = 0; attempt < 20000 && humanMove < 0; ++attempt) {
            GameCore position;
            PlayRandomGame(position, 0, 58, rng);
            if (position.MoveCount != 58 || position.Turn != 0) continue;
            for (int32_t i : LegalSquares(position)) {
                if (humanMove < 0 && ReplyFillsTheBoardAndBlackWins(position, i)) {
                    SetPosition(position);
                    humanMove = i;
                }
            }
        }
        ASSERT_GE(humanMove, 0);
    }

    static bool ReplyFillsTheBoardAndBlackWins(GameCore game, int32_t move) {
        PlaySquare(game, move);
        const std::vector<int32_t> replies = LegalSquares(game);
        if (replies.empty()) return false;
        PlaySquare(game, replies.back());
        return game.CountDiscs(kBlack) > 32;
    }

    // The settings as the end of the program writes them.
    std::vector<uint8_t> SavedSettings() {
        form.FormDestroy();
        return platform.Files[kSettingsFileName];
    }

    int32_t humanMove = -1;
};

TEST_F(QuitBeforeTheReply, AQuitDuringThePlayersMoveSearchesNothingAndKeepsTheBoards) {
    SetUpWinningFinish();
    form.Difficulty = 0;
    // The request arrives while the player's disc is being put down.
    platform.OnDraw = [this](const RecordingPlatform&) { platform.QuitAsked = true; };
    form.FormMouseDown(MouseButton::Left, ssLeft, SquarePixel(humanMove % 8), SquarePixel(humanMove / 8));

    EXPECT_EQ(form.SearchNodes, 0u) << "no reply is searched once the program is asked to end";
    EXPECT_EQ(form.MoveCount, 59);
    EXPECT_EQ(form.Stage, 2);
    EXPECT_EQ(form.BoardsUnlocked, 0);
    const std::vector<uint8_t> saved = SavedSettings();
    ASSERT_EQ(saved.size(), 28u);
    EXPECT_EQ(saved[20] | saved[24], 0) << "BoardType and BoardsUnlocked as they were";
}

TEST_F(QuitBeforeTheReply, WithoutAQuitTheReplyEndsTheGameAndWinsABoard) {
    SetUpWinningFinish();
    form.Difficulty = 0;
    form.FormMouseDown(MouseButton::Left, ssLeft, SquarePixel(humanMove % 8), SquarePixel(humanMove / 8));

    EXPECT_GT(form.SearchNodes, 0u);
    EXPECT_EQ(form.MoveCount, 60);
    EXPECT_EQ(form.Stage, -1);
    EXPECT_EQ(form.BoardsUnlocked, 1);
    const std::vector<uint8_t> saved = SavedSettings();
    ASSERT_EQ(saved.size(), 28u);
    EXPECT_EQ(saved[24], 1);
}

} // namespace
} // namespace olv::test
