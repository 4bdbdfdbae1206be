// The commands of olvendra-engine: perft, choose, replay and solve over the game's own rules, search
// and endgame solver.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/GameCore.h"

namespace olv {

// Leaves of the game tree d plies below the position; a pass is a ply when only the other side can
// move, and a finished game counts as one leaf at every deeper depth.
uint64_t Perft(GameCore& game, int32_t depth);

// Parses 64 characters, rows from the top, 'X' black, 'O' white, '-' empty. False when malformed.
bool ParseBoard(const std::string& text, GameCore& game);

// Runs one command line (without the program name). Returns the exit status: 0 done, 1 a game of
// replay was illegal, 2 bad arguments.
int32_t RunEngine(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                  std::ostream& err);

} // namespace olv
