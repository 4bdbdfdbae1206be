// The page's picture packing: every packed picture unpacks to exactly the bitmap it was made from, and
// damaged data is refused rather than shown.
#include <gtest/gtest.h>

#include <random>

#include "app/platform/Assets.h"
#include "web/PictureCodec.h"

namespace olv {
namespace {

Bitmap Unpacked(const std::vector<uint8_t>& packed) {
    Bitmap out;
    std::string error;
    EXPECT_TRUE(UnpackPicture(packed.data(), packed.size(), out, error)) << error;
    return out;
}

TEST(PictureCodec, TheGamesPicturesComeBackExactlyAndSmaller) {
    for (const char* name : {"TITLE", "NOLOGO", "BOARD01", "BOARD02", "BOARD03", "BOARD04", "BOARD05"}) {
        SCOPED_TRACE(name);
        Bitmap picture;
        std::string error;
        ASSERT_TRUE(LoadJpegAsset(name, picture, error)) << error;
        const std::vector<uint8_t> packed = PackPicture(picture);
        EXPECT_EQ(Unpacked(packed), picture);
        EXPECT_LT(packed.size(), picture.Pixels.size() * 3 / 5); // the page must stay small
    }
}

// One colour (a single residual value per channel), noise (every value), and sizes of one pixel and
// odd widths, where the edges of the prediction are everywhere.
TEST(PictureCodec, EdgeCasesComeBackExactly) {
    std::mt19937 rng(7);
    Bitmap plain(5, 3);
    plain.Fill(10, 200, 30);
    Bitmap noise(37, 11);
    for (uint8_t& byte : noise.Pixels) byte = static_cast<uint8_t>(rng());
    Bitmap dot(1, 1);
    dot.Fill(255, 0, 128);
    for (const Bitmap* picture : {&plain, &noise, &dot}) EXPECT_EQ(Unpacked(PackPicture(*picture)), *picture);
}

TEST(PictureCodec, DamagedDataIsRefused) {
    Bitmap picture;
    std::string error;
    ASSERT_TRUE(LoadJpegAsset("TITLE", picture, error)) << error;
    const std::vector<uint8_t> packed = PackPicture(picture);
    std::vector<uint8_t> truncated(packed.begin(),
                                   packed.begin() + static_cast<ptrdiff_t>(packed.size() / 2));
    std::vector<uint8_t> noMagic = packed;
    noMagic[0] = 'X';
    for (const std::vector<uint8_t>* damaged : {&truncated, &noMagic}) {
        Bitmap out;
        error.clear();
        EXPECT_FALSE(UnpackPicture(damaged->data(), damaged->size(), out, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out.Width * out.Height, 0);
    }
}

} // namespace
} // namespace olv
