// olv_desktop_frames: frames of the desktop game for the page test to compare the page's canvas with,
// as binary PPM files in OUTPUT-FOLDER: title.ppm, the first frame; reply.ppm, the frame after the
// presses the page test makes (the menu, DIFFICULTY LEVEL to HARD, START, the start message away, C4)
// and the computer's reply.
#include <cstdio>
#include <string>

#include "app/Unit1.h"
#include "tests/support/RecordingPlatform.h"

namespace {

bool WritePpm(const std::string& path, const olv::Bitmap& frame) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", frame.Width, frame.Height);
    for (int32_t y = 0; y < frame.Height; ++y) {
        for (int32_t x = 0; x < frame.Width; ++x) {
            const uint8_t* p = frame.PixelAt(x, y);
            const unsigned char rgb[3] = {p[2], p[1], p[0]};
            std::fwrite(rgb, 1, 3, file);
        }
    }
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: olv_desktop_frames OUTPUT-FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    olv::RecordingPlatform platform;
    olv::TForm1 form(platform);
    if (!form.FormCreate()) return 1;
    form.FormPaint();
    if (!WritePpm(folder + "/title.ppm", platform.Window)) return 1;
    // Each press as the page test makes it: the pointer moves there first.
    for (const auto& [x, y] : {std::pair{180, 250}, {180, 150}, {100, 225}, {180, 180}, {120, 160}}) {
        form.FormMouseMove(0, x, y);
        form.FormMouseDown(olv::MouseButton::Left, olv::ssLeft, x, y);
    }
    return WritePpm(folder + "/reply.ppm", platform.Window) ? 0 : 1;
}
