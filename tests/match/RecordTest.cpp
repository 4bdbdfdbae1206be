// The record of a game: its notation, copy and paste, redo, taking back from the result, and the game file
// that a game is resumed from, on the recording platform.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "match/GameRecord.h"
#include "match/Settings.h"
#include "match/Words.h"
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
// The same game one move short of black's win: A8 has left white without a move, and H8 ends it.
const std::string kOneShortOfAWin = std::string(kBlackToChoose) + "a8";

// Ends a test's run of the program where a write has just reached its file, as a kill there would.
struct Killed {};

// The count of won boards in the settings file of a run's folder.
int32_t BoardsIn(const RecordingPlatform& platform) {
    return UnpackSettings(platform.Files.at(kSettingsFileName))[6];
}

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
    // A game played here and kept in the game file with the record's moves all played, in the current
    // mode, strength and arrangement, on the current board: opened from the title as an earlier run left
    // it, its start message clicked away.
    void OpenKept(const std::string& record) {
        ToTitle();
        StoredGame game;
        game.Mode = form.Mode;
        game.Difficulty = form.Difficulty;
        game.Arrangement = form.Arrangement;
        game.Board = form.BoardType;
        std::string reason;
        ASSERT_TRUE(ParseRecord(record, game.Moves, reason));
        game.Played = game.Moves.size();
        platform.Files[kGameFileName] = EncodeGameFile(game);
        form.LoadStoredGame();
        Press(180, 180);
        ASSERT_EQ(form.Stage, 2);
        Press(180, 180);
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
    OpenKept(kBlackToChoose);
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
    // On the title, the menu, in a game with its history, and in the menu with a line lit by the keys (on
    // the window only, as the pointer lights it).
    for (int32_t screen = 0; screen < 4; ++screen) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "screen " << screen << ": " << c.text.substr(0, 20));
            ToTitle();
            if (screen >= 1) Press(180, 250);
            if (screen == 2) {
                Press(100, 225);
                Press(180, 180);
                Type("f5");
            }
            if (screen == 3) Key(KeyCode::Down);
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

// A second run of the program in the same directory (NewRun): the files of the first, the same pictures.
class Resume : public Record {};

TEST_F(Resume, TheNextRunOpensTheGameAsItWasAtTheFirstPressOnTheTitle) {
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        form.Arrangement = mode == 1 ? 1 : 0;
        form.BoardsUnlocked = 1;
        form.BoardType = 1;
        form.SaveChangedSettings();
        StartFromTitle(mode);
        Press(180, 180);
        // The settings as a win leaves them: the next game on the board just won, while this one, taken
        // back from its result, stays on board 1.
        form.BoardsUnlocked = 2;
        form.BoardType = 2;
        form.SaveChangedSettings();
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
        EXPECT_EQ(next->PlayedBoard, 1);
        EXPECT_EQ(next->BoardType, 2);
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
        {"a mark out of range", replace("pasted 0", "pasted 2"), "damaged"},
        {"a count of boards without a win", bytes(text + "boards-before 1\n"), "damaged"},
        {"a line too many", bytes(text + "boards-before 1\nredo 0\n"), "not a game file"},
        {"the first format's title on the second's lines", replace("game 2", "game 1"), "not a game file"},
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

// A game file saved by an editor that leaves out the last line break or ends its lines with CR LF is the
// same game: it is opened at the title's press, not ignored and overwritten by the next game.
TEST_F(Resume, AHandEditedGameFileWithoutItsLastLineBreakOrWithCrLfIsRead) {
    StartFromTitle(0);
    Press(180, 180);
    Type("f5");
    const std::vector<uint8_t> whole = platform.Files[kGameFileName];
    const std::string text(whole.begin(), whole.end());
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& edited : {text.substr(0, text.size() - 1), crlf, crlf.substr(0, crlf.size() - 2),
                                      crlf.substr(0, crlf.size() - 1)}) {
        SCOPED_TRACE(testing::PrintToString(edited));
        platform.Files[kGameFileName] = std::vector<uint8_t>(edited.begin(), edited.end());
        testing::internal::CaptureStderr();
        NewRun();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        next->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
        ASSERT_EQ(next->Stage, 2);
        EXPECT_EQ(next->Moves, form.Moves);
        EXPECT_EQ(next->History.size(), form.History.size());
    }
}

