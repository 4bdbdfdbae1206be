// Whole games driven by presses: starts in each mode, moves, the computer's replies, passes, results.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/core/RandomPositions.h"
#include "tests/support/Board.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SettingsBytes.h"

namespace olv::test {
namespace {

using Kind = RecordingPlatform::Kind;

// The computer's reply as the game chooses it at EASY.
int32_t EasyReply(ComputerPlayer game, uint8_t computerIsBlack) {
    game.ComputerIsBlack = computerIsBlack;
    game.Difficulty = 0;
    game.SearchDepth = DepthTable[0];
    return game.Search(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest);
}

struct Found {
    ComputerPlayer position; // black (the human in mode 0) to move
    int32_t move = -1;
};

// Searches reproducible random games for a position with black to move and a move of black's that
// satisfies `wanted` on the position after it.
Found FindBlackMove(const std::function<bool(const ComputerPlayer& after)>& wanted) {
    std::mt19937 rng(99);
    for (int32_t attempt = 0; attempt < 20000; ++attempt) {
        ComputerPlayer game;
        PlayRandomGame(game, attempt % 2, std::uniform_int_distribution<int32_t>(20, 59)(rng), rng);
        if (game.Turn != 0) continue;
        for (int32_t i : LegalSquares(game)) {
            ComputerPlayer after = game;
            PlaySquare(after, i);
            if (wanted(after)) return {game, i};
        }
    }
    ADD_FAILURE() << "no such position in the random games";
    return {};
}

bool Passes(ComputerPlayer game) { // the side to move cannot move but the other can
    if (game.SideCanMove()) return false;
    game.Turn ^= 1;
    return game.SideCanMove();
}

bool GameOver(ComputerPlayer game) {
    if (game.SideCanMove()) return false;
    game.Turn ^= 1;
    return !game.SideCanMove();
}

class GameFlow : public GameTest {};

TEST_F(GameFlow, EachModeStartsWithItsMessageAndNoHints) {
    struct Case {
        int32_t mode;
        const char* text;
        uint8_t busy;
    };
    for (const Case& c :
         {Case{0, "YOU VS KORVALE", 0}, {1, "KORVALE VS YOU", 1}, {2, "1PLAYER VS 2PLAYER", 0}}) {
        form.Stage = 0;
        form.BackBuffer = form.TitleImage;
        StartFromTitle(c.mode);
        EXPECT_EQ(form.Stage, 2);
        EXPECT_EQ(form.Busy, c.busy);
        EXPECT_EQ(form.AwaitFirstClick, 1);
        EXPECT_EQ(form.ComputerIsBlack, c.mode == 1);
        EXPECT_EQ(MessageIn(platform.Window), c.text);
        EXPECT_FALSE(HintShown(form.BackBuffer, form.BoardImages[0], 3, 2)) << "the start frame has no hints";
        EXPECT_EQ(form.Backdrop, form.BoardImages[0]);
    }
}

TEST_F(GameFlow, FirstClickOnlyRemovesTheMessageThenTheHumanAndComputerMove) {
    StartFromTitle(0);
    PressSquare(3, 2); // legal, but the first click is not a move
    EXPECT_EQ(form.MoveCount, 0);
    EXPECT_EQ(form.AwaitFirstClick, 0);
    EXPECT_EQ(MessageIn(platform.Window), "");
    for (auto [x, y] : {std::pair{3, 2}, {2, 3}, {5, 4}, {4, 5}})
        EXPECT_TRUE(HintShown(platform.Window, form.BoardImages[0], x, y));

    platform.ClearLog();
    PressSquare(3, 2);
    EXPECT_EQ(form.MoveCount, 2);
    EXPECT_EQ(form.Turn, 0);
    EXPECT_EQ(std::pair(form.BlackLastX, form.BlackLastY), std::pair(3, 2));
    EXPECT_EQ(std::pair(form.WhiteLastX, form.WhiteLastY), std::pair(2, 2)) << "EASY answers (2,2)";
    EXPECT_EQ(platform.Sounds(), (std::vector<std::string>{"NORMAL01", "NORMAL02", "NORMAL01", "NORMAL02"}));
    EXPECT_EQ(DiscFrameAt(platform.Window, 2, 2), 14) << "the final frame shows white's reply";
}

TEST_F(GameFlow, ClicksThatPlayNothing) {
    StartFromTitle(0);
    Press(180, 180);
    const std::vector<std::pair<int32_t, int32_t>> presses = {
        {SquarePixel(3), SquarePixel(3)}, // occupied
        {SquarePixel(0), SquarePixel(0)}, // empty, brackets nothing
        {340, SquarePixel(3)},            // column 8, not yet the frame
        {SquarePixel(2), 340},            // row 8
    };
    for (auto [X, Y] : presses) {
        platform.ClearLog();
        Press(X, Y);
        EXPECT_EQ(form.MoveCount, 0) << X << "," << Y;
        EXPECT_TRUE(platform.Sounds().empty());
    }
}

TEST_F(GameFlow, ComputerOpensOnTheFirstClickInModeOne) {
    StartFromTitle(1);
    // Before the first click the close box is only frame: a left press drags, a right press does nothing.
    Press(349, 11, MouseButton::Left, ssLeft);
    Press(349, 11, MouseButton::Right, 0);
    EXPECT_EQ(form.Stage, 2);
    EXPECT_EQ(platform.CountOf(Kind::Drag), 1);
    EXPECT_EQ(form.MoveCount, 0);

    Press(0, 0); // anywhere outside the frame
    EXPECT_EQ(form.MoveCount, 1);
    EXPECT_EQ(std::pair(form.BlackLastX, form.BlackLastY), std::pair(5, 4));
    EXPECT_EQ(form.Busy, 0);
    EXPECT_EQ(form.Turn, 1);
    EXPECT_TRUE(HintShown(platform.Window, form.BoardImages[0], FirstLegalSquare(form) % 8,
                          FirstLegalSquare(form) / 8));
}

TEST_F(GameFlow, TheComputerPassesAndTheHumanMovesAgain) {
    const Found found =
        FindBlackMove([](const ComputerPlayer& after) { return Passes(after) && after.MoveCount < 60; });
    SetPosition(found.position);
    platform.ClearLog();
    PressSquare(found.move % 8, found.move / 8);
    EXPECT_EQ(form.MoveCount, found.position.MoveCount + 1);
    EXPECT_EQ(form.Turn, 0);
    EXPECT_EQ(form.Stage, 2);
    EXPECT_EQ(Messages, std::vector<std::string>{"PASS!"});
    EXPECT_EQ(platform.Sounds().back(), "MES");
    EXPECT_EQ(platform.Sleeps().back(), 1500);
    EXPECT_EQ(MessageIn(platform.Window), "") << "the board is redrawn after the pass";
}

TEST_F(GameFlow, TheHumanPassesAndTheComputerMovesAgain) {
    const Found found = FindBlackMove([](const ComputerPlayer& after) {
        if (!after.SideCanMove()) return false;
        ComputerPlayer reply = after;
        PlaySquare(reply, EasyReply(after, 0));
        return Passes(reply) && reply.MoveCount < 59;
    });
    SetPosition(found.position);
    PressSquare(found.move % 8, found.move / 8);
    EXPECT_GE(form.MoveCount, found.position.MoveCount + 3) << "the computer moved twice";
    EXPECT_GE(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "PASS!");
    const std::vector<int32_t> sleeps = platform.Sleeps();
    EXPECT_GE(std::count(sleeps.begin(), sleeps.end(), 1500), 1);
}

TEST_F(GameFlow, InTwoPlayerModeThePlayerWhoCannotMovePasses) {
    form.Mode = 2;
    const Found found =
        FindBlackMove([](const ComputerPlayer& after) { return Passes(after) && after.MoveCount < 60; });
    SetPosition(found.position);
    PressSquare(found.move % 8, found.move / 8);
    EXPECT_EQ(form.MoveCount, found.position.MoveCount + 1) << "no computer plays";
    EXPECT_EQ(form.Turn, 0) << "black moves again";
    EXPECT_EQ(Messages, std::vector<std::string>{"PASS!"});
}

TEST_F(GameFlow, AGameEndsAtOnceWhenNeitherSideCanMove) {
    const Found found =
        FindBlackMove([](const ComputerPlayer& after) { return after.MoveCount < 60 && GameOver(after); });
    SetPosition(found.position);
    PressSquare(found.move % 8, found.move / 8);
    EXPECT_EQ(form.Stage, -1);
    EXPECT_LT(form.MoveCount, 60);
    // The result of the final board as the rules play the last move: black is the human.
    const std::vector<int32_t> final = BoardAfterByRule(found.position, found.move % 8, found.move / 8);
    const auto black = std::count(final.begin(), final.end(), kBlack);
    const auto white = std::count(final.begin(), final.end(), kWhite);
    EXPECT_EQ(std::pair(black, white), std::pair(44L, 19L)) << "the game found is another";
    const std::vector<std::string> expected = black > white
                                                  ? std::vector<std::string>{"YOU WIN!", "GOT A NEW BOARD!"}
                                              : black < white ? std::vector<std::string>{"YOU LOSE!"}
                                                              : std::vector<std::string>{"DRAW!"};
    EXPECT_EQ(Messages, expected);
    EXPECT_EQ(platform.Sleeps().back(), 2000);

    Press(200, 200); // the game-over screen returns to the title
    EXPECT_EQ(form.Stage, 0);
    EXPECT_EQ(form.MoveCount, 0);
    EXPECT_EQ(form.CountDiscs(1) + form.CountDiscs(-1), found.position.MoveCount + 5) << "the board is kept";
    EXPECT_EQ(platform.Window, form.TitleImage);
}

// A full board with `black` black discs (the rest white).
GameCore FullBoard(int32_t black) {
    GameCore game;
    for (int32_t i = 0; i < 64; ++i) game.Board[i] = i < black ? kBlack : kWhite;
    game.MoveCount = 60;
    return game;
}

TEST_F(GameFlow, ResultsSoundsAndUnlocks) {
    struct Case {
        int32_t mode, black, unlockedBefore, typeBefore;
        std::vector<std::string> messages;
        std::string sound;
        int32_t unlockedAfter, typeAfter;
    };
    const Case cases[] = {
        {0, 32, 0, 0, {"DRAW!"}, "LOSE", 0, 0},
        {0, 40, 2, 0, {"YOU WIN!", "GOT A NEW BOARD!"}, "WIN", 3, 3},
        {0, 40, 4, 1, {"YOU WIN!"}, "WIN", 4, 1},
        {0, 20, 1, 1, {"YOU LOSE!"}, "LOSE", 1, 1},
        {1, 20, 0, 0, {"YOU WIN!", "GOT A NEW BOARD!"}, "WIN", 1, 1}, // mode 1 counts white's discs
        {1, 40, 0, 0, {"YOU LOSE!"}, "LOSE", 0, 0},
        {2, 40, 0, 0, {"1PLAYER WINS!"}, "WIN", 0, 0},
        {2, 20, 3, 0, {"2PLAYER WINS!"}, "WIN", 3, 0},
        {2, 32, 0, 0, {"DRAW!"}, "LOSE", 0, 0},
    };
    for (const Case& c : cases) {
        Messages.clear();
        form.Mode = c.mode;
        form.BoardsUnlocked = c.unlockedBefore;
        form.BoardType = c.typeBefore;
        SetPosition(FullBoard(c.black));
        platform.ClearLog();
        platform.Files.clear();
        // What the settings file holds when the first message begins its wait: a kill or a lost display
        // then must not lose a won board.
        std::vector<uint8_t> fileAtFirstWait;
        std::vector<Bitmap> backdrops; // the board picture behind each message
        platform.OnSleep = [&](int32_t) {
            const auto file = platform.Files.find(kSettingsFileName);
            if (backdrops.empty() && file != platform.Files.end()) fileAtFirstWait = file->second;
            backdrops.push_back(form.Backdrop);
        };
        form.CheckGameOver();
        platform.OnSleep = nullptr;
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " black " << c.black);
        for (const Bitmap& backdrop : backdrops) {
            EXPECT_TRUE(backdrop == form.BoardImages[c.typeBefore]) << "the game's own board picture stays";
        }
        EXPECT_EQ(Messages, c.messages);
        EXPECT_EQ(platform.Sounds(), std::vector<std::string>{c.sound});
        EXPECT_EQ(platform.Sleeps(), std::vector<int32_t>(c.messages.size(), 2000));
        EXPECT_EQ(form.BoardsUnlocked, c.unlockedAfter);
        EXPECT_EQ(form.BoardType, c.typeAfter);
        EXPECT_EQ(form.Stage, -1);
        // A won board is in the settings file before the first message; any other result writes nothing.
        if (c.unlockedAfter != c.unlockedBefore) {
            EXPECT_EQ(SettingsIn(fileAtFirstWait),
                      (SettingsValues{c.mode, 0, 0, 0, 0, c.typeAfter, c.unlockedAfter}));
        } else {
            EXPECT_TRUE(platform.Files.empty());
        }
    }
}

TEST_F(GameFlow, WholeGamesInEveryModeAndArrangement) {
    std::mt19937 rng(5);
    for (int32_t mode = 0; mode < 3; ++mode) {
        for (int32_t arrangement = 0; arrangement < 2; ++arrangement) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " arrangement " << arrangement);
            form.Arrangement = arrangement;
            StartFromTitle(mode);
            Press(180, 180);
            for (int32_t presses = 0; form.Stage == 2 && presses < 100; ++presses) {
                const std::vector<int32_t> legal = LegalSquares(form);
                ASSERT_FALSE(legal.empty());
                const auto n = static_cast<int32_t>(legal.size());
                const int32_t i =
                    legal[static_cast<size_t>(std::uniform_int_distribution<int32_t>(0, n - 1)(rng))];
                PressSquare(i % 8, i / 8);
            }
            EXPECT_EQ(form.Stage, -1);
            Press(180, 180);
            EXPECT_EQ(form.Stage, 0);
            EXPECT_EQ(form.BlackLastX, -1);
            EXPECT_EQ(form.SearchDepth, DepthTable[form.Difficulty]);
        }
    }
}

