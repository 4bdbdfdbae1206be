// olvendra-save-bench: the cost of one save of the settings, as a step in the menu makes it, and of one
// store of the game in progress, as every move makes it, in a folder of the user's choice (the current one
// by default): wall time, since the time the disk takes to flush is what the player would wait for.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/SdlPlatform.h"
#include "app/Unit1.h"
#include "bench/Timing.h"

namespace olv {
namespace {

using bench::Measure;
using bench::Timing;

int Run(const char* folder, int repeats) {
    if (::chdir(folder) != 0) {
        std::perror(folder);
        return 1;
    }
    // 1. The game's save: the file read again, merged, written beside itself, flushed and renamed.
    SdlPlatform platform; // files only: no window is opened
    TForm1 form(platform);
    form.LoadSettings();
    const int32_t mode = form.Mode;
    const Timing save = Measure(repeats, [&](int i) {
        form.Mode = i % 3; // a step of MODE
        form.SaveChangedSettings();
    });
    form.Mode = mode;
    form.SaveSettings();
    // 2. The reading alone, which the save adds before the write.
    std::vector<uint8_t> bytes;
    std::string error;
    const Timing read =
        Measure(repeats, [&](int) { platform.ReadFile(kSettingsFileName, 28, bytes, error); });
    // 3. The store of a game after a move, at its longest: 60 moves in the record, 40 of them played.
    std::vector<int32_t> moves;
    std::string reason;
    ParseRecord("f5d6c3d3c4f4f6f3e6e7d7c6e3c5b4b5b6a6a5a4a3c7d8c8b8e8f8g8f7g6g5h5h4h6g4g3h3h2g2f2e2d2c2b3a2b2"
                "c1d1e1f1g1h1b1a1a7b7a8g7h8h7",
                moves, reason);
    form.Stage = 2;
    form.Moves = moves;
    form.History.assign(40, GamePosition::Of(form));
    const Timing store = Measure(repeats, [&](int) { form.StoreGame(); });
    form.ForgetGame();
    std::printf("folder %s, %d saves of %s\n", folder, repeats, kSettingsFileName);
    std::printf("one save: median %.3f ms, 90%% %.3f ms, worst %.3f ms\n", save.median, save.p90, save.worst);
    std::printf("of which reading the file again: median %.4f ms, 90%% %.4f ms\n", read.median, read.p90);
    std::printf("one store of the game (%zu moves) in %s: median %.3f ms, 90%% %.3f ms, worst %.3f ms\n",
                moves.size(), kGameFileName, store.median, store.p90, store.worst);
    return 0;
}

} // namespace
} // namespace olv

// olvendra-save-bench [FOLDER [REPEATS]]: the folder's olvend.dat is left with the values it had, and its
// olvend.game holds no game.
int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : ".";
    const int repeats = argc > 2 ? std::max(10, std::atoi(argv[2])) : 200;
    return olv::Run(folder, repeats);
}