// A finished record, or one a move short of a win, pasted on every screen a paste is taken on: the result
// shows as any result, at once when the record is finished, and no board is won, nor when the game is taken
// back from its result and won again. The words say why.
TEST_F(Record, APastedGameWinsNoBoardWhereverItWasPastedAndHoweverItEnds) {
    form.Mode = 0;
    form.Speaking = 1;
    form.SaveChangedSettings();
    const std::vector<uint8_t> settings = platform.Files[kSettingsFileName];
    const std::pair<const char*, std::function<void()>> screens[] = {
        {"the title", [] {}},
        {"the menu", [&] { Press(180, 250); }},
        {"a new game's start message", [&] { StartFromTitle(0); }},
        {"a game in progress",
         [&] {
             StartFromTitle(0);
             Press(180, 180);
             Type("f5");
         }},
    };
    for (const auto& screen : screens) {
        for (const bool finished : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << screen.first << (finished ? ", finished" : ", one move short"));
            ToTitle();
            screen.second();
            Messages.clear();
            platform.ClearLog();
            Paste(finished ? kOneShortOfAWin + "h8" : kOneShortOfAWin);
            if (finished) {
                EXPECT_EQ(form.Stage, -1) << "the result at once";
            } else {
                ASSERT_EQ(form.Stage, 2);
                Press(180, 180);
                Messages.clear();
                Type("h8");
            }
            EXPECT_EQ(form.Stage, -1);
            // The fade from a start message shows it on its way out.
            ASSERT_FALSE(Messages.empty());
            EXPECT_EQ(Messages.back(), "YOU WIN!");
            EXPECT_EQ(std::count(Messages.begin(), Messages.end(), "GOT A NEW BOARD!"), 0);
            EXPECT_EQ(form.BoardsUnlocked, 0);
            const std::vector<std::string> said = platform.Said();
            EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& words) {
                return words.find("You win!") != std::string::npos &&
                       words.find(RecordWinsNoBoardWords()) != std::string::npos;
            }));
            Key(KeyCode::Backspace);
            ASSERT_EQ(form.Stage, 2);
            Type("h8");
            EXPECT_EQ(form.Stage, -1);
            EXPECT_EQ(form.BoardsUnlocked, 0);
            EXPECT_EQ(platform.Files[kSettingsFileName], settings);
        }
    }
}

// The mark of a pasted game is kept with it: resumed by the next run and won there, it wins no board.
TEST_F(Resume, APastedGameResumedStillWinsNoBoard) {
    form.Mode = 0;
    form.SaveChangedSettings();
    Paste(kOneShortOfAWin);
    NewRun();
    next->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
    next->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
    ASSERT_EQ(next->Stage, 2);
    second->SendKey({KeyCode::Character, 'h'});
    second->SendKey({KeyCode::Character, '8'});
    EXPECT_EQ(next->Stage, -1);
    EXPECT_EQ(next->BoardsUnlocked, 0);
    EXPECT_EQ(BoardsIn(*second), 0);
}