TEST_F(GameFlow, EventsDuringTheComputersSearch) {
    StartFromTitle(0);
    Press(180, 180);
    // Queued while the computer thinks: a board click, the close box, a pointer move and a repaint.
    std::vector<std::string> handled;
    platform.QueueMouse([&](WindowEvents& w) {
        w.FormMouseDown(MouseButton::Left, ssLeft, SquarePixel(5), SquarePixel(5));
        handled.push_back("board");
    });
    platform.QueueMouse([&](WindowEvents& w) {
        w.FormMouseDown(MouseButton::Left, ssLeft, 349, 11);
        handled.push_back("close box");
    });
    platform.QueueMouse([&](WindowEvents& w) {
        w.FormMouseMove(0, 100, 130);
        handled.push_back("move");
    });
    platform.QueueOther([&](WindowEvents& w) {
        w.FormPaint();
        handled.push_back("paint");
    });
    // The queue is filled before the press, so the human's own move must not dispatch it.
    PressSquare(3, 2);
    EXPECT_EQ(handled, (std::vector<std::string>{"board", "close box", "paint"}))
        << "the pointer move after the drag belonged to it";
    EXPECT_EQ(form.MoveCount, 2) << "the board click inside the search played nothing";
    EXPECT_EQ(form.Stage, 2) << "the close box does nothing while the computer thinks";
    EXPECT_EQ(platform.CountOf(Kind::Drag), 1) << "but the frame still drags";
    EXPECT_EQ(form.LineHover[0], 0);
}

