// Reproducible positions for tests: random legal games from either arrangement.
#pragma once

#include <random>

#include "core/GameCore.h"
#include "tests/support/Board.h"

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
        const std::vector<int32_t> legal = test::LegalSquares(game);
        const auto n = static_cast<int32_t>(legal.size());
        if (n == 0) {
            game.Turn ^= 1;
            if (!game.SideCanMove()) {
                game.Turn ^= 1;
                return; // neither side can move
            }
            continue;
        }
        PlaySquare(game, legal[static_cast<size_t>(std::uniform_int_distribution<int32_t>(0, n - 1)(rng))]);
    }
}

// The position of a random game (from the crossed start) after exactly `moves` moves with black to
// move and a legal square: the first such game of the generator seeded with `seed`.
inline GameCore RandomGameBlackToMove(uint32_t seed, int32_t moves) {
    std::mt19937 rng(seed);
    GameCore position;
    do {
        PlayRandomGame(position, 0, moves, rng);
    } while (position.MoveCount != moves || position.Turn != 0 || !position.SideCanMove());
    return position;
}

} // namespace olv
