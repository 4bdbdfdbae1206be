// olvendra-engine: move-generator counts, the computer's choice, replaying recorded games.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/Required.h"
#include "tools/engine/EngineCommands.h"

namespace olv {
namespace {

struct EngineRun {
    int32_t status;
    std::string out, err;
};

EngineRun Engine(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int32_t status = RunEngine(args, in, out, err);
    return {status, out.str(), err.str()};
}

TEST(Engine, PerftMatchesThePublishedCounts) {
    const uint64_t published[] = {4, 12, 56, 244, 1396, 8200, 55092, 390216, 3005288};
    GameCore game;
    game.ResetBoard();
    for (int32_t d = 1; d <= 9; ++d) EXPECT_EQ(Perft(game, d), published[d - 1]) << "depth " << d;
    const EngineRun run = Engine({"perft", "3"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1 4\n2 12\n3 56\n");
}

TEST(Engine, PerftCountsAFinishedGameAsOneLeafAtEveryDepth) {
    GameCore game; // two black discs, nobody can move
    game.At(0, 0) = kBlack;
    game.At(7, 7) = kBlack;
    for (int32_t d = 1; d <= 4; ++d) EXPECT_EQ(Perft(game, d), 1u);
}

TEST(Engine, ChooseAnswersAsTheGameWould) {
    const std::string cross = "---------------------------OX------XO---------------------------";
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"choose", cross, "0", "0", "1", "0"}, "5 4\n"},
        {{"choose", cross, "0", "0", "1", "2"}, "5 4\n"},
        // White to move after black's (3,2): EASY takes (2,2).
        {{"choose",
          std::string(16, '-') +
              "---X----"
              "---XX---"
              "---XO---" +
              std::string(24, '-'),
          "1", "1", "0", "0"},
         "2 2\n"},
        // Black has no square on a board of black discs alone.
        {{"choose", std::string(63, 'X') + "-", "0", "60", "1", "2"}, "pass\n"},
    };
    for (const Case& c : cases) {
        for (bool reference : {false, true}) {
            std::vector<std::string> args = c.args;
            if (reference) args.insert(args.begin() + 1, "--reference");
            const EngineRun run = Engine(args);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, c.out) << c.args[1] << (reference ? " --reference" : "");
        }
    }
}

// The moves' lines of a solve, without its closing line of nodes and time; that line must be there.
std::string SolvedLines(const EngineRun& run) {
    const size_t last = run.out.rfind(" nodes in ");
    if (last == std::string::npos) return "no nodes line in: " + run.out;
    return run.out.substr(0, run.out.rfind('\n', last) + 1);
}

TEST(Engine, SolveScoresEveryMoveBestFirstAndSaysPassOrEnd) {
    // FForum #20, black to move, and the same board with white to move: the published scores.
    const std::string fforum20 = "XXXOXXXXOXXXXXXXOOXXXXXXOOOXXXXXOOOXXOO-OOOOO---OOOOOOO-OOOOOOO-";
    struct Case {
        std::string board, turn, lines;
    };
    const Case cases[] = {
        {fforum20, "0", "h5 +6\ng6 -2\nf6 -4\nh6 -10\n"},
        {fforum20, "1", "h5 -2\n"},
        // White to move with no square; black's H8 turns three up the H file and three up the
        // diagonal: 40 black, 24 white.
        {std::string(33, 'X') + std::string(30, 'O') + "-", "1", "pass -16\n"},
        // Nobody can move on a board of white discs: the empty square goes to white.
        {std::string(63, 'O') + "-", "0", "end -64\n"},
    };
    for (const Case& c : cases) {
        const EngineRun run = Engine({"solve", c.board, c.turn});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(SolvedLines(run), c.lines) << c.board << " " << c.turn;
    }
}

TEST(Engine, BadArgumentsGiveUsageAndStatusTwo) {
    const std::string cross = "---------------------------OX------XO---------------------------";
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"fly"},
        {"perft"},
        {"perft", "0"},
        {"perft", "x"},
        {"choose", cross, "2", "0", "1", "0"},
        {"choose", cross.substr(1), "0", "0", "1", "0"},
        {"choose", cross, "0", "61", "1", "0"},
        {"choose", cross, "0", "0", "1", "3"},
        {"choose", cross, "0", "0", "1"},
        {"choose", "--reference", cross, "0", "0", "1"},
        {"choose", cross, "--reference", "0", "0", "1", "0"},
        {"choose", "--fast", cross, "0", "0", "1", "0"},
        {"replay", "extra"},
        {"solve", cross},
        {"solve", cross, "2"},
        {"solve", cross.substr(1), "0"},
        {"solve", cross, "0", "0"},
    };
    for (const auto& args : cases) {
        const EngineRun run = Engine(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}

TEST(Engine, ReplayReportsIllegalMovesAfterTheLastGame) {
    const EngineRun run = Engine({"replay"}, "3,2 2,2 | 3 2\n\n5,4 9,9\n4,4\n2,3\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "3 3\n4 1\n2 2\n4 1\n");
    EXPECT_EQ(run.err, "line 3: illegal move 9,9\nline 4: illegal move 4,4\n");
}

TEST(Engine, ReplayShowsTheBoardThatChooseReads) {
    // Black D3 (3,2) turns D4; white C3 (2,2) turns it back: black on D3, E4 and D5, white on C3, D4
    // and E5.
    const EngineRun run = Engine({"replay", "--board"}, "3,2 2,2\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "--------"
                       "--------"
                       "--OX----"
                       "---OX---"
                       "---XO---"
                       "--------"
                       "--------"
                       "--------\n");
    GameCore game;
    ASSERT_TRUE(ParseBoard(run.out.substr(0, 64), game));
    EXPECT_EQ(game.CountDiscs(kBlack), 3);
    EXPECT_EQ(game.CountDiscs(kWhite), 3);
}

TEST(Engine, ReplaysTournamentGamesWithExactFinalCounts) {
    std::ifstream file(OLV_TESTDATA_DIR "/wthor-games.txt");
    if (!file) OLV_MISSING("no " OLV_TESTDATA_DIR "/wthor-games.txt");
    std::stringstream games;
    games << file.rdbuf();
    const EngineRun run = Engine({"replay"}, games.str());
    ASSERT_EQ(run.status, 0) << run.err.substr(0, 500);

    std::istringstream expected(games.str()), actual(run.out);
    std::string line, counts;
    int32_t number = 0, mismatches = 0;
    while (std::getline(expected, line) && std::getline(actual, counts)) {
        ++number;
        const std::string want = line.substr(line.find('|') + 2);
        if (counts != want && ++mismatches <= 5) ADD_FAILURE() << "game " << number << ": " << counts;
    }
    EXPECT_EQ(number, 9445);
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace olv
