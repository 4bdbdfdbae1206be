// Decoding a RIFF WAVE file of 8-bit mono PCM into its samples.
#include "app/platform/Assets.h"
#include "app/platform/Bytes.h"

namespace olv {
namespace {

// Compares exactly four bytes, so the caller must know that four bytes are there.
bool Tag(const uint8_t* p, const char* tag) {
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

bool FailWav(std::string& error, const char* reason) {
    error = std::string("damaged WAVE file: ") + reason;
    return false;
}

} // namespace

bool DecodeWav(const uint8_t* data, size_t size, Wave& out, std::string& error) {
    // A size of at least 12 makes both the tag at 0 and the tag at 8 readable.
    if (data == nullptr || size < 12 || !Tag(data, "RIFF") || !Tag(data + 8, "WAVE"))
        return FailWav(error, "no RIFF WAVE header");
    // Walk the chunks: each is a tag, a 32-bit length and the body, padded to an even length.
    bool haveFormat = false;
    size_t at = 12;
    // at never exceeds size here, so the subtraction cannot wrap; 8 bytes are needed for a chunk's
    // tag and length.
    while (size - at >= 8) {
        const uint8_t* chunk = data + at;
        const uint32_t length = ReadLittle32(chunk + 4);
        // Compared by subtraction so that at + length cannot overflow: with size 100 and at 12, a
        // length over 80 is refused.
        if (length > size - at - 8) return FailWav(error, "a chunk runs past the end of the file");
        const uint8_t* body = chunk + 8;
        if (Tag(chunk, "fmt ")) {
            if (length < 16) return FailWav(error, "format chunk too short");
            if (ReadLittle16(body) != 1) return FailWav(error, "not PCM");
            if (ReadLittle16(body + 2) != 1) return FailWav(error, "not mono");
            if (ReadLittle16(body + 14) != 8) return FailWav(error, "not 8 bits per sample");
            out.SampleRate = static_cast<int32_t>(ReadLittle32(body + 4));
            if (out.SampleRate <= 0 || out.SampleRate > 192000) return FailWav(error, "bad sample rate");
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            if (!haveFormat) return FailWav(error, "samples before the format chunk");
            // The first data chunk ends decoding; chunks after it are never read.
            out.Samples.assign(body, body + length);
            return true;
        }
        // An odd length skips its pad byte: a 5-byte body at 12 moves to 26.
        at += 8 + static_cast<size_t>(length) + (length & 1);
        // A last odd chunk without its pad byte ends past size; stopping keeps size - at from
        // wrapping.
        if (at > size) break;
    }
    return FailWav(error, "no sample data");
}

} // namespace olv
