// Test positions for the search: random games, and late positions where a reply must be a pass.
#pragma once

#include <random>

#include "ai/Bitboard.h"
#include "tests/core/RandomPositions.h"

namespace olv {

// Whether some move of the side to move leaves the other side without a legal square.
inline bool PassBelowTheRoot(const GameCore& game) {
    const uint64_t own = DiscsOf(game, game.MoverColour());
    const uint64_t opp = DiscsOf(game, -game.MoverColour());
    for (uint64_t moves = LegalMoves(own, opp); moves != 0; moves &= moves - 1) {
        const int32_t square = LowestBit(moves);
        const uint64_t turned = Flips(own, opp, square);
        if (LegalMoves(opp ^ turned, own ^ turned ^ SquareBit(square)) == 0) return true;
    }
    return false;
}

// A random position late in the game in which some move of the side to move forces a pass.
inline void PlayToAForcedPass(GameCore& game, std::mt19937& rng) {
    do {
        PlayRandomGame(game, static_cast<int32_t>(rng() % 2), 50 + static_cast<int32_t>(rng() % 10), rng);
    } while (!PassBelowTheRoot(game));
}

} // namespace olv
