// Makes every file of the asset catalogue in memory, ready to be written to assets/.
#include "tools/assetgen/Generator.h"

#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/Sounds.h"
#include "tools/assetgen/Sprites.h"
#include "tools/assetgen/Writers.h"

namespace olv::assetgen {

namespace {
// High enough that the thin grid lines and the frame's bevels stay clean.
constexpr int32_t kJpegQuality = 94;
} // namespace

std::vector<GeneratedFile> GenerateAll() {
    std::vector<GeneratedFile> files;
    files.push_back({"TITLE.jpg", EncodeJpeg(MakeTitle(true), kJpegQuality)});
    files.push_back({"NOLOGO.jpg", EncodeJpeg(MakeTitle(false), kJpegQuality)});
    for (int32_t i = 0; i < 5; ++i)
        files.push_back({"BOARD0" + std::to_string(i + 1) + ".jpg", EncodeJpeg(MakeBoard(i), kJpegQuality)});
    files.push_back({"STONE.bmp", EncodeBmp(MakeStoneStrip())});
    files.push_back({"SFONT.bmp", EncodeBmp(MakeFontSheet())});
    for (const int32_t size : {16, 32, 48})
        files.push_back({"MAINICON" + std::to_string(size) + ".bmp", EncodeBmp(MakeIcon(size))});
    for (const Sound& sound : MakeSounds())
        files.push_back({sound.Name + ".wav", EncodeWav(sound.Samples, sound.SampleRate)});
    return files;
}

} // namespace olv::assetgen
