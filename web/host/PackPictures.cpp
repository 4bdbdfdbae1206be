// olvendra-packpictures: decodes each JPEG with the desktop's own decoder and writes the pixels packed
// losslessly, for the page to embed. Usage: olvendra-packpictures OUTPUT-FOLDER PICTURE.jpg...
// Each OUTPUT-FOLDER/PICTURE.olvp unpacks to exactly the bitmap the desktop game decodes.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/platform/Assets.h"
#include "web/PictureCodec.h"

namespace {

bool PackOne(const std::string& folder, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    olv::Bitmap picture;
    std::string error;
    if (!olv::DecodeJpeg(jpeg.data(), jpeg.size(), picture, error)) {
        std::fprintf(stderr, "olvendra-packpictures: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    const std::vector<uint8_t> packed = olv::PackPicture(picture);
    olv::Bitmap back;
    if (!olv::UnpackPicture(packed.data(), packed.size(), back, error) || back != picture) {
        std::fprintf(stderr, "olvendra-packpictures: %s does not unpack to its pixels\n", path.c_str());
        return false;
    }
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    const std::string target = folder + "/" + name + ".olvp";
    std::ofstream out(target, std::ios::binary);
    out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    if (!out) {
        std::fprintf(stderr, "olvendra-packpictures: cannot write %s\n", target.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: olvendra-packpictures OUTPUT-FOLDER PICTURE.jpg...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        if (!PackOne(argv[1], argv[i])) return 1;
    }
    return 0;
}