class EventsInTheSearch : public GameTest {
protected:
    // The late game set up with the human to move; `human` is the square the human plays.
    void SetUp() override {
        form.Difficulty = 2;
        form.Mode = 0;
        // At HARD after 47 moves the reply searches 12 plies: several dispatches inside the tree search.
        const GameCore position = RandomGameBlackToMove(5, 47);
        SetPosition(position);
        human = FirstLegalSquare(position);
        afterHuman = position;
        std::copy_n(BoardAfterByRule(position, human % 8, human / 8).begin(), 64, afterHuman.Board);
        afterHuman.Turn = 1;
        afterHuman.MoveCount = 48;
    }

    // Queued now, the event is handled by the dispatch as the search starts; what it queues in turn
    // arrives at the next dispatch, inside the tree search.
    void QueueForTheTreeSearch(std::function<void()> queue) {
        platform.QueueOther([queue](WindowEvents&) { queue(); });
    }

    // Notes a handled event, and whether it ran inside the tree search on the position the human left.
    void Note(const std::string& what) {
        const bool untouched = std::equal(form.Board, form.Board + 64, afterHuman.Board);
        handled.push_back(what + (platform.DispatchingInSearch ? " in the search" : " outside the search") +
                          (untouched ? "" : " on a changed board"));
    }

