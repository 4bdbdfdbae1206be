// The bench's positions: random games from a fixed seed, so that every build and machine (and the web
// page) times the same searches.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "ai/ComputerPlayer.h"

namespace olv {

// Plays random games until one reaches `moves` moves with the side to move able to move.
ComputerPlayer PositionAfter(int32_t arrangement, int32_t moves, std::mt19937& rng);
// Sets up `game` as ComputerTurn does before its root call, the computer being the side to move.
void SetStrength(ComputerPlayer& game, int32_t difficulty);

struct BenchStart {
    std::string Label; // e.g. "HARD move 48 black 12 plies"
    int32_t Difficulty = 0;
    ComputerPlayer Game; // set up as ComputerTurn leaves it before its root call
};

// Every phase (after 0, 4, ..., 56 moves and one move later, so the computer plays either colour),
// both arrangements, the three strengths; from move 48 MEDIUM searches 6 plies and HARD 12.
std::vector<BenchStart> BenchStarts();

} // namespace olv
