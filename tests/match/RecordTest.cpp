// The record of a game: its notation, copy and paste, redo, taking back from the result, and the game file
// that a game is resumed from, on the recording platform.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "match/GameRecord.h"
#include "tests/support/Board.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Required.h"

namespace olv::test {
namespace {

using Kind = RecordingPlatform::Kind;

// A game of 58 moves with black to move on one of two squares left: H8 loses, A8 wins; the other square
// is then the only one for white.
constexpr const char* kBlackToChoose =
    "e6f4f3d6c6e3g3d7c7e7c4c3d3h2h3b6b2b4f5g2f2g6e8g1g5h5f1d8h7e1g4f7c5e2c8b5a5a6b7h4a7b3f6a1f8b8a4h6c2b1h1"
    "g8c1d2a3g7d1a2";

bool SamePosition(const GamePosition& a, const GamePosition& b) {
    return std::equal(a.Board, a.Board + 64, b.Board) && a.Turn == b.Turn && a.MoveCount == b.MoveCount &&
           a.SearchDepth == b.SearchDepth && a.BlackLastX == b.BlackLastX && a.BlackLastY == b.BlackLastY &&
           a.WhiteLastX == b.WhiteLastX && a.WhiteLastY == b.WhiteLastY;
}

::testing::AssertionResult SameHistory(const std::vector<GamePosition>& a,
                                       const std::vector<GamePosition>& b) {
    if (a.size() != b.size()) {
        return ::testing::AssertionFailure() << a.size() << " positions against " << b.size();
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!SamePosition(a[i], b[i]))
            return ::testing::AssertionFailure() << "position before move " << i + 1;
    }
    return ::testing::AssertionSuccess();
}

class Record : public GameTest {
protected:
    void Ctrl(char c, bool shift = false) {
        platform.SendKey({KeyCode::Character, c, true, shift});
        ExpectInvariants();
    }
    // Random legal squares, pressed, until the game has `moves` moves or is over.
    void PlayRandomly(int32_t moves, std::mt19937& rng) {
        while (form.Stage == 2 && form.MoveCount < moves) {
            const std::vector<int32_t> legal = LegalSquares(form);
            ASSERT_FALSE(legal.empty());
            const int32_t square = legal[rng() % legal.size()];
            PressSquare(square % 8, square / 8);
        }
    }
    // From any screen to the title, through the close box.
    void ToTitle() {
        if (form.Stage != 0) Press(349, 11);
        ASSERT_EQ(form.Stage, 0);
    }
    void Paste(const std::string& text) {
        platform.Clipboard = text;
        Ctrl('v');
    }
};

TEST(RecordNotation, SquaresAreNamedByColumnLetterAndRowDigit) {
    EXPECT_EQ(SquareName(SquareCode(0, 0)), "a1");
    EXPECT_EQ(SquareName(SquareCode(5, 4)), "f5");
    EXPECT_EQ(SquareName(SquareCode(7, 7)), "h8");
    EXPECT_EQ(SquareName(SquareCode(7, 0)), "h1");
    EXPECT_EQ(RecordText({37, 43, 18}, 2), "f5d6");
}

TEST(RecordNotation, WhatAPastedTextReadsAs) {
    struct Case {
        std::string text;
        const char* moves;  // the moves read, in the notation; nullptr when refused
        const char* reason; // the message when refused
    };
    const Case cases[] = {
        {"f5d6c3d3c4", "f5d6c3d3c4", ""},
        {"F5 D6 c3", "f5d6c3", ""},
        {"1. f5 d6\n2. c3, d3.\r\n3.c4", "f5d6c3d3c4", ""},
        {"\tf5,,d6..", "f5d6", ""},
        {"", nullptr, "NOT A RECORD"},
        {"1. 2. 3.", nullptr, "NOT A RECORD"},
        {"hello", nullptr, "NOT A RECORD"},
        {"f5 i1", nullptr, "NOT A RECORD"},
        {"f5 d9", nullptr, "NOT A RECORD"},
        {"f5;d6", nullptr, "NOT A RECORD"},
        {"f5 d", nullptr, "NOT A RECORD"},
        {"5f", nullptr, "NOT A RECORD"},
        {[] {
             std::string t;
             for (int i = 0; i < 61; ++i) t += "a1";
             return t;
         }(),
         nullptr, "TOO MANY MOVES"},
        {std::string(1 << 20, ' ') + "f5", nullptr, "NOT A RECORD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::vector<int32_t> moves;
        std::string reason;
        EXPECT_EQ(ParseRecord(c.text, moves, reason), c.moves != nullptr);
        EXPECT_EQ(reason, c.reason);
        if (c.moves != nullptr) {
            EXPECT_EQ(RecordText(moves, moves.size()), c.moves);
        }
    }
}

TEST(RecordNotation, AMoveThatIsNotLegalThereIsNamedByItsNumber) {
    struct Case {
        const char* text;
        int32_t arrangement;
        const char* reason;
    };
    for (const Case& c :
         {Case{"f5f5", 0, "ILLEGAL MOVE 2"}, Case{"a1", 0, "ILLEGAL MOVE 1"},
          Case{"f5d6c3d3c4f4f6f3e6e7d7", 0, ""}, Case{"f5", 1, "ILLEGAL MOVE 1"}, Case{"f4", 1, ""}}) {
        SCOPED_TRACE(c.text);
        std::vector<int32_t> moves;
        std::string reason;
        ASSERT_TRUE(ParseRecord(c.text, moves, reason));
        ComputerPlayer game;
        game.Arrangement = c.arrangement;
        game.Mode = 2;
        std::vector<GamePosition> history;
        EXPECT_EQ(ReplayRecord(game, moves, history, reason), *c.reason == 0);
        EXPECT_EQ(reason, c.reason);
    }
}

// Copy then paste gives the same position and the same take-back history, over games of both arrangements,
// every mode, cut short and played to the end, with passes among them.
TEST_F(Record, CopyThenPasteGivesTheSamePositionAndTheSameHistory) {
    struct Case {
        int32_t mode, arrangement, moves;
        uint32_t seed;
    };
    const Case cases[] = {{2, 0, 60, 1}, {2, 1, 60, 2}, {2, 0, 60, 3}, {2, 1, 60, 4}, {0, 0, 12, 5},
                          {0, 1, 60, 6}, {1, 0, 9, 7},  {1, 1, 60, 8}, {2, 0, 1, 9}};
    int32_t passes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << ", arrangement " << c.arrangement << ", seed " << c.seed);
        std::mt19937 rng(c.seed);
        form.Arrangement = c.arrangement;
        StartFromTitle(c.mode);
        Press(180, 180);
        PlayRandomly(c.moves, rng);
        for (size_t i = 1; i < form.History.size(); ++i) {
            const bool sameSide = form.History[i].Turn == form.History[i - 1].Turn;
            passes += sameSide ? 1 : 0;
        }
        const GameCore was = form;
        const std::vector<GamePosition> history = form.History;
        const int32_t stage = form.Stage;
        Ctrl('c');
        ASSERT_EQ(platform.Clipboard.size(), 2 * history.size());
        ToTitle();
        Messages.clear();
        Ctrl('v');
        EXPECT_EQ(form.Stage, stage);
        EXPECT_TRUE(std::equal(form.Board, form.Board + 64, was.Board));
        EXPECT_EQ(form.Turn, was.Turn);
        EXPECT_EQ(form.MoveCount, was.MoveCount);
        EXPECT_EQ(form.BlackLastX, was.BlackLastX);
        EXPECT_EQ(form.WhiteLastY, was.WhiteLastY);
        EXPECT_TRUE(SameHistory(form.History, history));
        if (stage == -1) {
            EXPECT_EQ(Messages.size(), 1u) << "the result, and no board won";
        } else {
            Press(180, 180); // the start message
        }
        ToTitle();
    }
    EXPECT_GT(passes, 0) << "no game of the table has a pass";
}

