// The decoders turn damaged or unsupported input into a clear error, never a crash or a grey picture.
#include <gtest/gtest.h>

#include <vector>

#include "app/platform/Assets.h"
#include "tools/assetgen/Writers.h"

namespace olv {
namespace {

// Copies a catalogue entry's bytes so a test can damage them. EXPECT is used rather than ASSERT
// because gtest's fatal assertions need a function returning void.
std::vector<uint8_t> Stored(AssetType type, const char* name) {
    AssetData data;
    EXPECT_TRUE(FindAsset(type, name, data));
    return {data.Data, data.Data + data.Size};
}

// Each byte follows i * 7 + i / 3, wrapped to 8 bits, so neighbours differ. A swapped row, dropped
// padding or channel shift then changes the result.
Bitmap Pattern(int32_t w, int32_t h) {
    Bitmap b(w, h);
    for (size_t i = 0; i < b.Pixels.size(); ++i) b.Pixels[i] = static_cast<uint8_t>(i * 7 + i / 3);
    return b;
}

TEST(DecodeJpeg, ReportsTruncatedAndDamagedPictures) {
    const std::vector<uint8_t> title = Stored(AssetType::Jpeg, "TITLE");
    Bitmap out;
    std::string error;
    // Cut in the middle of the scan: libjpeg would only warn and fill the rest grey.
    EXPECT_FALSE(DecodeJpeg(title.data(), title.size() / 2, out, error));
    EXPECT_NE(error.find("JPEG"), std::string::npos) << error;
    // A failed decode must leave the output empty rather than half filled.
    EXPECT_EQ(out.Width, 0);
    std::vector<uint8_t> garbage(500, 0x5A);
    EXPECT_FALSE(DecodeJpeg(garbage.data(), garbage.size(), out, error));
    // Two bytes hold no more than the start marker. A null pointer with zero size must also fail
    // without being read.
    EXPECT_FALSE(DecodeJpeg(title.data(), 2, out, error));
    EXPECT_FALSE(DecodeJpeg(nullptr, 0, out, error));
    // And the whole picture still decodes after all that.
    EXPECT_TRUE(DecodeJpeg(title.data(), title.size(), out, error)) << error;
}

TEST(DecodeJpeg, GivesTheEncodedPixelsBackInBlueGreenRedOrder) {
    Bitmap flat(16, 8);
    flat.Fill(30, 120, 220); // blue, green, red
    // Quality 95 keeps a flat colour within the tolerance of 3 per channel checked below.
    const std::vector<uint8_t> jpeg = assetgen::EncodeJpeg(flat, 95);
    Bitmap out;
    std::string error;
    ASSERT_TRUE(DecodeJpeg(jpeg.data(), jpeg.size(), out, error)) << error;
    ASSERT_EQ(out.Width, 16);
    const uint8_t* p = out.PixelAt(5, 5);
    EXPECT_NEAR(p[0], 30, 3);
    EXPECT_NEAR(p[1], 120, 3);
    EXPECT_NEAR(p[2], 220, 3);
}

TEST(DecodeBmp, ReadsBottomUpAndTopDownRowsAlike) {
    const Bitmap pattern = Pattern(5, 3); // 15 bytes a row, padded to 16
    std::vector<uint8_t> bmp = assetgen::EncodeBmp(pattern);
    Bitmap out;
    std::string error;
    ASSERT_TRUE(DecodeBmp(bmp.data(), bmp.size(), out, error)) << error;
    EXPECT_EQ(out, pattern);
    // The same file with a negative height and its rows in the other order.
    std::vector<uint8_t> topDown = bmp;
    // Bytes 22..25 are the BMP height field, and -3 is written into them little-endian as its
    // two's-complement bytes.
    const int32_t negative = -3;
    for (int i = 0; i < 4; ++i)
        topDown[22 + i] = static_cast<uint8_t>(static_cast<uint32_t>(negative) >> (8 * i));
    // Pixel data starts at 54 and each row is 16 bytes. Row r of the copy takes row 2 - r of the
    // original, so rows 0, 1, 2 become 2, 1, 0.
    for (int r = 0; r < 3; ++r)
        std::copy_n(bmp.begin() + 54 + 16 * (2 - r), 16, topDown.begin() + 54 + 16 * r);
    ASSERT_TRUE(DecodeBmp(topDown.data(), topDown.size(), out, error)) << error;
    EXPECT_EQ(out, pattern);
}

TEST(DecodeBmp, RefusesWhatItCannotShowWithAReason) {
    const std::vector<uint8_t> good = assetgen::EncodeBmp(Pattern(5, 3));
    struct Case {
        const char* What;
        size_t At;
        std::vector<uint8_t> Bytes;
        size_t Keep;
    };
    // Each case overwrites Bytes at offset At, then truncates to Keep. BMP offsets 10, 18, 28 and
    // 30 are the pixel-data offset, width, bits per pixel and compression.
    const Case cases[] = {
        {"signature", 0, {'X'}, good.size()},
        {"8 bits per pixel", 28, {8}, good.size()},
        {"RLE compression", 30, {1}, good.size()},
        {"zero width", 18, {0, 0, 0, 0}, good.size()},
        {"huge width", 18, {0, 0, 0, 0x40}, good.size()},
        {"offset past the end", 10, {0xFF, 0xFF, 0, 0}, good.size()},
        {"truncated rows", 0, {'B'}, good.size() - 1},
        {"header only", 0, {'B'}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<uint8_t> bytes = good;
        std::copy(c.Bytes.begin(), c.Bytes.end(), bytes.begin() + c.At);
        // The two truncation cases write 'B' over 'B', leaving the header intact, so only the
        // shortened length matters.
        bytes.resize(c.Keep);
        Bitmap out;
        std::string error;
        EXPECT_FALSE(DecodeBmp(bytes.data(), bytes.size(), out, error));
        // Every refusal must say BMP, so the message shows which decoder failed.
        EXPECT_NE(error.find("BMP"), std::string::npos) << error;
    }
}

TEST(DecodeWav, FindsTheSamplesPastOtherChunksAndRefusesOtherFormats) {
    const std::vector<uint8_t> samples = {128, 140, 100, 128, 129};
    const std::vector<uint8_t> good = assetgen::EncodeWav(samples, 22050);
    Wave wave;
    std::string error;
    ASSERT_TRUE(DecodeWav(good.data(), good.size(), wave, error)) << error;
    EXPECT_EQ(wave.SampleRate, 22050);
    EXPECT_EQ(wave.Samples, samples);
    // A LIST chunk of odd length (padded) between the format and the samples is skipped.
    std::vector<uint8_t> listed(good.begin(), good.begin() + 36);
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    listed.insert(listed.end(), std::begin(list), std::end(list));
    listed.insert(listed.end(), good.begin() + 36, good.end());
    ASSERT_TRUE(DecodeWav(listed.data(), listed.size(), wave, error)) << error;
    EXPECT_EQ(wave.Samples, samples);

    struct Case {
        const char* What;
        size_t At;
        std::vector<uint8_t> Bytes;
        size_t Keep;
    };
    // In the layout EncodeWav writes here, offsets 20, 22, 34 and 40 hold the format tag, channel
    // count, bits per sample and data length. Writing 0xF0 at 40 declares at least 240 data bytes
    // in a much shorter file, and keeping 36 bytes drops the data chunk entirely.
    const Case cases[] = {{"not RIFF", 0, {'X'}, good.size()},
                          {"compressed", 20, {2}, good.size()},
                          {"stereo", 22, {2}, good.size()},
                          {"16-bit", 34, {16}, good.size()},
                          {"data longer than file", 40, {0xF0}, good.size()},
                          {"no data chunk", 0, {'R'}, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<uint8_t> bytes = good;
        std::copy(c.Bytes.begin(), c.Bytes.end(), bytes.begin() + c.At);
        bytes.resize(c.Keep);
        EXPECT_FALSE(DecodeWav(bytes.data(), bytes.size(), wave, error));
        // As with BMP, every failure must mention WAVE.
        EXPECT_NE(error.find("WAVE"), std::string::npos) << error;
    }
}

} // namespace
} // namespace olv
