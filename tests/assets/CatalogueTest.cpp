// Every catalogue entry is stored with its type, size and format; unknown names are clear errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/platform/Assets.h"

namespace olv {
namespace {

// Each picture is checked twice: the raw bytes for a baseline frame header, then the decoder for
// the size it actually yields. A file that still decodes is therefore caught if it turns
// progressive or changes shape.
TEST(Catalogue, PicturesDecodeAt360By360AsStoredBaselineJpegWithThreeComponents) {
    for (const char* name : {"TITLE", "NOLOGO", "BOARD01", "BOARD02", "BOARD03", "BOARD04", "BOARD05"}) {
        SCOPED_TRACE(name);
        AssetData data;
        ASSERT_TRUE(FindAsset(AssetType::Jpeg, name, data));
        // The frame header of a baseline picture: FF C0, length, precision 8, height, width, components.
        const std::string bytes(reinterpret_cast<const char*>(data.Data), data.Size);
        // The search finds the first start-of-frame marker. The frame fields follow the two marker
        // bytes and the two length bytes, hence sof + 4 below.
        const size_t sof = bytes.find("\xFF\xC0");
        ASSERT_NE(sof, std::string::npos);
        EXPECT_EQ(bytes.find("\xFF\xC2"), std::string::npos); // not progressive
        // The six bytes compared are precision, height, width and component count, in the order
        // the frame header stores them, with the two sizes big-endian.
        EXPECT_EQ(bytes.substr(sof + 4, 6), std::string("\x08\x01\x68\x01\x68\x03", 6));
        Bitmap picture;
        std::string error;
        ASSERT_TRUE(LoadJpegAsset(name, picture, error)) << error;
        EXPECT_EQ(picture.Width, 360);
        EXPECT_EQ(picture.Height, 360);
    }
}

TEST(Catalogue, SpriteSheetsAndIconsAreUncompressed24BitBottomUpBitmaps) {
    struct Case {
        AssetType Type;
        const char* Name;
        int32_t Variant, Width, Height;
    };
    // For icons the variant is also the edge length, so the three MAINICON rows differ only in
    // size.
    const Case cases[] = {{AssetType::Bitmap, "STONE", 0, 840, 40},
                          {AssetType::Bitmap, "SFONT", 0, 80, 200},
                          {AssetType::Icon, "MAINICON", 16, 16, 16},
                          {AssetType::Icon, "MAINICON", 32, 32, 32},
                          {AssetType::Icon, "MAINICON", 48, 48, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Variant));
        AssetData data;
        // Icons go through FindIconAsset because a name alone picks a single variant; the other
        // types are found by type and name.
        ASSERT_TRUE(c.Type == AssetType::Icon ? FindIconAsset(c.Name, c.Variant, data)
                                              : FindAsset(c.Type, c.Name, data));
        // 54 bytes cover the 14-byte file header and the 40-byte info header, so every offset read
        // below lies inside the entry.
        ASSERT_GE(data.Size, 54u);
        auto read32 = [&](size_t at) {
            // This is a little-endian read. The top byte is widened to unsigned first so that
            // shifting it by 24 cannot overflow a signed int.
            return static_cast<int32_t>(data.Data[at] | data.Data[at + 1] << 8 | data.Data[at + 2] << 16 |
                                        static_cast<uint32_t>(data.Data[at + 3]) << 24);
        };
        EXPECT_EQ(read32(18), c.Width);
        EXPECT_EQ(read32(22), c.Height); // positive: rows stored bottom-up
        EXPECT_EQ(data.Data[28], 24);    // bits per pixel
        EXPECT_EQ(read32(30), 0);        // no compression
        Bitmap bitmap;
        std::string error;
        ASSERT_TRUE(c.Type == AssetType::Icon ? LoadIconAsset(c.Variant, bitmap, error)
                                              : LoadBitmapAsset(c.Name, bitmap, error))
            << error;
        EXPECT_EQ(bitmap.Width, c.Width);
        EXPECT_EQ(bitmap.Height, c.Height);
    }
}

TEST(Catalogue, SoundsHaveTheirRateAndLengthAndNeitherClipNorClick) {
    struct Case {
        const char* Name;
        int32_t Rate;
        double Seconds;
    };
    const Case cases[] = {{"SELECT", 22050, 0.02},   {"FADE", 22050, 0.14},     {"MES", 22050, 0.54},
                          {"WIN", 11025, 6.40},      {"LOSE", 11025, 5.75},     {"NORMAL01", 22050, 0.08},
                          {"WOODY01", 22050, 0.20},  {"PLATE01", 22050, 0.14},  {"TATAMI01", 22050, 0.16},
                          {"MAVRIL01", 22050, 0.06}, {"NORMAL02", 22050, 0.28}, {"WOODY02", 22050, 0.08},
                          {"PLATE02", 22050, 0.08},  {"TATAMI02", 22050, 0.19}, {"MAVRIL02", 22050, 0.18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Wave wave;
        std::string error;
        ASSERT_TRUE(LoadWaveAsset(c.Name, wave, error)) << error;
        EXPECT_EQ(wave.SampleRate, c.Rate);
        // Length in seconds is sample count over rate, within 10 ms. WIN at 11025 Hz and 6.40 s
        // means 70560 samples, give or take about 110.
        EXPECT_NEAR(static_cast<double>(wave.Samples.size()) / c.Rate, c.Seconds, 0.010);
        int loudest = 0;
        // Samples are unsigned 8-bit with silence at 128, so the distance from 128 is the
        // amplitude.
        for (uint8_t s : wave.Samples) {
            EXPECT_GT(s, 0); // the extremes of the 8-bit range would mean clipping
            EXPECT_LT(s, 255);
            loudest = std::max(loudest, std::abs(s - 128));
        }
        EXPECT_GT(loudest, 40) << "too quiet to hear";
        // Fading in and out: the first and last samples sit at silence.
        EXPECT_NEAR(wave.Samples.front(), 128, 2);
        EXPECT_NEAR(wave.Samples.back(), 128, 2);
    }
}

TEST(Catalogue, UnknownNamesAndWrongTypesAreErrorsThatNameTheAsset) {
    Bitmap bitmap;
    Wave wave;
    std::string error;
    // The missing-name error must quote the name, so the check looks for it inside double quotes.
    EXPECT_FALSE(LoadJpegAsset("BOARD06", bitmap, error));
    EXPECT_NE(error.find("\"BOARD06\""), std::string::npos) << error;
    EXPECT_FALSE(LoadBitmapAsset("TITLE", bitmap, error)); // a picture, but not a BITMAP
    EXPECT_NE(error.find("TITLE"), std::string::npos) << error;
    // An empty name and a lower-case spelling must both fail, so lookups do no trimming or case
    // folding.
    EXPECT_FALSE(LoadWaveAsset("", wave, error));
    EXPECT_FALSE(LoadWaveAsset("win", wave, error)); // names are exact
    // 64 is not among the icon sizes 16, 32 and 48 that the catalogue holds.
    EXPECT_FALSE(LoadIconAsset(64, bitmap, error));
    EXPECT_FALSE(error.empty());
    AssetData data;
    // STONE exists only as a bitmap, so asking for it as a sound must fail.
    EXPECT_FALSE(FindAsset(AssetType::Wave, "STONE", data));
    EXPECT_TRUE(FindAsset(AssetType::Icon, "MAINICON", data)); // by name alone: the 32 x 32 icon
}

} // namespace
} // namespace olv
