// olvendra-save-bench: the cost of one save of the settings, as a step in the menu makes it, in a folder
// of the user's choice (the current one by default): wall time, since the time the disk takes to flush
// is what the player would wait for.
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
    std::printf("folder %s, %d saves of %s\n", folder, repeats, kSettingsFileName);
    std::printf("one save: median %.3f ms, 90%% %.3f ms, worst %.3f ms\n", save.median, save.p90, save.worst);
    std::printf("of which reading the file again: median %.4f ms, 90%% %.4f ms\n", read.median, read.p90);
    return 0;
}

} // namespace
} // namespace olv

// olvendra-save-bench [FOLDER [REPEATS]]: the folder's olvend.dat is left with the values it had.
int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : ".";
    const int repeats = argc > 2 ? std::max(10, std::atoi(argv[2])) : 200;
    return olv::Run(folder, repeats);
}