// The writes of a win come in the order that keeps the board counted once, and the program killed after
// each of them, and again after each write of the next start that counts the board, leaves the board
// counted once when the game is taken up and played to its end, and once more after a take back from its
// result and a second win.
TEST_F(Resume, ABoardWonIsCountedOnceWhereverTheProgramIsKilled) {
    form.Mode = 0;
    form.BoardsUnlocked = form.BoardType = 1;
    form.SaveChangedSettings();
    OpenKept(kOneShortOfAWin);
    const std::map<std::string, std::vector<uint8_t>> beforeTheWin = platform.Files;
    platform.FileLog.clear();
    Type("h8");
    ASSERT_EQ(form.BoardsUnlocked, 2);
    EXPECT_EQ(platform.FileLog,
              (std::vector<std::string>{"lock olvend.dat", "read olvend.dat", "write olvend.game",
                                        "write olvend.dat", "unlock olvend.dat", "write olvend.game"}));

    // A run from files, killed after its k-th write (none: 0) while act runs.
    auto run = [&](const std::map<std::string, std::vector<uint8_t>>& files, int32_t k,
                   const std::function<void(RecordingPlatform&, std::unique_ptr<TForm1>&)>& act) {
        auto on = std::make_unique<RecordingPlatform>();
        on->Files = files;
        int32_t writes = 0;
        on->OnWrite = [&](const std::string&) {
            if (++writes == k) throw Killed{};
        };
        std::unique_ptr<TForm1> game;
        try {
            act(*on, game);
        } catch (const Killed&) {}
        on->OnWrite = nullptr;
        return std::make_pair(std::move(on), writes);
    };
    auto press = [](TForm1& game) { game.FormMouseDown(MouseButton::Left, ssLeft, 180, 180); };
    auto h8 = [](RecordingPlatform& on) {
        on.SendKey({KeyCode::Character, 'h'});
        on.SendKey({KeyCode::Character, '8'});
    };
    // The last run: started, the game taken up and played to its end; taken back from its result and won
    // again.
    auto lastRun = [&](const std::map<std::string, std::vector<uint8_t>>& files) {
        auto [on, writes] = run(files, 0, [&](RecordingPlatform& p, std::unique_ptr<TForm1>& game) {
            game = StartRun(p);
            press(*game);
            if (game->Stage == 2) {
                press(*game);
                h8(p);
            }
            EXPECT_EQ(BoardsIn(p), 2) << "at the end of the game";
            if (game->Stage == 1) return; // nothing was kept to take up
            EXPECT_EQ(game->Stage, -1);
            p.SendKey({KeyCode::Backspace});
            ASSERT_EQ(game->Stage, 2);
            h8(p);
            EXPECT_EQ(game->Stage, -1);
        });
        (void)writes;
        EXPECT_EQ(BoardsIn(*on), 2);
    };

    for (int32_t first = 0; first <= 3; ++first) {
        SCOPED_TRACE(testing::Message() << "killed after write " << first << " of the win");
        auto [killed, writes] =
            run(beforeTheWin, first, [&](RecordingPlatform& p, std::unique_ptr<TForm1>& game) {
                game = StartRun(p);
                if (first == 0) return; // killed before the winning move's writes: the files as they were
                press(*game);
                press(*game);
                h8(p);
            });
        EXPECT_EQ(writes, first);
        lastRun(killed->Files);
        // The start after the kill, killed in turn after each of its own writes.
        for (int32_t then = 1; then <= 2; ++then) {
            SCOPED_TRACE(testing::Message() << "and after write " << then << " of the next start");
            auto [again, done] =
                run(killed->Files, then,
                    [&](RecordingPlatform& p, std::unique_ptr<TForm1>& game) { game = StartRun(p); });
            if (done < then) continue; // that start wrote less
            lastRun(again->Files);
        }
    }
}

// A board won on a full disk, where neither the game's won mark nor the settings can be written: the game
// stays kept (as the position before the winning move), so that a kill loses neither, and the next run wins
// the board again with that move. Once space is back, the first save that succeeds stores the board and
// only then lets the game that won it go: the next run counts it once and resumes no finished game.
TEST_F(Resume, ABoardWonOnAFullDiskIsKeptUntilItIsStored) {
    form.Mode = 0;
    form.BoardsUnlocked = form.BoardType = 1;
    form.SaveChangedSettings();
    OpenKept(kOneShortOfAWin);
    testing::internal::CaptureStderr();
    platform.DiskFull = true;
    Type("h8");
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(form.Stage, -1);
    ASSERT_EQ(form.BoardsUnlocked, 2) << "the win is shown";
    EXPECT_EQ(BoardsIn(platform), 1);
    // Killed here: the next run takes the game up and wins the board by playing the move again.
    NewRun();
    next->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
    ASSERT_EQ(next->Stage, 2) << "the game that won the board was lost";
    next->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
    second->SendKey({KeyCode::Character, 'h'});
    second->SendKey({KeyCode::Character, '8'});
    EXPECT_EQ(next->Stage, -1);
    EXPECT_EQ(BoardsIn(*second), 2);

    // Not killed: the player leaves the result for the title while the disk is still full, and space is
    // back when the game ends.
    testing::internal::CaptureStderr();
    Key(KeyCode::Enter);
    EXPECT_FALSE(platform.Files.at(kGameFileName).empty()) << "the game that won was forgotten";
    platform.DiskFull = false;
    EXPECT_TRUE(form.FormDestroy());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(BoardsIn(platform), 2);
    EXPECT_TRUE(platform.Files.at(kGameFileName).empty()) << "the game that won the stored board is let go";
    NewRun();
    EXPECT_EQ(next->BoardsUnlocked, 2);
    EXPECT_FALSE(next->Resumable());
}

