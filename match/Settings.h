// The reading of the settings file's bytes, shared by LoadSettings and the settings fuzz target.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace olv {

// The seven options of a settings file in the order of the file (Mode, Difficulty, Genealogy,
// SearchHints, Arrangement, BoardType, BoardsUnlocked), before any range check. A short file fills them
// in order as far as its bytes reach: an option with no byte is 0 and one cut by the end takes the bytes
// present as its low bytes. Bytes after the 28th are ignored.
std::array<int32_t, 7> UnpackSettings(const std::vector<uint8_t>& bytes);

} // namespace olv
