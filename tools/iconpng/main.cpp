// olvendra-iconpng: writes the program's icon at 16, 32 and 48 pixels as PNG files for the desktop.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "app/platform/Assets.h"
#include "tools/iconpng/PngWriter.h"

// Exits 2 on a wrong argument count, 1 at the first icon that fails to load or write, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: olvendra-iconpng OUTPUT-FOLDER\n";
        return 2;
    }
    // Each size is loaded through LoadIconAsset on its own; a failure at 32 leaves the 16-pixel
    // file already written.
    for (int32_t size : {16, 32, 48}) {
        olv::Bitmap icon;
        std::string error;
        if (!olv::LoadIconAsset(size, icon, error)) {
            std::cerr << "olvendra-iconpng: " << error << '\n';
            return 1;
        }
        // For example, folder out and size 32 give out/olvendra-32.png.
        const std::string path = std::string(argv[1]) + "/olvendra-" + std::to_string(size) + ".png";
        const std::vector<uint8_t> png = olv::EncodePng(icon);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // This also catches a file that failed to open, since the stream keeps its failbit set
        // after a failed open.
        if (!out) {
            std::cerr << "olvendra-iconpng: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
