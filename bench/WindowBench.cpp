// olvendra-window-bench: the cost of copying a whole frame and a 40 x 40 sprite to the window at each scale.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/SdlPlatform.h"
#include "bench/Timing.h"

namespace olv {
namespace {

using bench::Measure;
using bench::Timing;

Bitmap Picture(int32_t width, int32_t height) {
    Bitmap picture(width, height);
    for (size_t i = 0; i < picture.Pixels.size(); ++i)
        picture.Pixels[i] = static_cast<uint8_t>(i * 7 + i / 1080);
    return picture;
}

int Run() {
    // 1. How the game would choose the scale here.
    {
        SdlPlatform platform;
        std::string error;
        if (!platform.Open(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("video driver %s: scale %d (%s)\n", SDL_GetCurrentVideoDriver(), platform.Scale(),
                    platform.ScaleReason().c_str());
    }
    // 2. Each scale at its exact size: a whole frame as Present copies it, and a disc as an animation
    //    draws it, at moving places.
    const Bitmap frame = Picture(kWindowSize, kWindowSize);
    const Bitmap strip = Picture(840, 40);
    for (int32_t scale = 1; scale <= 3; ++scale) {
        SdlOptions options;
        options.Scale = scale;
        options.FitToScreen = false;
        SdlPlatform platform(options);
        std::string error;
        if (!platform.Open(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        SDL_ShowWindow(platform.Window());
        const Timing full = Measure(400, [&](int) { platform.DrawOnWindow(frame, 0, 0, 360, 360, 0, 0); });
        const Timing sprite = Measure(2000, [&](int i) {
            platform.DrawOnWindow(strip, 40 * (i % 21), 0, 40, 40, 20 + 40 * (i % 8), 20 + 40 * (i / 8 % 8));
        });
        std::printf(
            "scale %d: full frame median %.3f ms (90%% %.3f); 40 x 40 sprite median %.3f ms (90%% %.3f)\n",
            scale, full.median, full.p90, sprite.median, sprite.p90);
    }
    return 0;
}

} // namespace
} // namespace olv

int main() {
    return olv::Run();
}