// Public games pasted: each position before a move is the one the tests' own reading of the rules gives, and
// the final counts are those recorded with the game; a move after an early end is refused.
TEST_F(Record, PublicGamesPastedAreCheckedMoveByMove) {
    std::ifstream file(OLV_TESTDATA_DIR "/wthor-games.txt");
    if (!file) OLV_MISSING("no " OLV_TESTDATA_DIR "/wthor-games.txt");
    form.Mode = 2;
    std::string line;
    int32_t games = 0, passes = 0, early = 0;
    for (int32_t n = 0; std::getline(file, line); ++n) {
        // 1. Every 25th game and every game that ends before the board is full.
        const size_t bar = line.find(" | ");
        ASSERT_NE(bar, std::string::npos);
        std::istringstream moves(line.substr(0, bar));
        std::string record, xy;
        while (moves >> xy) record += SquareName(SquareCode(xy[0] - '0', xy[2] - '0'));
        if (n % 25 != 0 && record.size() == 120) continue;
        SCOPED_TRACE(line);
        ++games;
        // 2. Pasted from the title: the finished game's final position with its result.
        ToTitle();
        Paste(record);
        ASSERT_EQ(form.Stage, -1);
        int32_t black = 0, white = 0;
        std::istringstream(line.substr(bar + 3)) >> black >> white;
        EXPECT_EQ(form.CountDiscs(kBlack), black);
        EXPECT_EQ(form.CountDiscs(kWhite), white);
        // 3. Each position before a move by the tests' reading of the rules.
        GameCore game;
        game.ResetBoard();
        ASSERT_EQ(form.History.size() * 2, record.size());
        for (size_t i = 0; i < form.History.size(); ++i) {
            if (!SideCanMoveByRule(game)) {
                game.Turn ^= 1;
                ++passes;
            }
            const GamePosition& kept = form.History[i];
            ASSERT_TRUE(std::equal(game.Board, game.Board + 64, kept.Board)) << "before move " << i + 1;
            ASSERT_EQ(game.Turn, kept.Turn) << "before move " << i + 1;
            const int32_t square = (record[2 * i] - 'a') + 8 * (record[2 * i + 1] - '1');
            ASSERT_TRUE(CanPlaceByRule(game, square % 8, square / 8));
            PlayByRule(game, square % 8, square / 8);
        }
        // 4. Nothing can follow a game that is over.
        if (record.size() < 120) {
            ++early;
            for (int32_t i = 0; i < 64; ++i) {
                if (form.At(i % 8, i / 8) != kEmpty) continue;
                std::vector<int32_t> squares;
                std::string reason;
                ASSERT_TRUE(ParseRecord(record + SquareName(i), squares, reason));
                ComputerPlayer probe;
                probe.Mode = 2;
                std::vector<GamePosition> history;
                EXPECT_FALSE(ReplayRecord(probe, squares, history, reason));
                EXPECT_EQ(reason, "ILLEGAL MOVE " + std::to_string(squares.size()));
                break;
            }
        }
    }
    EXPECT_GT(games, 300);
    EXPECT_GT(passes, 0);
    EXPECT_GT(early, 200);
}