    int32_t human = -1;
    GameCore afterHuman;
    std::vector<std::string> handled;
};

// A repaint, a press on the board and a drag of the frame are handled inside the search; the pointer
// move and the press queued behind the drag belonged to it. The game then holds the two moves.
TEST_F(EventsInTheSearch, PaintPressAndDragRunInsideTheSearchAndPlayNothing) {
    GameCore humanAgain = afterHuman;
    humanAgain.Turn = 0;
    const int32_t empty = FirstLegalSquare(humanAgain); // a press there would be the human's next move
    ASSERT_GE(empty, 0);
    QueueForTheTreeSearch([&] {
        platform.QueueOther([&](WindowEvents& w) {
            w.FormPaint();
            Note("paint");
        });
        platform.QueueMouse([&](WindowEvents& w) {
            w.FormMouseDown(MouseButton::Left, ssLeft, SquarePixel(empty % 8), SquarePixel(empty / 8));
            Note("press");
        });
        platform.QueueMouse([&](WindowEvents& w) {
            w.FormMouseDown(MouseButton::Left, ssLeft, 180, 5); // the top of the frame
            Note("drag");
        });
        platform.QueueMouse([&](WindowEvents& w) {
            w.FormMouseMove(ssLeft, 100, 130);
            Note("move");
        });
        platform.QueueMouse([&](WindowEvents& w) {
            w.FormMouseDown(MouseButton::Left, ssLeft, SquarePixel(empty % 8), SquarePixel(empty / 8));
            Note("late press");
        });
    });
    PressSquare(human % 8, human / 8);
    EXPECT_EQ(handled,
              (std::vector<std::string>{"paint in the search", "press in the search", "drag in the search"}));
    EXPECT_EQ(platform.CountOf(Kind::Drag), 1);
    EXPECT_TRUE(platform.Pending.empty());
    // The human's move and the computer's reply, each as the rules play it, and nothing else.
    ASSERT_EQ(form.MoveCount, 49);
    const int32_t reply = SquareCode(form.WhiteLastX, form.WhiteLastY);
    ASSERT_TRUE(afterHuman.CanPlace(reply % 8, reply / 8)) << "reply " << reply;
    EXPECT_EQ(std::vector<int32_t>(form.Board, form.Board + 64),
              BoardAfterByRule(afterHuman, reply % 8, reply / 8));
    EXPECT_EQ(form.Turn, 0);
    EXPECT_EQ(form.Busy, 0);
    EXPECT_EQ(form.Stage, 2);
}

// A close request handled inside the search ends it at that dispatch; no reply is played.
TEST_F(EventsInTheSearch, ACloseRequestEndsTheSearchAtOnceAndPlaysNoReply) {
    int64_t callsAtTheRequest = -1;
    QueueForTheTreeSearch([&] {
        platform.QueueOther([&](WindowEvents&) {
            platform.QuitAsked = true;
            callsAtTheRequest = platform.SearchCalls;
            Note("close request");
        });
    });
    form.FormMouseDown(MouseButton::Left, ssLeft, SquarePixel(human % 8), SquarePixel(human / 8));
    EXPECT_EQ(handled, std::vector<std::string>{"close request in the search"});
    EXPECT_EQ(platform.SearchCalls, callsAtTheRequest) << "the search asked again after the request";
    EXPECT_EQ(form.MoveCount, 48) << "the human's move only";
    EXPECT_EQ(std::vector<int32_t>(form.Board, form.Board + 64),
              std::vector<int32_t>(afterHuman.Board, afterHuman.Board + 64));
    EXPECT_EQ(form.Turn, 1);
    EXPECT_EQ(form.Busy, 0);
    EXPECT_EQ(form.WhiteLastX, -1);
}

} // namespace
} // namespace olv::test