// A stored game marked won adds its board at the start only while the settings file's count is no higher
// than the one it names, and only for a game that ended here with the human ahead of the computer.
TEST_F(Resume, OnlyAFinishedWinMarkedWonAndNotYetCountedAddsItsBoardAtTheStart) {
    std::vector<int32_t> won;
    std::string reason;
    ASSERT_TRUE(ParseRecord(kOneShortOfAWin + "h8", won, reason));
    std::vector<int32_t> lost;
    ASSERT_TRUE(ParseRecord(std::string(kBlackToChoose) + "h8a8", lost, reason));
    struct Case {
        const char* name;
        std::function<void(StoredGame&)> change;
        int32_t boardsAfter;
    };
    const Case cases[] = {
        {"a win not yet counted", [](StoredGame&) {}, 2},
        {"a win already counted", [](StoredGame& g) { g.BoardsBefore = 0; }, 1},
        {"a win whose count is not known", [](StoredGame& g) { g.BoardsBefore = -1; }, 1},
        {"a game not won", [](StoredGame& g) { g.BoardWon = 0, g.BoardsBefore = -1; }, 1},
        {"a loss", [&](StoredGame& g) { g.Moves = lost, g.Played = lost.size(); }, 1},
        {"a win taken back", [](StoredGame& g) { g.Played = 59; }, 1},
        {"a pasted game", [](StoredGame& g) { g.FromRecord = 1; }, 1},
        {"two players", [](StoredGame& g) { g.Mode = 2; }, 1},
    };
    form.BoardsUnlocked = form.BoardType = 1;
    form.SaveChangedSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredGame game;
        game.Mode = 0;
        game.Difficulty = 0;
        game.Moves = won;
        game.Played = won.size();
        game.BoardWon = 1;
        game.BoardsBefore = 1;
        c.change(game);
        platform.Files[kGameFileName] = EncodeGameFile(game);
        NewRun();
        EXPECT_EQ(next->BoardsUnlocked, c.boardsAfter);
        EXPECT_EQ(BoardsIn(*second), c.boardsAfter);
        if (c.boardsAfter == 2) {
            EXPECT_EQ(next->BoardType, 2) << "the board just counted is the next game's";
        }
    }
}