// The frames one turn draws on the window, in order.
class Redo : public Record {
protected:
    std::vector<Bitmap> Frames(const std::function<void()>& turn) {
        std::vector<Bitmap> frames;
        auto keep = platform.OnDraw;
        platform.OnDraw = [&](const RecordingPlatform& p) {
            keep(p);
            frames.push_back(p.Window);
        };
        platform.ClearLog();
        turn();
        platform.OnDraw = keep;
        return frames;
    }
};

TEST_F(Redo, EachRedoDrawsTheFramesOfItsTurnAgainWithItsSounds) {
    // R, Ctrl+Y and Ctrl+Shift+Z, against the computer (the move and its reply) and between two players.
    for (int32_t mode : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        StartFromTitle(mode);
        Press(180, 180);
        std::mt19937 rng(11);
        std::vector<std::vector<Bitmap>> turns;
        std::vector<std::vector<std::string>> sounds;
        std::vector<GameCore> after;
        for (int32_t t = 0; t < 3; ++t) {
            const std::vector<int32_t> legal = LegalSquares(form);
            const int32_t square = legal[rng() % legal.size()];
            turns.push_back(Frames([&] { PressSquare(square % 8, square / 8); }));
            sounds.push_back(platform.Sounds());
            after.push_back(form);
        }
        for (int32_t t = 0; t < 3; ++t) Key(KeyCode::Backspace);
        ASSERT_EQ(form.MoveCount, 0);
        const std::function<void()> keys[] = {[&] { Key('r'); }, [&] { Ctrl('y'); },
                                              [&] { Ctrl('z', true); }};
        for (int32_t t = 0; t < 3; ++t) {
            const std::vector<Bitmap> frames = Frames(keys[t]);
            EXPECT_EQ(platform.Sounds(), sounds[t]) << "turn " << t;
            ASSERT_EQ(frames.size(), turns[t].size()) << "turn " << t;
            for (size_t f = 0; f < frames.size(); ++f)
                EXPECT_EQ(frames[f], turns[t][f]) << "turn " << t << " frame " << f;
            EXPECT_TRUE(std::equal(form.Board, form.Board + 64, after[t].Board));
            EXPECT_EQ(form.MoveCount, after[t].MoveCount);
            EXPECT_EQ(form.Turn, after[t].Turn);
        }
        // Nothing more to play again.
        platform.ClearLog();
        Key('r');
        EXPECT_EQ(form.MoveCount, after[2].MoveCount);
        EXPECT_EQ(platform.CountOf(Kind::Draw), 0);
        ToTitle();
    }
}

