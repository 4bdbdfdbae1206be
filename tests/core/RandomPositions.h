// Reproducible positions for tests: random legal games from either arrangement.
#pragma once

#include <random>

#include "core/GameCore.h"

namespace olv {

// Plays the legal move on square x + 8y for the side to move, without animation, and counts it.
inline void PlaySquare(GameCore& game, int32_t square) {
    MoveRecord record;
    GameCore::InitMove(record, square % 8, square / 8);
    game.FlipAll(record);
    game.PutDisc(square % 8, square / 8);
    ++game.MoveCount;
}

// Plays `moves` random legal moves (passing when needed) from the start chosen by `arrangement`.
// Stops early when the game is over. MoveCount counts the moves played.
inline void PlayRandomGame(GameCore& game, int32_t arrangement, int32_t moves, std::mt19937& rng) {
    game.Arrangement = arrangement;
    game.ResetBoard();
    while (game.MoveCount < moves) {
        int32_t legal[64];
        int32_t n = 0;
        for (int32_t i = 0; i < 64; ++i) {
            if (game.CanPlace(i % 8, i / 8)) legal[n++] = i;
        }
        if (n == 0) {
            game.Turn ^= 1;
            if (!game.SideCanMove()) {
                game.Turn ^= 1;
                return; // neither side can move
            }
            continue;
        }
        PlaySquare(game, legal[std::uniform_int_distribution<int32_t>(0, n - 1)(rng)]);
    }
}

} // namespace olv