// A second copy started in the same folder while the first plays: it never reads, writes or empties the
// first one's game file, plays its own games unkept and says so once; once the first copy has ended, its
// next press on the title takes that game up, and from then on it keeps its own.
TEST_F(Resume, ASecondCopyLeavesTheGameOfTheRunningOneAloneAndTakesItUpOnceThatEnds) {
    form.Mode = 2;
    form.SaveChangedSettings();
    form.LoadStoredGame(); // the first copy's start: it holds the game file's lock
    StartFromTitle(2);
    Press(180, 180);
    Type("f5d6");
    const std::vector<uint8_t> firstGame = platform.Files[kGameFileName];
    testing::internal::CaptureStderr();
    NewRun(true);
    auto pressNext = [&](int32_t x, int32_t y) { next->FormMouseDown(MouseButton::Left, ssLeft, x, y); };
    auto keyNext = [&](KeyPress key) { second->SendKey(key); };
    pressNext(180, 180);
    EXPECT_EQ(next->Stage, 1) << "the menu, not the first copy's game";
    // Its own games: one played and left by Escape, one pasted and left.
    pressNext(100, 225);
    pressNext(180, 180);
    keyNext({KeyCode::Character, 'f'});
    keyNext({KeyCode::Character, '5'});
    EXPECT_EQ(next->MoveCount, 1);
    keyNext({KeyCode::Escape});
    second->Clipboard = "f5d6c3";
    keyNext({KeyCode::Character, 'v', true});
    EXPECT_EQ(next->MoveCount, 3);
    keyNext({KeyCode::Escape});
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform.Files[kGameFileName], firstGame);
    for (const std::string& entry : second->FileLog) {
        EXPECT_TRUE(entry == "try olvend.game" || entry.find(kGameFileName) == std::string::npos) << entry;
    }
    EXPECT_NE(told.find("the games of this copy are not kept"), std::string::npos) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    // The first copy plays on and keeps its game; then it is killed.
    Type("c3");
    EXPECT_NE(platform.Files[kGameFileName], firstGame);
    platform.EndCopy();
    pressNext(180, 180);
    ASSERT_EQ(next->Stage, 2);
    pressNext(180, 180);
    EXPECT_EQ(next->Moves, form.Moves);
    EXPECT_EQ(next->History.size(), 3u);
    keyNext({KeyCode::Character, 'd'});
    keyNext({KeyCode::Character, '3'});
    StoredGame kept;
    std::string reason;
    ASSERT_TRUE(DecodeGameFile(platform.Files[kGameFileName], kept, reason)) << reason;
    EXPECT_EQ(kept.Played, 4u);
}

// The first copy killed after each write of its win, while a second copy, started before the win and so
// knowing one board fewer, runs beside it: the second copy takes the game up at its next press on the
// title, and the board is counted once. The settings file's count decides, not the copy's own.
TEST_F(Resume, ACopyTakingUpTheGameOfAKilledWinnerCountsItsBoardOnce) {
    form.Mode = 0;
    form.BoardsUnlocked = form.BoardType = 1;
    form.SaveChangedSettings();
    OpenKept(kOneShortOfAWin);
    const std::map<std::string, std::vector<uint8_t>> beforeTheWin = platform.Files;
    auto press = [](TForm1& game) { game.FormMouseDown(MouseButton::Left, ssLeft, 180, 180); };
    for (int32_t k = 1; k <= 3; ++k) {
        SCOPED_TRACE(testing::Message() << "killed after write " << k << " of the win");
        RecordingPlatform first;
        first.Files = beforeTheWin;
        std::unique_ptr<TForm1> winner = StartRun(first);
        RecordingPlatform beside;
        beside.ShareFolderOf(first);
        std::unique_ptr<TForm1> other = StartRun(beside);
        ASSERT_EQ(other->BoardsUnlocked, 1);
        press(*winner);
        press(*winner);
        int32_t writes = 0;
        first.OnWrite = [&](const std::string&) {
            if (++writes == k) throw Killed{};
        };
        first.SendKey({KeyCode::Character, 'h'});
        EXPECT_THROW(first.SendKey({KeyCode::Character, '8'}), Killed);
        first.EndCopy();
        press(*other);
        EXPECT_EQ(BoardsIn(first), 2);
        if (other->Stage == -1) { // the game taken up at its result: taken back and won again
            beside.SendKey({KeyCode::Backspace});
            beside.SendKey({KeyCode::Character, 'h'});
            beside.SendKey({KeyCode::Character, '8'});
            EXPECT_EQ(other->Stage, -1);
            EXPECT_EQ(BoardsIn(first), 2);
        }
        other.reset();
        winner.reset();
    }
}

// Where the game file's lock cannot be had (a folder where it cannot be made), the game is kept as before
// there were locks, and that is told once.
TEST_F(Resume, WhereTheGameFilesLockCannotBeHadTheGameIsKeptAsBeforeAndThatIsToldOnce) {
    RecordingPlatform on;
    on.LockFailure = "Read-only file system";
    testing::internal::CaptureStderr();
    std::unique_ptr<TForm1> run = StartRun(on);
    run->Mode = 2;
    for (const int32_t y : {250, 225, 180})
        run->FormMouseDown(MouseButton::Left, ssLeft, y == 225 ? 100 : 180, y);
    for (const char c : std::string("f5d6")) on.SendKey({KeyCode::Character, c});
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("kept without its lock (Read-only file system)"), std::string::npos) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    platform.Files = on.Files;
    NewRun();
    next->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
    EXPECT_EQ(next->Stage, 2);
    EXPECT_EQ(next->MoveCount, 2);
}