TEST_F(Redo, ANewMoveDropsWhatCouldBeRedoneAndTheSameMoveKeepsIt) {
    StartFromTitle(2);
    Press(180, 180);
    Type("f5d6c3d3");
    ASSERT_EQ(form.MoveCount, 4);
    Key(KeyCode::Backspace);
    Key(KeyCode::Backspace);
    Type("c3"); // the move taken back, played by hand: d3 can still be played again
    Key('r');
    EXPECT_EQ(form.MoveCount, 4);
    EXPECT_EQ(RecordText(form.Moves, form.Moves.size()), "f5d6c3d3");
    Key(KeyCode::Backspace);
    Key(KeyCode::Backspace);
    Type("c5"); // another move: nothing to play again
    EXPECT_EQ(RecordText(form.Moves, form.Moves.size()), "f5d6c5");
    Key('r');
    EXPECT_EQ(form.MoveCount, 3);
}

TEST_F(Redo, AgainstTheComputerTheRecordedReplyIsPlayedAgainNotANewSearch) {
    // White's three answers to F5; the search at EASY would choose one of them at most.
    for (const char* record : {"f5d6", "f5f4", "f5f6"}) {
        SCOPED_TRACE(record);
        ToTitle();
        Paste(record);
        Press(180, 180);
        Key(KeyCode::Backspace);
        ASSERT_EQ(form.MoveCount, 0);
        Key('r');
        EXPECT_EQ(RecordText(form.Moves, form.History.size()), record);
        EXPECT_EQ(form.MoveCount, 2);
    }
}

TEST_F(Record, TakenBackFromTheResultALostGameIsWonAndWinsABoardOnce) {
    form.BoardsUnlocked = 0;
    Paste(kBlackToChoose);
    Press(180, 180);
    ASSERT_EQ(form.MoveCount, 58);
    ASSERT_EQ(form.Turn, 0);
    Messages.clear();
    Type("h8");
    EXPECT_EQ(Messages, std::vector<std::string>{"YOU LOSE!"});
    EXPECT_EQ(form.Stage, -1);
    // Each key of a take back leads back into the game at the player's last turn.
    for (const std::function<void()>& back : std::vector<std::function<void()>>{
             [&] { Key(KeyCode::Backspace); }, [&] { Key('u'); }, [&] { Ctrl('z'); }}) {
        back();
        EXPECT_EQ(form.Stage, 2);
        EXPECT_EQ(form.MoveCount, 58);
        Type("h8");
        ASSERT_EQ(form.Stage, -1);
    }
    // A8 leaves white without a move, and black takes H8 too.
    Key(KeyCode::Backspace);
    Messages.clear();
    Type("a8h8");
    EXPECT_EQ(Messages, (std::vector<std::string>{"PASS!", "YOU WIN!", "GOT A NEW BOARD!"}));
    EXPECT_EQ(form.BoardsUnlocked, 1);
    // Won again after another take back: no second board for the same game.
    Key(KeyCode::Backspace);
    EXPECT_EQ(form.MoveCount, 59);
    Messages.clear();
    Type("h8");
    EXPECT_EQ(Messages, std::vector<std::string>{"YOU WIN!"});
    EXPECT_EQ(form.BoardsUnlocked, 1);
}

