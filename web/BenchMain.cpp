// olvendra-bench.html: the computer's HARD replies on the bench positions, timed in the page with the
// game window's own search hook on the web platform, so that the page's dispatch is priced as in a game.
// Each time, the best of three runs in wall-clock time, goes to the console as "bench: ..." (bench/web.sh
// collects them).
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/Unit1.h"
#include "bench/BenchPositions.h"
#include "web/WebPlatform.h"

int main() {
    olv::WebPlatform platform;
    olv::TForm1 form(platform);
    double worst = 0;
    std::string worstLabel;
    for (const olv::BenchStart& start : olv::BenchStarts()) {
        if (start.Difficulty != 2) continue;
        double ms = 1e30;
        int32_t square = -1;
        for (int32_t run = 0; run < 3; ++run) {
            static_cast<olv::ComputerPlayer&>(form) = start.Game;
            const double begin = emscripten_get_now();
            square = form.Search(1, form.SearchDepth, 1, olv::kSearchLowest, olv::kSearchHighest);
            ms = std::min(ms, emscripten_get_now() - begin);
        }
        std::printf("bench: %s: %.1f ms, square %d\n", start.Label.c_str(), ms, square);
        if (ms > worst) {
            worst = ms;
            worstLabel = start.Label;
        }
    }
    std::printf("bench: worst HARD reply %.1f ms (%s)\n", worst, worstLabel.c_str());
    return 0;
}