// A game file of the first format, eight lines without the marks, opens as before: a game in progress at
// its position, and a finished one at its result, never scored again (the program that wrote it counted
// its board before forgetting the game).
TEST_F(Resume, AGameFileOfTheFirstFormatOpensAsBeforeAndAFinishedOneIsNotScoredAgain) {
    struct Case {
        std::string moves;
        int32_t played;
        int32_t stage;
    };
    const Case cases[] = {{"f5d6c3d3", 4, 2}, {kOneShortOfAWin + "h8", 60, -1}};
    form.Mode = 0;
    form.SaveChangedSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        const std::string file =
            "olvendra game 1\nmode 0\ndifficulty 0\narrangement 0\nboard 0\nwon 0\nplayed " +
            std::to_string(c.played) + "\nmoves " + c.moves + "\n";
        platform.Files[kGameFileName] = std::vector<uint8_t>(file.begin(), file.end());
        NewRun();
        next->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
        EXPECT_EQ(next->Stage, c.stage);
        EXPECT_EQ(next->MoveCount, c.played);
        EXPECT_EQ(RecordText(next->Moves, next->Moves.size()), c.moves);
        EXPECT_EQ(next->BoardsUnlocked, 0);
        EXPECT_EQ(BoardsIn(*second), 0);
    }
}

// Killed in a redo once the player's move was kept: the next run plays the computer's recorded reply, not
// a new search, and keeps the rest of the line to play again. White's three answers to F5: a search would
// choose one of them at most.
TEST_F(Resume, AGameKilledInARedoPlaysTheRecordedReplyAndKeepsTheRestOfItsLine) {
    form.Mode = 0;
    form.SaveChangedSettings();
    for (const std::string record : {"f5d6c3d3c4", "f5f4e3f6d3", "f5f6e6f4e3"}) {
        SCOPED_TRACE(record);
        // The run that is killed: the record pasted, all of it taken back, R.
        RecordingPlatform killed;
        killed.Files = platform.Files;
        std::unique_ptr<TForm1> game = StartRun(killed);
        killed.Clipboard = record;
        killed.SendKey({KeyCode::Character, 'v', true});
        ASSERT_EQ(game->Stage, 2);
        game->FormMouseDown(MouseButton::Left, ssLeft, 180, 180); // the computer's reply to black's last move
        const std::string line = RecordText(game->Moves, game->Moves.size());
        for (int32_t i = 0; i < 3; ++i) killed.SendKey({KeyCode::Backspace});
        ASSERT_EQ(game->MoveCount, 0);
        killed.OnWrite = [](const std::string& name) {
            if (name == kGameFileName) throw Killed{};
        };
        EXPECT_THROW(killed.SendKey({KeyCode::Character, 'r'}), Killed);
        game.reset();
        // The next run.
        RecordingPlatform on;
        on.Files = killed.Files;
        std::unique_ptr<TForm1> resumed = StartRun(on);
        resumed->FormMouseDown(MouseButton::Left, ssLeft, 180, 180);
        ASSERT_EQ(resumed->Stage, 2);
        EXPECT_EQ(resumed->MoveCount, 1);
        resumed->FormMouseDown(MouseButton::Left, ssLeft, 180, 180); // the reply
        EXPECT_EQ(RecordText(resumed->Moves, resumed->History.size()), record.substr(0, 4));
        EXPECT_EQ(RecordText(resumed->Moves, resumed->Moves.size()), line) << "the rest of the line";
        on.SendKey({KeyCode::Character, 'r'});
        EXPECT_EQ(RecordText(resumed->Moves, resumed->History.size()), record.substr(0, 8));
    }
}

} // namespace
} // namespace olv::test