TEST_F(Record, APastedRecordThatIsNotPlayableChangesNothingAndSaysWhy) {
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {{"f5 f5", "ILLEGAL MOVE 2"},
                          {"not a game", "NOT A RECORD"},
                          {std::string(1 << 20, 'x'), "NOT A RECORD"},
                          {std::string(61, 'x'), "NOT A RECORD"}};
    // On the title, the menu, and in a game with its history.
    for (int32_t screen = 0; screen < 3; ++screen) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "screen " << screen << ": " << c.text.substr(0, 20));
            ToTitle();
            if (screen >= 1) Press(180, 250);
            if (screen == 2) {
                Press(100, 225);
                Press(180, 180);
                Type("f5");
            }
            if (screen == 0) form.Present();
            const Bitmap frame = platform.Window;
            const GameCore was = form;
            const size_t history = form.History.size();
            Messages.clear();
            platform.ClearLog();
            Paste(c.text);
            EXPECT_EQ(Messages, std::vector<std::string>{c.message});
            EXPECT_EQ(platform.Sleeps(), std::vector<int32_t>{2000});
            EXPECT_EQ(platform.Window, frame);
            EXPECT_EQ(form.Stage, was.Stage);
            EXPECT_TRUE(std::equal(form.Board, form.Board + 64, was.Board));
            EXPECT_EQ(form.History.size(), history);
        }
    }
}

// A second run of the program in the same directory: the files of the first, the same pictures.
class Resume : public Record {
protected:
    void NewRun() {
        next.reset(); // before the platform it was made on
        second = std::make_unique<RecordingPlatform>();
        second->Files = platform.Files;
        next = std::make_unique<TForm1>(*second);
        for (int32_t t = 0; t < 5; ++t) next->BoardImages[t] = form.BoardImages[t];
        next->FontSheet = form.FontSheet;
        next->StoneStrip = form.StoneStrip;
        next->TitleImage = form.TitleImage;
        next->MenuImage = form.MenuImage;
        next->BackBuffer = form.TitleImage;
        next->Backdrop = Bitmap(kWindowSize, kWindowSize);
        next->LineStrip = Bitmap(252, 14);
        next->LoadSettings();
        next->LoadStoredGame();
        next->SearchDepth = DepthTable[next->Difficulty];
    }
    std::unique_ptr<RecordingPlatform> second;
    std::unique_ptr<TForm1> next;
};

TEST_F(Resume, TheNextRunOpensTheGameAsItWasAtTheFirstPressOnTheTitle) {
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        form.Arrangement = mode == 1 ? 1 : 0;
        form.BoardsUnlocked = 2;
        form.BoardType = 2;
        form.SaveChangedSettings();
        StartFromTitle(mode);
        Press(180, 180);
        form.BoardType = 1; // chosen for the next game; this one stays on board 2
        std::mt19937 rng(mode);
        PlayRandomly(10, rng);
        Key(KeyCode::Backspace); // something to play again
        ASSERT_EQ(form.Stage, 2);
        const Bitmap frame = platform.Window;
        NewRun();
        EXPECT_EQ(next->Stage, 0);
        next->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
        EXPECT_EQ(next->Stage, 2);
        EXPECT_EQ(next->AwaitFirstClick, 1);
        EXPECT_EQ(next->PlayedBoard, 2);
        const char* start[] = {"YOU VS KORVALE", "KORVALE VS YOU", "1PLAYER VS 2PLAYER"};
        EXPECT_EQ(MessageIn(second->Window), start[mode]);
        next->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
        EXPECT_EQ(second->Window, frame);
        EXPECT_TRUE(SameHistory(next->History, form.History));
        EXPECT_EQ(next->Moves, form.Moves);
        // Redo comes forward again; the take back reaches the first move.
        const int32_t moves = next->MoveCount;
        second->SendKey({KeyCode::Character, 'r'});
        EXPECT_GT(next->MoveCount, moves);
        for (int32_t i = 0; i < 10; ++i) second->SendKey({KeyCode::Backspace});
        EXPECT_EQ(next->MoveCount, mode == 1 ? 1 : 0);
        ToTitle();
    }
}

