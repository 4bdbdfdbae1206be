// olvendra-assetgen: writes the game's pictures, sprite sheets, icon and sounds into a folder.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/assetgen/Generator.h"

// Exits 2 on a wrong argument count, 1 at the first file that cannot be written (files written
// before it stay on disk), and 0 once every file is written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: olvendra-assetgen OUTPUT_FOLDER   (normally the checkout's assets/)\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const auto& file : olv::assetgen::GenerateAll()) {
        const std::string path = folder + "/" + file.FileName;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.Bytes.data()),
                  static_cast<std::streamsize>(file.Bytes.size()));
        // A stream that failed to open keeps its failbit set, so this single check catches a
        // failed open as well as a failed write.
        if (!out) {
            std::fprintf(stderr, "olvendra-assetgen: cannot write %s\n", path.c_str());
            return 1;
        }
        // The name is left-aligned in 14 columns and the size right-aligned in 7, so the listing
        // forms columns.
        std::printf("%-14s %7zu bytes\n", file.FileName.c_str(), file.Bytes.size());
    }
    return 0;
}
