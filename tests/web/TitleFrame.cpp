// olv_title_frame: the desktop game's first frame, the title, as the window shows it: a binary PPM on
// stdout. The page test compares the page's canvas with it pixel for pixel.
#include <cstdio>

#include "app/Unit1.h"
#include "tests/support/RecordingPlatform.h"

int main() {
    olv::RecordingPlatform platform;
    olv::TForm1 form(platform);
    if (!form.FormCreate()) return 1;
    form.FormPaint();
    const olv::Bitmap& frame = platform.Window;
    std::printf("P6\n%d %d\n255\n", frame.Width, frame.Height);
    for (int32_t y = 0; y < frame.Height; ++y) {
        for (int32_t x = 0; x < frame.Width; ++x) {
            const uint8_t* p = frame.PixelAt(x, y);
            const unsigned char rgb[3] = {p[2], p[1], p[0]};
            std::fwrite(rgb, 1, 3, stdout);
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
