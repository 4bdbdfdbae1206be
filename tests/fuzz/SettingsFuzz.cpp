// libFuzzer target: any bytes as the settings file "olvend.dat", read by LoadSettings; every option must
// end in its range, an in-range value must survive, and what is saved must load back unchanged; a save
// over other bytes written meanwhile keeps every option in range and this copy's changes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "match/Settings.h"
#include "tests/fuzz/FilePlatform.h"

namespace {

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "settings fuzz: %s\n", what);
    std::abort();
}

struct Options {
    int32_t values[7];
};

Options OptionsOf(const olv::TForm1& f) {
    return {{f.Mode, f.Difficulty, f.Genealogy, f.SearchHints, f.Arrangement, f.BoardType, f.BoardsUnlocked}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    olv::FilePlatform platform;
    platform.Files[olv::kSettingsFileName] = bytes;
    olv::TForm1 form(platform);
    form.LoadSettings();

    // 1. Every option in its range: the menu's texts, DepthTable (read at Difficulty + 1 too) and the
    //    board pictures are indexed by them.
    const Options got = OptionsOf(form);
    constexpr int32_t kHighest[7] = {2, 2, 1, 1, 1, 4, 4};
    for (size_t i = 0; i < 7; ++i)
        Require(got.values[i] >= 0 && got.values[i] <= kHighest[i], "out of range");
    Require(form.BoardType <= form.BoardsUnlocked, "BoardType above BoardsUnlocked");

    // 2. A file whose seven values are all valid (a short one's missing bytes read as 0) is the player's
    //    own and is taken as it is.
    //    The values are read as the game reads them; the tests of the file format check that reading.
    const std::array<int32_t, 7> raw = olv::UnpackSettings(bytes);
    bool allValid = true;
    for (size_t i = 0; i < 7; ++i) allValid = allValid && raw[i] >= 0 && raw[i] <= kHighest[i];
    allValid = allValid && raw[5] <= raw[6];
    for (size_t i = 0; i < 7 && allValid; ++i) Require(got.values[i] == raw[i], "a valid file was changed");

    // 3. Saved and loaded again, nothing changes, and the file is 28 bytes.
    form.SaveSettings();
    Require(platform.Files[olv::kSettingsFileName].size() == 28, "the saved file is not 28 bytes");
    olv::TForm1 again(platform);
    again.LoadSettings();
    const Options reloaded = OptionsOf(again);
    for (size_t i = 0; i < 7; ++i)
        Require(reloaded.values[i] == got.values[i], "a saved value came back changed");

    // 4. Another copy (or a hand) changed the file meanwhile to any other bytes, and this copy stepped
    //    MODE: its save is 28 bytes, every option in range, MODE this copy's, and no won board lost.
    std::vector<uint8_t> meanwhile(bytes.rbegin(), bytes.rend());
    platform.Files[olv::kSettingsFileName] = meanwhile;
    form.Mode = (form.Mode + 1) % 3;
    form.SaveChangedSettings();
    Require(platform.Files[olv::kSettingsFileName].size() == 28, "the merged file is not 28 bytes");
    const std::array<int32_t, 7> merged = olv::UnpackSettings(platform.Files[olv::kSettingsFileName]);
    for (size_t i = 0; i < 7; ++i)
        Require(merged[i] >= 0 && merged[i] <= kHighest[i], "a merged value is out of range");
    Require(merged[5] <= merged[6], "the merged BoardType is above BoardsUnlocked");
    Require(merged[0] == form.Mode, "the merged file lost this copy's MODE");
    Require(merged[6] >= got.values[6], "the merged file lost a won board");
    return 0;
}
