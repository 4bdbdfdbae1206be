// Every legal move of the public endgame positions FForum #20-#39 (6 to 26 empty squares) against its
// published exact score. A score S is checked by two null-window searches, "at least S" and "at most
// S" (scores are even, so nothing lies between), each far cheaper than solving the move exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ai/Bitboard.h"
#include "ai/EndgameSolver.h"
#include "tests/ai/FForum.h"
#include "tests/support/Required.h"

namespace olv {
namespace {

// The published score of FForum #31's G1 is -30; it is -32. Two independent exact solvers find -32,
// and so did a plain alpha-beta on an 8x8 array, sharing no code with this project, run once on the
// position after G1 (white to move: more than 31 for white, not more than 33). Every other move of both
// files agrees with this solver.
constexpr int32_t kCorrectedNumber = 31;
constexpr int32_t kCorrectedSquare = 6; // G1: x 6, y 0
constexpr int32_t kPublishedScore = -30;
constexpr int32_t kTrueScore = -32;

struct Range {
    int32_t first, last;
};

// For GoogleTest's messages: "#20-#30" rather than the bytes of the struct.
void PrintTo(const Range& range, std::ostream* out) {
    *out << "#" << range.first << "-#" << range.last;
}

class FForum : public testing::TestWithParam<Range> {};

TEST_P(FForum, EveryMoveScoresAsPublished) {
    const std::vector<test::FForumPosition> positions =
        test::ReadFForum(OLV_TESTDATA_DIR "/endgame/fforum-20-39.obf", 20);
    if (positions.size() != 20)
        OLV_MISSING("no 20 positions in " OLV_TESTDATA_DIR "/endgame/fforum-20-39.obf");
    for (const test::FForumPosition& p : positions) {
        if (p.number < GetParam().first || p.number > GetParam().last) continue;
        // The published moves are the legal ones, each once.
        uint64_t listed = 0;
        for (const SolvedMove& m : p.published) listed |= SquareBit(BitIndex(m.Square % 8, m.Square / 8));
        ASSERT_EQ(listed, LegalMoves(p.own, p.opp)) << "FForum #" << p.number;
        ASSERT_EQ(static_cast<size_t>(PopCount(listed)), p.published.size()) << "FForum #" << p.number;

        EndgameSolver solver;
        for (SolvedMove m : p.published) {
            if (p.number == kCorrectedNumber && m.Square == kCorrectedSquare) {
                ASSERT_EQ(m.Score, kPublishedScore);
                m.Score = kTrueScore;
            }
            const int32_t bit = BitIndex(m.Square % 8, m.Square / 8);
            const uint64_t turned = Flips(p.own, p.opp, bit);
            const uint64_t own = p.opp ^ turned, opp = p.own | turned | SquareBit(bit);
            // The move scores S exactly when the opponent's score after it is -S: not above -S, not
            // below it.
            int32_t above = 0, below = 0;
            ASSERT_TRUE(solver.SolveWindow(own, opp, -m.Score, -m.Score + 1, above));
            ASSERT_TRUE(solver.SolveWindow(own, opp, -m.Score - 1, -m.Score, below));
            const char name[] = {static_cast<char>('A' + m.Square % 8), static_cast<char>('1' + m.Square / 8),
                                 0};
            EXPECT_LE(above, -m.Score)
                << "FForum #" << p.number << " " << name << " scores less than " << m.Score;
            EXPECT_GE(below, -m.Score)
                << "FForum #" << p.number << " " << name << " scores more than " << m.Score;
        }
    }
}

std::string RangeName(const testing::TestParamInfo<Range>& param) {
    return "From" + std::to_string(param.param.first) + "To" + std::to_string(param.param.last);
}

// A few positions to each test, heavier ones alone, so that ctest -j spreads them.
INSTANTIATE_TEST_SUITE_P(Positions, FForum,
                         testing::Values(Range{20, 30}, Range{31, 35}, Range{36, 37}, Range{38, 38},
                                         Range{39, 39}),
                         RangeName);

} // namespace
} // namespace olv
