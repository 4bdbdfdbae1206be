// The game on the SDL2 platform itself (dummy video and audio drivers): a press that waits in SDL's queue
// while the player's own move animates is handled inside the computer's search and plays nothing; a key
// pressed at any time during the move is dropped.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <string>

#include "app/SdlPlatform.h"
#include "app/Unit1.h"
#include "tests/core/RandomPositions.h"
#include "tests/support/Board.h"
#include "tests/support/GameFixture.h"

namespace olv {
namespace {

using test::SquarePixel;

// A square that black may play once the computer has answered the player's move: a press there handled
// after the reply would be played.
int32_t SquareLegalAfterTheReply(const ComputerPlayer& position, int32_t playerMove) {
    ComputerPlayer game(position);
    PlaySquare(game, playerMove);
    game.SearchDepth = game.RootDepth();
    PlaySquare(game, game.Search(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest));
    return test::FirstLegalSquare(game);
}

// The window that presses a key whenever a disc of the given move (MoveCount before it) turns.
class FormWithKeys : public TForm1 {
public:
    using TForm1::TForm1;
    void AnimateFlip(int32_t x, int32_t y) override {
        if (MoveCount == pressDuringMove) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.state = SDL_PRESSED;
            event.key.keysym.sym = SDLK_u; // take back
            SDL_PushEvent(&event);
        }
        TForm1::AnimateFlip(x, y);
    }
    int32_t pressDuringMove = -1;
};

class GameOnSdl : public ::testing::Test {
protected:
    void SetUp() override {
        // CTest passes on only the first of the test's variables; no sound card is wanted here.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(platform.Open(error)) << error;
        ASSERT_TRUE(platform.LoadAssets(error)) << error;
        ASSERT_TRUE(form.FormCreate());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // A human-against-computer game at the given strength, the start message already clicked away.
    void StartGame(int32_t difficulty) {
        form.Mode = 0;
        form.Difficulty = difficulty;
        form.Arrangement = 0;
        form.SearchNodes = 0;
        form.StartGame();
        form.FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
        ASSERT_EQ(form.AwaitFirstClick, 0);
    }

    void QueuePress(int32_t X, int32_t Y) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.windowID = SDL_GetWindowID(platform.Window());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = X;
        event.button.y = Y;
        SDL_PushEvent(&event);
    }

    int QueuedPresses() {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN);
    }

    SdlPlatform platform;
    FormWithKeys form{platform};
};

// EASY searches a handful of nodes and MEDIUM a few hundred in the opening: far fewer than the calls
// after which the search's own dispatch first looks at the clock.
TEST_F(GameOnSdl, APressDuringThePlayersMoveIsTakenByTheShortSearchAndPlaysNothing) {
    for (int32_t difficulty : {0, 1}) {
        SCOPED_TRACE("difficulty " + std::to_string(difficulty));
        StartGame(difficulty);
        const int32_t c4 = 2 + 3 * 8;
        const int32_t second = SquareLegalAfterTheReply(form, c4);
        ASSERT_GE(second, 0);
        QueuePress(SquarePixel(second % 8), SquarePixel(second / 8));
        form.FormMouseDown(MouseButton::Left, ssLeft, SquarePixel(2), SquarePixel(3));
        EXPECT_EQ(QueuedPresses(), 0) << "the press is still queued and would be played after the reply";
        EXPECT_EQ(form.MoveCount, 2) << "the player's move and the computer's reply, nothing else";
        EXPECT_EQ(form.Board[2 * 8 + 3], 1);
        EXPECT_EQ(form.Busy, 0);
        EXPECT_EQ(form.Turn, 0);
    }
}

// Pressed while the player's move turns its discs, the key is taken by the search and does nothing;
// pressed while the computer's reply turns its discs, it is dropped when the animation's wait ends.
TEST_F(GameOnSdl, AKeyPressedDuringTheMoveOrTheReplyIsDropped) {
    for (int32_t during : {0, 1}) {
        SCOPED_TRACE(during == 0 ? "the player's move" : "the computer's reply");
        StartGame(0);
        form.pressDuringMove = during;
        form.FormMouseDown(MouseButton::Left, ssLeft, SquarePixel(2), SquarePixel(3));
        form.pressDuringMove = -1;
        platform.ProcessMessages(); // what the event loop would deliver next
        EXPECT_EQ(form.MoveCount, 2) << "the key took the moves back";
        SDL_PumpEvents();
        EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 0);
        form.FormKeyDown({KeyCode::Character, 'u'});
        EXPECT_EQ(form.MoveCount, 0) << "a key between moves takes them back";
    }
}

TEST_F(GameOnSdl, AQuitRequestedDuringThePlayersMoveSearchesAndPlaysNoReply) {
    StartGame(1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    form.FormMouseDown(MouseButton::Left, ssLeft, SquarePixel(2), SquarePixel(3));
    EXPECT_TRUE(platform.QuitRequested());
    EXPECT_EQ(form.MoveCount, 1) << "only the player's own move";
    EXPECT_EQ(form.SearchNodes, 0u) << "no reply was searched";
    EXPECT_EQ(form.Turn, 1);
}

} // namespace
} // namespace olv
