// Decoding a JPEG picture from memory into a 24-bit bitmap with libjpeg, without ever exiting.
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE declared first

#include <jpeglib.h>

#include "app/platform/Assets.h"
#include "app/platform/Bytes.h"

namespace olv {
namespace {

struct ErrorManager {
    jpeg_error_mgr Pub; // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->Message);
    std::longjmp(manager->Jump, 1);
}

// libjpeg only warns about damaged data (a truncated file is filled with grey): a damaged picture
// must be reported, not shown, so a warning ends the decoding like an error.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0) OnError(cinfo);
}

// Everything between setjmp and a possible longjmp lives in cinfo, manager and out, none of them a
// local with a destructor, so the jump skips nothing that needs cleaning up.
bool Decode(jpeg_decompress_struct& cinfo, ErrorManager& manager, const uint8_t* data, size_t size,
            Bitmap& out) {
    cinfo.err = jpeg_std_error(&manager.Pub);
    manager.Pub.error_exit = OnError;
    manager.Pub.emit_message = OnMessage;
    manager.Message[0] = '\0';
    if (setjmp(manager.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width > kMaxPictureSide || cinfo.image_height > kMaxPictureSide) {
        std::snprintf(manager.Message, sizeof manager.Message, "picture of %ux%u pixels is too large",
                      cinfo.image_width, cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    out = Bitmap(static_cast<int32_t>(cinfo.output_width), static_cast<int32_t>(cinfo.output_height));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.ScanLine(static_cast<int32_t>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, Bitmap& out, std::string& error) {
    if (data == nullptr || size == 0) {
        error = "JPEG data is empty";
        return false;
    }
    jpeg_decompress_struct cinfo{};
    ErrorManager manager{};
    if (Decode(cinfo, manager, data, size, out)) return true;
    out = Bitmap();
    error = std::string("damaged JPEG picture: ") + manager.Message;
    return false;
}

} // namespace olv
