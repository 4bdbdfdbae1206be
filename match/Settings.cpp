// The settings file "olvend.dat": seven options as raw 32-bit little-endian integers, 28 bytes.
#include <cstdio>

#include "match/Settings.h"

#include "app/Unit1.h"

namespace olv {
namespace {

struct SettingsField {
    int32_t GameCore::*Field;
    int32_t Lowest;
    int32_t Highest; // BoardType's highest is BoardsUnlocked, checked on its own
    int32_t Default;
};

// In the order of the file, four bytes each.
constexpr SettingsField kFields[] = {
    {&GameCore::Mode, 0, 2, 0},           {&GameCore::Difficulty, 0, 2, 1},  {&GameCore::Genealogy, 0, 1, 0},
    {&GameCore::SearchHints, 0, 1, 0},    {&GameCore::Arrangement, 0, 1, 0}, {&GameCore::BoardType, 0, 4, 0},
    {&GameCore::BoardsUnlocked, 0, 4, 0},
};
constexpr size_t kFieldCount = sizeof kFields / sizeof kFields[0];
constexpr size_t kFileSize = 4 * kFieldCount;

void SetDefaults(GameCore& game) {
    for (const SettingsField& f : kFields) game.*f.Field = f.Default;
}

void Unpack(GameCore& game, const std::vector<uint8_t>& bytes) {
    const std::array<int32_t, kFieldCount> values = UnpackSettings(bytes);
    for (size_t i = 0; i < kFieldCount; ++i) game.*kFields[i].Field = values[i];
}

// A damaged or hand-edited file must not make the menu, the search depth or the board pictures index
// past their tables. Each value out of range takes its default; BoardsUnlocked comes before BoardType,
// whose range it sets.
void BringIntoRange(GameCore& game) {
    for (const SettingsField& f : kFields) {
        int32_t& value = game.*f.Field;
        if (value < f.Lowest || value > f.Highest) value = f.Default;
    }
    if (game.BoardType > game.BoardsUnlocked) game.BoardType = 0;
}

} // namespace

std::array<int32_t, 7> UnpackSettings(const std::vector<uint8_t>& bytes) {
    static_assert(kFieldCount == 7, "one value for each field of the file");
    std::array<int32_t, 7> values{};
    for (size_t i = 0; i < kFieldCount; ++i) {
        uint32_t value = 0;
        for (size_t b = 0; b < 4 && 4 * i + b < bytes.size(); ++b) {
            value |= static_cast<uint32_t>(bytes[4 * i + b]) << (8 * b);
        }
        values[i] = static_cast<int32_t>(value);
    }
    return values;
}

void TForm1::LoadSettings() {
    std::vector<uint8_t> bytes;
    std::string error;
    // Only the 28 bytes the format has: a huge file costs no more to start with than a right one.
    switch (platform().ReadFile(kSettingsFileName, kFileSize, bytes, error)) {
    case FileRead::Missing:
        SetDefaults(*this);
        return;
    case FileRead::Failed:
        std::fprintf(stderr,
                     "Olvendra: cannot read the settings file \"%s\" (%s); using the default settings.\n",
                     kSettingsFileName, error.c_str());
        SetDefaults(*this);
        return;
    case FileRead::Read:
        break;
    }
    Unpack(*this, bytes);
    BringIntoRange(*this);
}

void TForm1::SaveSettings() {
    std::vector<uint8_t> bytes(kFileSize);
    for (size_t i = 0; i < kFieldCount; ++i) {
        const auto value = static_cast<uint32_t>(this->*kFields[i].Field);
        for (size_t b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(value >> (8 * b));
    }
    const std::string error = platform().WriteFile(kSettingsFileName, bytes);
    if (!error.empty()) {
        platform().ShowError("Olvendra", std::string("The settings could not be saved to \"") +
                                             kSettingsFileName + "\": " + error + ".");
    }
}

} // namespace olv
