// The stored file formats the generator writes: 24-bit BMP, 8-bit PCM WAV and baseline JPEG.
#include "tools/assetgen/Writers.h"

#include <cstdio> // jpeglib.h needs FILE declared first
#include <cstdlib>

#include <jpeglib.h>

namespace olv::assetgen {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Encoding our own pictures into memory cannot fail short of a broken library: stop loudly.
[[noreturn]] void JpegFailed(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::fprintf(stderr, "olvendra-assetgen: JPEG encoding failed: %s\n", text);
    std::abort();
}

} // namespace

std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap) {
    const uint32_t stride = (3 * static_cast<uint32_t>(bitmap.Width) + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(bitmap.Height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageSize); // file size: 14-byte file header + 40-byte info header + pixels
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(bitmap.Width));
    Put32(out, static_cast<uint32_t>(bitmap.Height)); // positive: bottom-up
    Put16(out, 1);                                    // planes
    Put16(out, 24);
    Put32(out, 0); // BI_RGB
    Put32(out, imageSize);
    Put32(out, 2835); // 72 dots per inch in dots per metre
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int32_t row = bitmap.Height - 1; row >= 0; --row) {
        const uint8_t* line = bitmap.ScanLine(row);
        out.insert(out.end(), line, line + 3 * bitmap.Width);
        out.resize(out.size() + stride - 3 * bitmap.Width, 0);
    }
    return out;
}

std::vector<uint8_t> EncodeWav(const std::vector<uint8_t>& samples, int32_t sampleRate) {
    const auto dataSize = static_cast<uint32_t>(samples.size());
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, 36 + dataSize + (dataSize & 1));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate)); // bytes per second
    Put16(out, 1);                                 // block align
    Put16(out, 8);
    PutTag(out, "data");
    Put32(out, dataSize);
    out.insert(out.end(), samples.begin(), samples.end());
    if (dataSize & 1) out.push_back(0x80); // chunks are padded to an even length
    return out;
}

std::vector<uint8_t> EncodeJpeg(const Bitmap& bitmap, int32_t quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = JpegFailed;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(bitmap.Width);
    cinfo.image_height = static_cast<JDIMENSION>(bitmap.Height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW; // the exact integer transform: the same bytes on every machine
    cinfo.optimize_coding = TRUE;
    for (int i = 0; i < cinfo.num_components; ++i) {
        // Full-resolution colour keeps the thin grid lines and the frame's edges free of colour bleed.
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bitmap.ScanLine(static_cast<int32_t>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

} // namespace olv::assetgen