TEST_F(Resume, TheComputerMovesAfterTheFirstClickWhenItIsItsTurn) {
    StartFromTitle(0);
    Press(180, 180);
    Type("f5");
    // As the file stands after the player's move when the program ended during the reply's search.
    StoredGame game;
    std::string reason;
    ASSERT_TRUE(DecodeGameFile(platform.Files[kGameFileName], game, reason));
    game.Moves.resize(1);
    game.Played = 1;
    platform.Files[kGameFileName] = EncodeGameFile(game);
    NewRun();
    next->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
    EXPECT_EQ(next->Busy, 1) << "the close box waits for the computer's move";
    next->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
    EXPECT_EQ(next->MoveCount, 2);
    EXPECT_EQ(next->Busy, 0);
}

TEST_F(Resume, TheGameIsForgottenWhenItEndsOrIsLeftAndKeptOtherwise) {
    struct Case {
        const char* name;
        std::function<void()> end;
        bool kept;
    };
    const Case cases[] = {
        {"close box", [&] { Press(349, 11); }, false},
        {"Escape", [&] { Key(KeyCode::Escape); }, false},
        {"Ctrl+Q", [&] { Ctrl('q'); }, true},
        {"the game's end",
         [&] {
             form.Mode = 2;
             Paste("f5d6c5f4e3f6d3f3d2f2");
             Press(180, 180);
             ASSERT_EQ(form.Stage, 2);
             std::mt19937 rng(3);
             PlayRandomly(60, rng);
             ASSERT_EQ(form.Stage, -1);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.Mode = 0;
        StartFromTitle(0);
        Press(180, 180);
        Type("f5");
        c.end();
        NewRun();
        next->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
        EXPECT_EQ(next->Stage, c.kept ? 2 : 1);
        platform.Closed = false;
        if (form.Stage != 0) ToTitle();
    }
}

TEST_F(Resume, AGamePastedOnTheTitleTakesThePlaceOfTheStoredOne) {
    StartFromTitle(2);
    Press(180, 180);
    Type("f5");
    NewRun();
    second->Clipboard = "f5d6";
    second->SendKey({KeyCode::Character, 'v', true});
    ASSERT_EQ(next->MoveCount, 2);
    next->FormMouseDown(MouseButton::Left, ssLeft, 349, 11); // the close box: back to the title
    next->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
    EXPECT_EQ(next->Stage, 1) << "the menu: neither game is resumed";
}

TEST_F(Resume, AGameFileThatIsNotWholeAndLegalIsIgnoredWithOneLine) {
    StartFromTitle(0);
    Press(180, 180);
    Type("f5");
    const std::vector<uint8_t> whole = platform.Files[kGameFileName];
    const std::string text(whole.begin(), whole.end());
    auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        return bytes(t);
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;
    };
    const Case cases[] = {
        {"truncated", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2),
         "not a game file"},
        {"damaged", replace("mode 0", "mode 7"), "damaged"},
        {"a stray byte", replace("moves f5", "moves f5\x01"), "damaged"},
        {"huge", bytes(text + std::string(1 << 20, '\n')), "too large"},
        {"illegal", replace("moves f5", "moves f5f5"), "move 2 is not legal"},
        {"a board not won", replace("board 0", "board 3"), "board is not won"},
        {"foreign", std::vector<uint8_t>(28, 1), "not a game file"},
        {"played past its moves", replace("played 2", "played 9"), "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.Files[kGameFileName] = c.file;
        testing::internal::CaptureStderr();
        NewRun();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("\"olvend.game\" is ignored"), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        next->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
        EXPECT_EQ(next->Stage, 1) << "the menu, as without a game";
    }
}

} // namespace
} // namespace olv::test
