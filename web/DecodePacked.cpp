// The page's pictures: each "JPEG" of the page's catalogue holds the desktop's own decoding of that JPEG,
// packed losslessly at build time, so that every frame of the page equals the desktop's.
#include "app/platform/Assets.h"
#include "web/PictureCodec.h"

namespace olv {

bool DecodeJpeg(const uint8_t* data, size_t size, Bitmap& out, std::string& error) {
    return UnpackPicture(data, size, out, error);
}

} // namespace olv
