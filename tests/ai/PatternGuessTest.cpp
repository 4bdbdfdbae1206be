// The solver's pattern guess: every pattern reads its own squares, the eight orientations of a board
// are guessed alike, and the learned weights know who is ahead in the FForum positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "ai/Bitboard.h"
#include "ai/PatternGuess.h"
#include "tests/ai/FForum.h"
#include "tests/core/RandomPositions.h"
#include "tests/support/Required.h"

namespace olv {
namespace {

using endgame::kInstanceCount;
using endgame::kPatternCount;
using endgame::kPatternOffsets;
using endgame::kPatternShapes;

// One index per pattern instance, in a vector of kInstanceCount entries so that PatternIndices can
// write every slot.
std::vector<int32_t> Indices(uint64_t own, uint64_t opp) {
    std::vector<int32_t> indices(kInstanceCount);
    endgame::PatternIndices(own, opp, indices.data());
    return indices;
}

// The pattern of each instance, in the order PatternIndices gives them.
std::vector<int32_t> PatternOfInstances() {
    std::vector<int32_t> of;
    // Each pattern k appends kPatternShapes[k].instances copies of k, so a pattern with four
    // instances fills four consecutive entries with its number, and entry i names the pattern of
    // index i.
    for (int32_t k = 0; k < kPatternCount; ++k) of.insert(of.end(), kPatternShapes[k].instances, k);
    return of;
}

// The board turned by one of its eight symmetries, square by square.
uint64_t Symmetric(uint64_t bits, int32_t symmetry) {
    uint64_t out = 0;
    for (int32_t x = 0; x < 8; ++x) {
        for (int32_t y = 0; y < 8; ++y) {
            if (((bits >> BitIndex(x, y)) & 1) == 0) continue;
            // Bit 1 of symmetry mirrors the column, bit 2 the row, and bit 4 then swaps column and
            // row; symmetry 5, for example, takes (x, y) to (y, 7 - x), and symmetry 0 leaves the
            // board as it is.
            int32_t u = (symmetry & 1) ? 7 - x : x, v = (symmetry & 2) ? 7 - y : y;
            if (symmetry & 4) std::swap(u, v);
            out |= SquareBit(BitIndex(u, v));
        }
    }
    return out;
}

// Positions of random games from either arrangement, 12 to 40 moves in, the side to move's discs first.
std::vector<std::pair<uint64_t, uint64_t>> RandomPositions(int32_t count) {
    std::mt19937 rng(7);
    std::vector<std::pair<uint64_t, uint64_t>> positions;
    for (int32_t n = 0; n < count; ++n) {
        GameCore game;
        // n % 2 alternates the starting arrangement and 12 + rng() % 29 gives 12 to 40 moves; the
        // fixed seed makes the same positions on each run.
        PlayRandomGame(game, n % 2, 12 + static_cast<int32_t>(rng() % 29), rng);
        positions.push_back({DiscsOf(game, game.MoverColour()), DiscsOf(game, -game.MoverColour())});
    }
    return positions;
}

// A board with one disc adds to each instance's index nothing when the square is outside it, or
// else a power of three for a disc of the side to move and twice that for the other side's; over
// the 64 squares every instance must read each of its digits exactly once.
TEST(PatternGuess, EachInstanceReadsEachOfItsSquaresAsOneDigit) {
    const std::vector<int32_t> pattern = PatternOfInstances();
    ASSERT_EQ(static_cast<int32_t>(pattern.size()), kInstanceCount);
    const std::vector<int32_t> empty = Indices(0, 0);
    std::vector<uint32_t> seen(kInstanceCount, 0); // the digits read, one bit each
    for (int32_t square = 0; square < 64; ++square) {
        const std::vector<int32_t> mine = Indices(SquareBit(square), 0);
        const std::vector<int32_t> theirs = Indices(0, SquareBit(square));
        for (int32_t i = 0; i < kInstanceCount; ++i) {
            const int32_t k = pattern[i];
            // The empty board reads as the pattern's first index, so an empty square is digit 0.
            ASSERT_EQ(empty[i], kPatternOffsets.start[k]) << "instance " << i;
            const int32_t digit = mine[i] - empty[i];
            if (digit == 0) {
                EXPECT_EQ(theirs[i], empty[i]) << "instance " << i << ", square " << square;
                continue;
            }
            int32_t place = 0;
            while (endgame::PowerOfThree(place) < digit) ++place;
            ASSERT_EQ(endgame::PowerOfThree(place), digit) << "instance " << i << ", square " << square;
            ASSERT_LT(place, kPatternShapes[k].squares) << "instance " << i;
            EXPECT_EQ(theirs[i] - empty[i], 2 * digit) << "instance " << i << ", square " << square;
            EXPECT_EQ(seen[i] & (1u << place), 0u)
                << "instance " << i << " reads digit " << place << " twice";
            seen[i] |= 1u << place;
        }
    }
    // Every digit below the pattern's square count must have been seen, e.g. eight squares give
    // the mask 0xFF.
    for (int32_t i = 0; i < kInstanceCount; ++i)
        EXPECT_EQ(seen[i], (1u << kPatternShapes[pattern[i]].squares) - 1) << "instance " << i;
}

// Each pattern's instances are its images in the board's symmetries, read in the same order up to the
// pattern's own symmetry; so a turned board gives the same configurations, and the same guess.
TEST(PatternGuess, TheEightOrientationsOfABoardAreGuessedAlike) {
    const std::vector<int32_t> pattern = PatternOfInstances();
    const int16_t* weights = endgame::PatternWeights();
    // Each index becomes the smaller of itself and its mirror within the pattern, and the list is
    // sorted, so neither the order of instances nor the pattern's own reflection tells a turned
    // board from the original.
    auto folded = [&](uint64_t own, uint64_t opp) {
        std::vector<int32_t> indices = Indices(own, opp);
        for (int32_t i = 0; i < kInstanceCount; ++i) {
            const int32_t start = kPatternOffsets.start[pattern[i]];
            indices[i] =
                start + std::min(indices[i] - start, endgame::MirrorIndex(pattern[i], indices[i] - start));
        }
        std::sort(indices.begin(), indices.end());
        return indices;
    };
    for (const auto& [own, opp] : RandomPositions(200)) {
        const std::vector<int32_t> expected = folded(own, opp);
        const int32_t guess = endgame::PatternGuess(own, opp, weights);
        // Symmetry 0 is the board itself, so only the seven others are tried.
        for (int32_t symmetry = 1; symmetry < 8; ++symmetry) {
            const uint64_t turnedOwn = Symmetric(own, symmetry), turnedOpp = Symmetric(opp, symmetry);
            ASSERT_EQ(folded(turnedOwn, turnedOpp), expected) << "symmetry " << symmetry;
            ASSERT_EQ(endgame::PatternGuess(turnedOwn, turnedOpp, weights), guess) << "symmetry " << symmetry;
        }
    }
}

TEST(PatternGuess, TheWeightsKnowWhoIsAheadInTheFForumPositions) {
    const std::vector<test::FForumPosition> positions = test::ReadAllFForum(OLV_TESTDATA_DIR);
    if (positions.empty()) OLV_MISSING("FForum #1-#39 in " OLV_TESTDATA_DIR "/endgame");
    const int16_t* weights = endgame::PatternWeights();
    double squares = 0, zeroSquares = 0;
    int32_t rightSide = 0, decided = 0;
    for (const test::FForumPosition& p : positions) {
        // -64 is the lowest disc margin a score can have, so any published move raises it.
        int32_t best = -64;
        for (const SolvedMove& m : p.published) best = std::max(best, m.Score);
        // PatternGuess's value is divided by 16 before it is compared with the file's disc scores.
        const double guess = endgame::PatternGuess(p.own, p.opp, weights) / 16.0;
        squares += (guess - best) * (guess - best);
        zeroSquares += static_cast<double>(best) * best;
        // Drawn positions count toward the error but not toward the side that is ahead.
        if (best != 0) {
            ++decided;
            if ((guess > 0) == (best > 0)) ++rightSide;
        }
    }
    const double error = std::sqrt(squares / static_cast<double>(positions.size()));
    const double zeroError = std::sqrt(zeroSquares / static_cast<double>(positions.size()));
    std::printf(
        "guess off by %.1f discs on average (root mean square), guessing 0 by %.1f; right side %d of %d\n",
        error, zeroError, rightSide, decided);
    // The root-mean-square error must stay under 85% of what always guessing 0 would give.
    EXPECT_LT(error, 0.85 * zeroError);
    // At least two thirds of the decided positions must be on the right side, checked in integers:
    // 20 of 30 passes, 19 does not.
    EXPECT_GE(3 * rightSide, 2 * decided);
}

} // namespace
} // namespace olv
