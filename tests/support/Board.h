// Plain readings of a board for tests, written from the rules alone and sharing no code with the game:
// the legal squares of the side to move, and the discs a move turns.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/GameCore.h"

namespace olv::test {

// The squares x + y*8 on which the side to move can play, in scan order 0..63.
inline std::vector<int32_t> LegalSquares(const GameCore& game) {
    std::vector<int32_t> squares;
    for (int32_t i = 0; i < 64; ++i) {
        if (game.CanPlace(i % 8, i / 8)) squares.push_back(i);
    }
    return squares;
}

// The first legal square in scan order, or -1 when the side to move has none.
inline int32_t FirstLegalSquare(const GameCore& game) {
    const std::vector<int32_t> squares = LegalSquares(game);
    return squares.empty() ? -1 : squares.front();
}

// The squares x + y*8 that a disc of `colour` on (x, y) turns: along each of the eight directions, a run
// of the other colour closed by one of `colour`'s own. Sorted, so that the order of turning plays no part.
inline std::vector<int32_t> TurnedByRule(const GameCore& game, int32_t x, int32_t y, int32_t colour) {
    std::vector<int32_t> turned;
    if (game.At(x, y) != kEmpty) return turned;
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            std::vector<int32_t> run;
            int32_t cx = x + dx;
            int32_t cy = y + dy;
            for (; cx >= 0 && cx < 8 && cy >= 0 && cy < 8 && game.At(cx, cy) == -colour; cx += dx, cy += dy)
                run.push_back(cx + cy * 8);
            const bool closed = cx >= 0 && cx < 8 && cy >= 0 && cy < 8 && game.At(cx, cy) == colour;
            if (closed) turned.insert(turned.end(), run.begin(), run.end());
        }
    }
    std::sort(turned.begin(), turned.end());
    return turned;
}

// The board after the side to move plays (x, y), recomputed by the rule above: its disc placed, the
// turned discs its colour, nothing else changed.
inline std::vector<int32_t> BoardAfterByRule(const GameCore& game, int32_t x, int32_t y) {
    const int32_t colour = game.MoverColour();
    std::vector<int32_t> board(game.Board, game.Board + 64);
    for (int32_t square : TurnedByRule(game, x, y, colour)) board[(square % 8) * 8 + square / 8] = colour;
    board[x * 8 + y] = colour;
    return board;
}

// Whether the side to move may play (x, y) by the rule above: an empty square that turns something.
inline bool CanPlaceByRule(const GameCore& game, int32_t x, int32_t y) {
    return game.At(x, y) == kEmpty && !TurnedByRule(game, x, y, game.MoverColour()).empty();
}

inline bool SideCanMoveByRule(const GameCore& game) {
    for (int32_t i = 0; i < 64; ++i) {
        if (CanPlaceByRule(game, i % 8, i / 8)) return true;
    }
    return false;
}

// Plays (x, y) for the side to move by the rule above, as the game records a move: the last move of
// the mover, the move counted, the other side to move.
inline void PlayByRule(GameCore& game, int32_t x, int32_t y) {
    const std::vector<int32_t> board = BoardAfterByRule(game, x, y);
    std::copy(board.begin(), board.end(), game.Board);
    (game.Turn == 0 ? game.BlackLastX : game.WhiteLastX) = x;
    (game.Turn == 0 ? game.BlackLastY : game.WhiteLastY) = y;
    game.Turn ^= 1;
    ++game.MoveCount;
}

// Plays the squares of `left` (Board indices) from `game` by the rule above, in some order, the side to
// move passing when it has no legal square, until the board and the last moves are those of `target`;
// `game` is then that position. No disc is ever removed, so the moves that led from `game` to `target`
// are exactly the squares filled in between, and a wrong set of turned discs shows as no order fitting.
inline bool ReplayByRule(GameCore& game, const GameCore& target, const std::vector<int32_t>& left) {
    if (left.empty()) {
        return std::equal(game.Board, game.Board + 64, target.Board) &&
               game.BlackLastX == target.BlackLastX && game.BlackLastY == target.BlackLastY &&
               game.WhiteLastX == target.WhiteLastX && game.WhiteLastY == target.WhiteLastY;
    }
    GameCore mover = game;
    if (!SideCanMoveByRule(mover)) {
        mover.Turn ^= 1;
        if (!SideCanMoveByRule(mover)) return false;
    }
    for (size_t k = 0; k < left.size(); ++k) {
        const int32_t x = left[k] / 8;
        const int32_t y = left[k] % 8;
        if (!CanPlaceByRule(mover, x, y)) continue;
        GameCore next = mover;
        PlayByRule(next, x, y);
        std::vector<int32_t> rest = left;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
        if (ReplayByRule(next, target, rest)) {
            game = next;
            return true;
        }
    }
    return false;
}

} // namespace olv::test
