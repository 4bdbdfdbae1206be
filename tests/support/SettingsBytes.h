// The settings file as tests write and read it, from the file's format alone: seven options, each a
// signed 32-bit little-endian integer, in the order Mode, Difficulty, Genealogy, SearchHints,
// Arrangement, BoardType, BoardsUnlocked.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/GameCore.h"

namespace olv::test {

using SettingsValues = std::array<int32_t, 7>;

// The 28 bytes of a file holding `values`.
inline std::vector<uint8_t> SettingsFileOf(const SettingsValues& values) {
    std::vector<uint8_t> bytes;
    for (int32_t v : values) {
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
    }
    return bytes;
}

// The options a game holds, in the order of the file.
inline SettingsValues SettingsValuesOf(const GameCore& game) {
    return {game.Mode,        game.Difficulty, game.Genealogy,     game.SearchHints,
            game.Arrangement, game.BoardType,  game.BoardsUnlocked};
}

} // namespace olv::test
