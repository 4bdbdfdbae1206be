// A request to end the program during the computer's search: the search stops within a few hundred
// nodes, no reply is played, and the press's handling ends with the position as the human left it.
#include <gtest/gtest.h>

#include <random>

#include "tests/core/RandomPositions.h"
#include "tests/support/GameFixture.h"

namespace olv::test {
namespace {

class QuitInSearch : public GameTest {
protected:
    // A game at HARD after 47 random moves with the human, black, to move: the reply searches 12 plies.
    void SetUpLateHardGame() {
        std::mt19937 rng(5);
        GameCore position;
        do {
            PlayRandomGame(position, 0, 47, rng);
        } while (position.MoveCount != 47 || position.Turn != 0 || !position.SideCanMove());
        form.Difficulty = 2;
        form.Mode = 0;
        SetPosition(position);
        for (int32_t i = 0; i < 64 && humanMove < 0; ++i) {
            if (form.CanPlace(i % 8, i / 8)) humanMove = i;
        }
    }

    void PressHumanMove() {
        form.FormMouseDown(MouseButton::Left, ssLeft, SquarePixel(humanMove % 8), SquarePixel(humanMove / 8));
    }

    int32_t humanMove = -1;
};

TEST_F(QuitInSearch, TheSearchStopsAndNoReplyIsPlayed) {
    SetUpLateHardGame();
    // Asked to end at the search's first node, as a signal or a close request would arrive.
    platform.Pending.push_back([this](WindowEvents&) { platform.QuitAsked = true; });
    PressHumanMove();

    EXPECT_LE(platform.ProcessCalls, 256) << "the search looks at the quit state every 256 nodes";
    EXPECT_EQ(form.MoveCount, 48) << "the human's move is kept, the computer's reply is not played";
    EXPECT_EQ(form.Turn, 1);
    EXPECT_EQ(form.Busy, 0);
    EXPECT_EQ(form.AnimateFlips, 0);
    EXPECT_EQ(form.Stage, 2);
}

TEST_F(QuitInSearch, WithoutARequestTheSameSearchRunsOnAndReplies) {
    SetUpLateHardGame();
    PressHumanMove();

    EXPECT_GT(platform.ProcessCalls, 10'000) << "a 12-ply search is far longer than the stop above";
    EXPECT_GE(form.MoveCount, 49);
}

} // namespace
} // namespace olv::test
