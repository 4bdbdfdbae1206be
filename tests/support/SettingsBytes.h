// The settings file's bytes from seven values and back, for tests that read or write olvend.dat.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/GameCore.h"

namespace olv {

// Mode, Difficulty, Genealogy, SearchHints, Arrangement, BoardType, BoardsUnlocked: the order of the file.
using SettingsValues = std::array<int32_t, 7>;

// Seven 32-bit little-endian integers, 28 bytes.
std::vector<uint8_t> SettingsFile(const SettingsValues& values);
// The values of a file of 28 bytes or more (its first 28); every value -1 when it is shorter.
SettingsValues SettingsIn(const std::vector<uint8_t>& bytes);
// The options a game holds, in the order of the file.
inline SettingsValues SettingsValuesOf(const GameCore& game) {
    return {game.Mode,        game.Difficulty, game.Genealogy,     game.SearchHints,
            game.Arrangement, game.BoardType,  game.BoardsUnlocked};
}

} // namespace olv
