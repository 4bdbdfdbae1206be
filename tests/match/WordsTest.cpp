// The game's words: the sentences of each situation as a table, and the game putting them to the player
// with their importance on the recording platform, without a change to any frame or sound.
#include <gtest/gtest.h>

#include <functional>

#include "match/Words.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Languages.h"

namespace olv::test {
namespace {

// A position from 64 letters, rows from the top: B black, W white, anything else empty.
GameCore PositionOf(const std::string& rows, uint8_t turn, int32_t mode = 0, int32_t moves = -1) {
    GameCore game;
    int32_t discs = 0;
    for (int32_t i = 0; i < 64; ++i) {
        game.At(i % 8, i / 8) = rows[i] == 'B' ? kBlack : rows[i] == 'W' ? kWhite : kEmpty;
        discs += rows[i] == 'B' || rows[i] == 'W';
    }
    game.Turn = turn;
    game.Mode = mode;
    game.ComputerIsBlack = mode == 1 ? 1 : 0;
    game.Stage = 2;
    game.MoveCount = moves >= 0 ? moves : discs - 4; // every placed disc adds one to the four of the start
    return game;
}

const std::string kStart = "...........................WB......BW...........................";
// After black D3 and white C3: black 3, white 3.
const std::string kAfterC3 = "..................WB.......WB......BW...........................";
// Black to move with no legal square: the top row holds white's only disc, boxed in by black.
const std::string kBlackBoxed = "BWB.............................................................";
// A full board, 40 black and 24 white: three rows of white.
const std::string kFull40 = std::string(40, 'B') + std::string(24, 'W');
const std::string kFull32 = std::string(32, 'B') + std::string(32, 'W');

TEST(Words, EachSituationAsASentence) {
    struct Case {
        const char* situation;
        std::function<std::string()> words;
        const char* expected;
    };
    GameCore menu;
    menu.Mode = 2;
    menu.Difficulty = 0;
    menu.Genealogy = 1;
    menu.SearchHints = 0;
    menu.Arrangement = 1;
    menu.BoardType = 3;
    GameCore start = PositionOf(kStart, 0);
    start.Difficulty = 2;
    GameCore startMode1 = start;
    startMode1.Mode = 1;
    startMode1.Difficulty = 0;
    GameCore startMode2 = start;
    startMode2.Mode = 2;
    const GameCore afterC3 = PositionOf(kAfterC3, 0);
    GameCore overFull = PositionOf(kFull40, 0, 0, 60);
    overFull.Stage = -1;
    GameCore lastMoves = afterC3;
    lastMoves.BlackLastX = 3;
    lastMoves.BlackLastY = 2;
    GameCore blackOnly = lastMoves;
    lastMoves.WhiteLastX = 2;
    lastMoves.WhiteLastY = 2;
    const Case cases[] = {
        {"a move in full", [&] { return MoveWords(afterC3, kWhite, 2, 2, 1, Wording::Full); },
         "White C3, turns 1. Black 3, white 3."},
        {"a move turning many, in full",
         [&] { return MoveWords(PositionOf(kFull40, 1, 0, 60), kBlack, 7, 7, 12, Wording::Full); },
         "Black H8, turns 12. Black 40, white 24."},
        {"the player's own move, brief",
         [&] { return MoveWords(PositionOf(kFull40, 1, 0, 60), kBlack, 7, 7, 12, Wording::Brief); },
         "H8, turns 12."},
        {"the computer's reply, brief", [&] { return MoveWords(afterC3, kWhite, 2, 2, 1, Wording::Brief); },
         "White C3, turns 1."},
        {"the player's own move as white, brief",
         [&] { return MoveWords(PositionOf(kAfterC3, 0, 1), kWhite, 2, 2, 1, Wording::Brief); },
         "C3, turns 1."},
        {"the computer's reply as black, brief",
         [&] { return MoveWords(PositionOf(kAfterC3, 1, 1), kBlack, 3, 2, 1, Wording::Brief); },
         "Black D3, turns 1."},
        {"a move between two players, brief",
         [&] { return MoveWords(PositionOf(kAfterC3, 1, 2), kBlack, 3, 2, 1, Wording::Brief); },
         "Black D3, turns 1."},
        {"the title in full", [] { return TitleWords(Wording::Full, false); },
         "Olvendra, Reversi. Title. Enter opens the options menu, Escape ends the game. S turns speech on "
         "and off, V brief or full words, P repeats, Control stops speaking."},
        {"the title in full with a game kept", [] { return TitleWords(Wording::Full, true); },
         "Olvendra, Reversi. Title. Enter resumes your game, Escape ends the game. S turns speech on and "
         "off, V brief or full words, P repeats, Control stops speaking."},
        {"the title, brief", [] { return TitleWords(Wording::Brief, false); }, "Title."},
        {"the title, brief, with a game kept", [] { return TitleWords(Wording::Brief, true); },
         "Title. Enter resumes your game."},
        {"the menu in full", [] { return MenuWords(Wording::Full); },
         "Options menu. Up and Down choose a line, Enter changes it or starts the game, Escape goes back."},
        {"the menu, brief", [] { return MenuWords(Wording::Brief); }, "Options menu."},
        {"no last move", [&] { return LastMovesWords(start); }, "No move yet."},
        {"black's last move only", [&] { return LastMovesWords(blackOnly); }, "Last move: black D3."},
        {"both last moves", [&] { return LastMovesWords(lastMoves); }, "Last moves: black D3, white C3."},
        {"where, without a cursor", [&] { return WhereWords(afterC3, -1, -1); },
         "No cursor yet, an arrow shows it. Your move, black."},
        {"where, on a square", [&] { return WhereWords(afterC3, 2, 3); },
         "C4, empty, legal, turns 1. Your move, black."},
        {"where, at the result", [&] { return WhereWords(overFull, -1, -1); },
         "Game over. Black 40, white 24. Enter goes back to the title."},
        {"a line of empty squares", [&] { return LineWords(start, 3, 2, 1, 0); }, "E3 to H3 empty."},
        {"a line with runs and single discs", [&] { return LineWords(start, 0, 3, 1, 0); },
         "B4 to C4 empty, D4 white, E4 black, F4 to H4 empty."},
        {"a line upwards", [&] { return LineWords(afterC3, 2, 4, 0, -1); },
         "C4 empty, C3 white, C2 to C1 empty."},
        {"a line from the edge", [&] { return LineWords(start, 7, 3, 1, 0); }, "Edge."},
        {"a line of one square", [&] { return LineWords(start, 1, 0, -1, 0); }, "A1 empty."},
        {"a record copied", [] { return RecordCopiedWords(12); }, "Record copied, 12 moves."},
        {"a record of one move copied", [] { return RecordCopiedWords(1); }, "Record copied, 1 move."},
        {"no record to copy", [] { return RecordCopiedWords(0); }, "No move to copy."},
        {"a paste refused", [] { return PasteRefusedWords("NOT A RECORD"); }, "Not a record."},
        {"a paste with an illegal move", [] { return PasteRefusedWords("ILLEGAL MOVE 7"); },
         "Illegal move 7."},
        {"nothing to take back", [] { return NothingToTakeBackWords(); }, "Nothing to take back."},
        {"nothing to play again", [] { return NothingToRedoWords(); }, "Nothing to play again."},
        {"full words", [] { return WordingWords(Wording::Full); }, "Full words."},
        {"brief words", [] { return WordingWords(Wording::Brief); }, "Brief words."},
        {"a pass against the computer", [&] { return PassWords(PositionOf(kStart, 0)); },
         "White cannot move and passes. Your move, black."},
        {"a pass between two players", [&] { return PassWords(PositionOf(kStart, 1, 2)); },
         "Black cannot move and passes. White to move."},
        {"the computer to move", [&] { return TurnWords(PositionOf(kStart, 0, 1)); }, "Black to move."},
        {"a win with a board won", [&] { return ResultWords(PositionOf(kFull40, 0, 0, 60), 1); },
         "Game over. You win! Black 40, white 24. You won a new board: woody. Left reviews the game. Enter "
         "goes back to the title."},
        {"a win with every board won", [&] { return ResultWords(PositionOf(kFull40, 0, 0, 60), -1); },
         "Game over. You win! Black 40, white 24. Left reviews the game. Enter goes back to the title."},
        {"a loss as white", [&] { return ResultWords(PositionOf(kFull40, 0, 1, 60), -1); },
         "Game over. You lose. Black 40, white 24. Left reviews the game. Enter goes back to the title."},
        {"a draw", [&] { return ResultWords(PositionOf(kFull32, 0, 0, 60), -1); },
         "Game over. Draw. Black 32, white 32. Left reviews the game. Enter goes back to the title."},
        {"two players, black wins", [&] { return ResultWords(PositionOf(kFull40, 0, 2, 60), -1); },
         "Game over. The first player, black, wins. Black 40, white 24. Left reviews the game. Enter goes "
         "back to the title."},
        {"two players, white wins",
         [&] { return ResultWords(PositionOf(std::string(24, 'B') + std::string(40, 'W'), 0, 2, 60), -1); },
         "Game over. The second player, white, wins. Black 24, white 40. Left reviews the game. Enter goes "
         "back to the title."},
        {"an end before the board is full", [&] { return ResultWords(PositionOf(kBlackBoxed, 0, 2), -1); },
         "Game over. The first player, black, wins. Black 2, white 1. Left reviews the game. Enter goes back "
         "to the title."},
        {"the menu: mode", [&] { return MenuLineWords(menu, 0); }, "Mode: human versus human."},
        {"the menu: difficulty", [&] { return MenuLineWords(menu, 1); }, "Difficulty: easy."},
        {"the menu: genealogy", [&] { return MenuLineWords(menu, 2); },
         "Genealogy, coordinates and last moves shown: no."},
        {"the menu: search", [&] { return MenuLineWords(menu, 3); }, "Search, legal squares marked: yes."},
        {"the menu: arrangement", [&] { return MenuLineWords(menu, 4); }, "Arrangement: parallel."},
        {"the menu: board", [&] { return MenuLineWords(menu, 5); }, "Board type: tatami."},
        {"the menu: start", [&] { return MenuLineWords(menu, 6); }, "Start."},
        {"a start against the computer", [&] { return StartWords(start); },
         "New game. You play black against the computer, hard. Press Enter to begin."},
        {"a start with the computer first", [&] { return StartWords(startMode1); },
         "New game. The computer plays black, you play white, easy. Press Enter, and the computer moves "
         "first."},
        {"a start of two players", [&] { return StartWords(startMode2); },
         "New game. Two players: the first plays black, the second white. Press Enter to begin."},
        {"the cursor on an empty square", [&] { return CursorWords(start, 0, 0); }, "A1, empty."},
        {"the cursor on a legal square", [&] { return CursorWords(start, 3, 2); },
         "D3, empty, legal, turns 1."},
        {"the cursor on a black disc", [&] { return CursorWords(start, 4, 3); }, "E4, black."},
        {"the cursor on a white disc", [&] { return CursorWords(start, 3, 3); }, "D4, white."},
        {"the hint", [&] { return HintWords(start, 2, 3); }, "Hint: C4, turns 1."},
        {"a take back to the start", [&] { return TakeBackWords(start); },
         "Taken back to the start. Black 2, white 2. Your move, black."},
        {"a take back to move 2", [&] { return TakeBackWords(afterC3); },
         "Taken back to move 2. Black 3, white 3. Your move, black."},
        {"a redo", [&] { return RedoWords(afterC3); },
         "Played again to move 2. Black 3, white 3. Your move, black."},
        {"a game resumed, brief", [&] { return ResumeWords(PositionOf(kAfterC3, 0, 1), Wording::Brief); },
         "Game resumed at move 2."},
        {"a game resumed in full", [&] { return ResumeWords(PositionOf(kAfterC3, 0, 1), Wording::Full); },
         "Game resumed at move 2. Black 3, white 3. Black to move."},
        {"the counts", [&] { return CountsWords(afterC3); }, "Black 3, white 3. Your move, black."},
        {"the counts after the end", [&] { return CountsWords(overFull); },
         "Black 40, white 24. The game is over."},
        {"the legal squares", [&] { return LegalWords(start); },
         "Legal for black: D3 turns 1, C4 turns 1, F5 turns 1, E6 turns 1."},
        {"no legal square", [&] { return LegalWords(PositionOf(kBlackBoxed, 0)); },
         "Black has no legal square."},
        {"speech on", [] { return SpeechWords(true); }, "Speech on."},
        {"speech off", [] { return SpeechWords(false); }, "Speech off."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.words(), c.expected) << c.situation;
}

// Each language's catalogue as the build compiled it: a move with its square and its count, the
// placeholders where the language puts them and the count in the form the language gives it (a word for
// one where a digit would be read with the wrong gender).
TEST(WordsInEachLanguage, AMoveWithItsSquareAndCount) {
    struct Case {
        const char* language;
        const char* reply; // the computer's white C3, turning 1
        const char* own;   // the player's own H8, turning 12
    };
    const Case cases[] = {
        {"de", "Weiß C3, wendet einen Stein.", "H8, wendet 12 Steine."},
        {"fr", "Blanc C3, retourne 1 pion.", "H8, retourne 12 pions."},
        {"es", "Blancas en C3, voltea una ficha.", "H8, voltea 12 fichas."},
        {"it", "Bianco in C3, gira una pedina.", "H8, gira 12 pedine."},
        {"pt_BR", "Brancas em C3, vira uma peça.", "H8, vira 12 peças."},
        {"pl", "Białe C3, odwraca 1 pionek.", "H8, odwraca 12 pionków."},
    };
    const GameCore afterC3 = PositionOf(kAfterC3, 0);
    const GameCore full = PositionOf(kFull40, 1, 0, 60);
    for (const Case& c : cases) {
        const InLanguage language(c.language);
        EXPECT_EQ(MoveWords(afterC3, kWhite, 2, 2, 1, Wording::Brief), c.reply) << c.language;
        EXPECT_EQ(MoveWords(full, kBlack, 7, 7, 12, Wording::Brief), c.own) << c.language;
    }
    EXPECT_EQ(MoveWords(afterC3, kWhite, 2, 2, 1, Wording::Brief), "White C3, turns 1.") << "none in use";
}

// Polish has a form for 1, one for 2 to 4 (but 12 to 14), and one for the rest.
TEST(WordsInEachLanguage, PolishCountsInThreeForms) {
    const InLanguage polish("pl");
    const std::pair<int32_t, const char*> moves[] = {
        {1, "ruch"},    {2, "ruchy"},   {4, "ruchy"},  {5, "ruchów"}, {11, "ruchów"}, {12, "ruchów"},
        {14, "ruchów"}, {21, "ruchów"}, {22, "ruchy"}, {24, "ruchy"}, {25, "ruchów"}, {60, "ruchów"},
    };
    for (const auto& [count, noun] : moves) {
        EXPECT_EQ(RecordCopiedWords(static_cast<size_t>(count)),
                  "Skopiowano zapis, " + std::to_string(count) + " " + noun + ".");
    }
    const std::pair<int32_t, const char*> discs[] = {
        {1, "pionek"}, {3, "pionki"}, {5, "pionków"}, {13, "pionków"}, {23, "pionki"}};
    for (const auto& [turned, noun] : discs) {
        EXPECT_EQ(MoveWords(PositionOf(kAfterC3, 0), kWhite, 2, 2, turned, Wording::Brief),
                  "Białe C3, odwraca " + std::to_string(turned) + " " + noun + ".");
    }
}

// A game window of its own, for comparing two runs.
struct GameRun : GameTest {
    void TestBody() override {}
    using GameTest::form;
    using GameTest::Key;
    using GameTest::platform;
    using GameTest::StartFromTitle;
    using GameTest::Type;
};

class Spoken : public GameTest {};

TEST_F(Spoken, MovesAndResultsAreEventsAndTheCursorIsAStep) {
    form.Speaking = 1;
    StartFromTitle(0);
    EXPECT_EQ(platform.Said(Importance::Event).back(),
              "New game. You play black against the computer, easy. Press Enter to begin.");
    Key(KeyCode::Enter);
    EXPECT_EQ(platform.Said(Importance::Event).back(), "Your move, black.");
    platform.ClearLog();
    Key(KeyCode::Left); // the cursor appears on D3
    Key(KeyCode::Down);
    ASSERT_EQ(platform.Said(Importance::Step),
              (std::vector<std::string>{"D3, empty, legal, turns 1.", "D4, white."}));
    EXPECT_TRUE(platform.Said(Importance::Event).empty());
    platform.ClearLog();
    Type("d3");
    const std::vector<std::string> said = platform.Said(Importance::Event);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "D3, turns 1.");
    EXPECT_EQ(said[1].rfind("White ", 0), 0u) << said[1];
    EXPECT_TRUE(platform.Said(Importance::Step).empty());
    // A pass and the result, said as events before their messages' waits.
    platform.ClearLog();
    SetPosition(PositionOf("BBBBBBBB" + std::string(48, 'B') + "BBBBBW..", 0));
    form.Speaking = 1;
    PressSquare(6, 7); // black G8 turns F8; white has no square and neither has black then
    const std::vector<std::string> end = platform.Said(Importance::Event);
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(end.back(), "Game over. You win! Black 63, white 0. You won a new board: woody. "
                          "Left reviews the game. Enter goes back to the title.");
}

TEST_F(Spoken, NothingIsSaidWhileSpeechIsOffAndTheRepeatSaysTheLastSentence) {
    StartFromTitle(0);
    Key(KeyCode::Enter);
    Type("d3");
    EXPECT_TRUE(platform.Said().empty());
    Key('p');
    EXPECT_TRUE(platform.Said().empty());
    Key('s');
    EXPECT_EQ(platform.Said(), (std::vector<std::string>{"Speech on."}));
    Key('i');
    Key('p');
    const std::vector<std::string> said = platform.Said();
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[1].rfind("Black 3, white 3. Your move, black.", 0), 0u) << said[1];
    EXPECT_EQ(said[2], said[1]);
    Key('s');
    EXPECT_EQ(platform.Said().back(), "Speech off.");
    EXPECT_EQ(platform.Files.at(kSpeechFileName), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(SpokenRuns, WordsChangeNoFrameAndNoSound) {
    // The same keys and presses with speech off and on: every call but the words is the same, and so is
    // the window.
    GameRun quiet;
    GameRun speaking;
    speaking.form.Speaking = 1;
    for (GameRun* run : {&quiet, &speaking}) {
        run->StartFromTitle(0);
        run->Key(KeyCode::Enter);
        run->Key(KeyCode::Left);
        run->Key('l');
        run->Key('i');
        run->Type("d3");
        run->Key('h');
        run->Key(KeyCode::Backspace);
        run->Key(KeyCode::Escape);
    }
    std::vector<RecordingPlatform::Call> a;
    std::vector<RecordingPlatform::Call> b;
    for (const auto& call : quiet.platform.Calls) a.push_back(call);
    for (const auto& call : speaking.platform.Calls) {
        if (call.kind != RecordingPlatform::Kind::Say && call.kind != RecordingPlatform::Kind::Drop)
            b.push_back(call);
    }
    EXPECT_GT(speaking.platform.Said().size(), 8u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind) << "call " << i;
        EXPECT_EQ(a[i].text, b[i].text) << "call " << i;
        EXPECT_EQ(std::tie(a[i].a, a[i].b, a[i].c, a[i].d), std::tie(b[i].a, b[i].b, b[i].c, b[i].d)) << i;
    }
    EXPECT_EQ(quiet.platform.Window.Pixels, speaking.platform.Window.Pixels);
}

TEST(SpokenChoice, KeptAcrossStartsAndTheCommandLineAndAScreenReaderDecideWithoutOne) {
    struct Case {
        SpeechWish wish;
        std::vector<uint8_t> kept; // empty: no file
        uint8_t speaking;
    };
    const Case cases[] = {
        {SpeechWish::None, {}, 0},          {SpeechWish::ScreenReader, {}, 1},  {SpeechWish::Asked, {}, 1},
        {SpeechWish::None, {1}, 1},         {SpeechWish::ScreenReader, {0}, 0}, {SpeechWish::Asked, {0}, 1},
        {SpeechWish::ScreenReader, {7}, 1}, {SpeechWish::None, {7}, 0},
    };
    for (const Case& c : cases) {
        GameRun run;
        run.platform.Wish = c.wish;
        if (!c.kept.empty()) run.platform.Files[kSpeechFileName] = c.kept;
        run.form.LoadSpeechChoice();
        EXPECT_EQ(run.form.Speaking, c.speaking)
            << "wish " << static_cast<int>(c.wish) << ", kept " << c.kept.size();
    }
}

} // namespace
} // namespace olv::test
