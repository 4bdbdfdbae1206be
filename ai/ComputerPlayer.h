// The computer player: static evaluation of a position and the depth-limited minimax search.
#pragma once

#include "core/GameCore.h"

namespace olv {

// Normal depth at entry Difficulty, endgame depth at Difficulty + 1 (EASY keeps 1 throughout).
constexpr int32_t DepthTable[4] = {1, 4, 6, 12};

// Square weights, indexed like Board (x*8 + y); the table is symmetric so rows read as columns.
constexpr int32_t SquareWeights[64] = {
    45,  -11, 4,  -1, -1, 4,  -11, 45,  //
    -11, -16, -1, -3, -3, -1, -16, -11, //
    4,   -1,  2,  -1, -1, 2,  -1,  4,   //
    -1,  -3,  -1, 0,  0,  -1, -3,  -1,  //
    -1,  -3,  -1, 0,  0,  -1, -3,  -1,  //
    4,   -1,  2,  -1, -1, 2,  -1,  4,   //
    -11, -16, -1, -3, -3, -1, -16, -11, //
    45,  -11, 4,  -1, -1, 4,  -11, 45,  //
};

// Scores of the search lie well inside these bounds (every leaf score is within -600..600).
constexpr int32_t kSearchLowest = -9999;
constexpr int32_t kSearchHighest = 9999;

// The move count from which the leaves score the disc difference alone.
constexpr int32_t kDiscCountingAfter = 48;

class ComputerPlayer : public GameCore {
public:
    int32_t Evaluate() const;
    int32_t EvalSquares() const;
    int32_t EvalMobility() const;
    int32_t EvalDiscs() const;

    // At the root (Depth == SearchDepth) the chosen square x + y*8, elsewhere the node's score.
    // Reads Board, Turn, MoveCount, ComputerIsBlack and SearchDepth once and searches on bitboards;
    // Board and Turn are never written, so they show the root position throughout. The game's root
    // call (maximising, Beta unbounded, a legal square to play) runs an alpha-beta search with a
    // transposition table that chooses the same square as SearchReference, visiting far fewer nodes;
    // every other call, whose answer depends on the window it is given, is SearchReference's.
    int32_t Search(uint8_t Maximizing, int32_t Depth, uint8_t PassAllowed, int32_t Alpha, int32_t Beta);

    // The reference search, on bitboards: cut-offs only against the parent's running value, so it visits
    // many more nodes than Search; the tests and tools compare Search's choices with it.
    int32_t SearchReference(uint8_t Maximizing, int32_t Depth, uint8_t PassAllowed, int32_t Alpha,
                            int32_t Beta);

    // The same search playing its trial moves on Board: SearchReference agrees with it in its result,
    // its node count and its hook calls.
    int32_t SearchOnBoard(uint8_t Maximizing, int32_t Depth, uint8_t PassAllowed, int32_t Alpha,
                          int32_t Beta);

    // The depth ComputerTurn gives the search before a root call: deeper once 48 moves are played.
    int32_t RootDepth() const;

    // Nodes visited by Search since the last reset, leaves included (for tools and tests).
    uint64_t SearchNodes = 0;

protected:
    // Lets the platform dispatch pending events; called at every node the search visits.
    virtual void ProcessMessages() {}
};

} // namespace olv
