// The endgame solver's guess at a position from patterns of squares: the board's edges, corners, lines
// and diagonals, each configuration of each pattern worth a weight learned from solved positions.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/Bitboard.h"

namespace olv::endgame {

// How a pattern's own symmetry reorders its squares.
enum class PatternMirror {
    kReversed,       // a line, read backwards
    kCornerDiagonal, // a 3x3 corner read column after column, reflected in its diagonal
    kEdgeWithX,      // an edge read backwards, its two X squares after it swapped
};

struct PatternShape {
    int32_t squares;
    int32_t instances;
    PatternMirror mirror;
};

// The patterns, each an ordered set of squares seen in every orientation of the board that gives a
// different set: its `instances` share one table of 3^squares weights, indexed by the squares' states
// (0 empty, 1 the side to move's, 2 the opponent's) as the digits of a number in base 3, the first
// square the lowest digit.
inline constexpr PatternShape kPatternShapes[] = {
    {9, 4, PatternMirror::kCornerDiagonal}, // the 3x3 corners
    {10, 4, PatternMirror::kEdgeWithX},     // the edges, each with the X squares beside its corners
    {8, 4, PatternMirror::kReversed},       // the second lines from the edges
    {8, 4, PatternMirror::kReversed},       // the third
    {8, 4, PatternMirror::kReversed},       // the fourth
    {8, 2, PatternMirror::kReversed},       // the long diagonals
    {7, 4, PatternMirror::kReversed},       // the diagonals of 7 squares
    {6, 4, PatternMirror::kReversed},       // of 6
    {5, 4, PatternMirror::kReversed},       // of 5
    {4, 4, PatternMirror::kReversed},       // of 4
};

inline constexpr int32_t kPatternCount = sizeof(kPatternShapes) / sizeof(kPatternShapes[0]);

constexpr int32_t PowerOfThree(int32_t n) {
    return n == 0 ? 1 : 3 * PowerOfThree(n - 1);
}

constexpr int32_t CountInstances() {
    int32_t n = 0;
    for (const PatternShape& p : kPatternShapes) n += p.instances;
    return n;
}

// Where each pattern's table starts in the one array of all weights.
struct PatternOffsets {
    int32_t start[kPatternCount + 1];
};

constexpr PatternOffsets MakePatternOffsets() {
    PatternOffsets o{};
    for (int32_t k = 0; k < kPatternCount; ++k)
        o.start[k + 1] = o.start[k] + PowerOfThree(kPatternShapes[k].squares);
    return o;
}

inline constexpr int32_t kInstanceCount = CountInstances();
inline constexpr PatternOffsets kPatternOffsets = MakePatternOffsets();
inline constexpr int32_t kWeightCount = kPatternOffsets.start[kPatternCount];

// Every instance's index into the array of all weights, in the order of kPatternShapes.
void PatternIndices(uint64_t own, uint64_t opp, int32_t* indices);

// The index of the configuration that the pattern's own symmetry makes of configuration `index` (the
// edge read backwards, the corner reflected in its diagonal): both are worth the same weight.
int32_t MirrorIndex(int32_t pattern, int32_t index);

// For every configuration, the place of its weight among the stored ones: a configuration that is its
// own mirror or the lesser of a pair under MirrorIndex takes the next place, the greater one shares
// its mirror's.
std::vector<int32_t> StoredWeightPlaces();

// The learned weights (tools/ordering), one per place of StoredWeightPlaces and one per number of empty
// squares, in sixteenths of a disc.
extern const int16_t kStoredPatternWeights[];
extern const int32_t kStoredPatternWeightCount;
extern const int16_t kEmptiesWeights[64];

// Every configuration's weight, the stored ones unfolded once.
const int16_t* PatternWeights();

// The guessed final disc difference for the side to move, in sixteenths of a disc: the sum of the
// weights of the position's patterns and of its number of empty squares.
inline int32_t PatternGuess(uint64_t own, uint64_t opp, const int16_t* weights) {
    int32_t indices[kInstanceCount];
    PatternIndices(own, opp, indices);
    int32_t sum = kEmptiesWeights[PopCount(~(own | opp))];
    for (int32_t i = 0; i < kInstanceCount; ++i) sum += weights[indices[i]];
    return sum;
}

} // namespace olv::endgame
