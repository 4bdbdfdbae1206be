// Packing and unpacking the page's pictures: a prediction from the neighbours, and canonical Huffman codes
// of what the prediction misses. Lossless, so the page shows the desktop's pixels exactly.
#include "web/PictureCodec.h"

#include <algorithm>
#include <array>
#include <queue>

namespace olv {
namespace {

constexpr int32_t kChannels = 3;
constexpr int32_t kSymbols = 256;
constexpr int32_t kMaxCodeLength = 31;
constexpr size_t kHeaderSize = 8 + kChannels * kSymbols;

// The median edge detector: the left or the upper neighbour at an edge, else their sum less the corner,
// kept between the two. Outside the picture a neighbour is 0.
uint8_t Predict(const Bitmap& picture, int32_t x, int32_t y, int32_t channel) {
    const int32_t a = x > 0 ? picture.PixelAt(x - 1, y)[channel] : 0;
    const int32_t b = y > 0 ? picture.PixelAt(x, y - 1)[channel] : 0;
    const int32_t c = x > 0 && y > 0 ? picture.PixelAt(x - 1, y - 1)[channel] : 0;
    if (c >= std::max(a, b)) return static_cast<uint8_t>(std::min(a, b));
    if (c <= std::min(a, b)) return static_cast<uint8_t>(std::max(a, b));
    return static_cast<uint8_t>(a + b - c);
}

using Lengths = std::array<uint8_t, kSymbols>;

// Huffman code lengths for the counts; a channel with a single residual value still gets a 1-bit code.
Lengths CodeLengths(const std::array<uint64_t, kSymbols>& counts) {
    struct Node {
        uint64_t Count;
        int32_t Left, Right;
    };
    std::vector<Node> nodes;
    using Entry = std::pair<uint64_t, int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    for (int32_t s = 0; s < kSymbols; ++s) {
        if (counts[s] == 0) continue;
        nodes.push_back({counts[s], -1, s});
        queue.push({counts[s], static_cast<int32_t>(nodes.size()) - 1});
    }
    Lengths lengths{};
    if (queue.size() == 1) lengths[nodes[0].Right] = 1;
    while (queue.size() > 1) {
        const Entry first = queue.top();
        queue.pop();
        const Entry second = queue.top();
        queue.pop();
        nodes.push_back({first.first + second.first, first.second, second.second});
        queue.push({first.first + second.first, static_cast<int32_t>(nodes.size()) - 1});
    }
    // Depth-first from the root: a leaf's depth is its code length.
    std::vector<std::pair<int32_t, int32_t>> stack;
    if (queue.size() == 1 && nodes.size() > 1) stack.push_back({queue.top().second, 0});
    while (!stack.empty()) {
        const auto [index, depth] = stack.back();
        stack.pop_back();
        const Node& node = nodes[static_cast<size_t>(index)];
        if (node.Left < 0) {
            lengths[node.Right] = static_cast<uint8_t>(depth);
        } else {
            stack.push_back({node.Left, depth + 1});
            stack.push_back({node.Right, depth + 1});
        }
    }
    return lengths;
}

// Canonical codes: shorter codes first, and within a length in the order of the symbols.
std::array<uint32_t, kSymbols> CanonicalCodes(const Lengths& lengths) {
    std::array<uint32_t, kSymbols> codes{};
    uint32_t code = 0;
    for (int32_t length = 1; length <= kMaxCodeLength; ++length) {
        for (int32_t s = 0; s < kSymbols; ++s) {
            if (lengths[s] == length) codes[s] = code++;
        }
        code <<= 1;
    }
    return codes;
}

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t code, int32_t length) {
        for (int32_t i = length - 1; i >= 0; --i) {
            if (used_ == 0) out_.push_back(0);
            if ((code >> i) & 1) out_.back() |= static_cast<uint8_t>(0x80 >> used_);
            used_ = (used_ + 1) & 7;
        }
    }

private:
    std::vector<uint8_t>& out_;
    int32_t used_ = 0;
};

// A decoding table: how many codes each length has, and the symbols in canonical order.
struct Decoder {
    std::array<uint16_t, kMaxCodeLength + 1> Count{};
    std::array<uint8_t, kSymbols> Symbol{};
};

bool MakeDecoder(const uint8_t* lengths, Decoder& decoder) {
    for (int32_t s = 0; s < kSymbols; ++s) {
        if (lengths[s] > kMaxCodeLength) return false;
        ++decoder.Count[lengths[s]];
    }
    decoder.Count[0] = 0;
    int32_t next = 0;
    for (int32_t length = 1; length <= kMaxCodeLength; ++length) {
        for (int32_t s = 0; s < kSymbols; ++s) {
            if (lengths[s] == length) decoder.Symbol[static_cast<size_t>(next++)] = static_cast<uint8_t>(s);
        }
    }
    return next > 0;
}

class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // One symbol; false when the bits run out or form no code.
    bool Decode(const Decoder& decoder, uint8_t& symbol) {
        int32_t code = 0, first = 0, index = 0;
        for (int32_t length = 1; length <= kMaxCodeLength; ++length) {
            if (at_ >= size_ * 8) return false;
            code |= (data_[at_ >> 3] >> (7 - (at_ & 7))) & 1;
            ++at_;
            const int32_t count = decoder.Count[static_cast<size_t>(length)];
            if (code - first < count) {
                symbol = decoder.Symbol[static_cast<size_t>(index + code - first)];
                return true;
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return false;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

} // namespace

std::vector<uint8_t> PackPicture(const Bitmap& picture) {
    // 1. The residuals of every sample, and how often each value occurs per channel.
    std::vector<uint8_t> residuals(picture.Pixels.size());
    std::array<std::array<uint64_t, kSymbols>, kChannels> counts{};
    size_t i = 0;
    for (int32_t y = 0; y < picture.Height; ++y) {
        for (int32_t x = 0; x < picture.Width; ++x) {
            for (int32_t c = 0; c < kChannels; ++c, ++i) {
                residuals[i] = static_cast<uint8_t>(picture.PixelAt(x, y)[c] - Predict(picture, x, y, c));
                ++counts[static_cast<size_t>(c)][residuals[i]];
            }
        }
    }
    // 2. The header with the code lengths, then the codes.
    std::vector<uint8_t> out = {'O', 'L', 'V', 'P'};
    for (int32_t side : {picture.Width, picture.Height}) {
        out.push_back(static_cast<uint8_t>(side));
        out.push_back(static_cast<uint8_t>(side >> 8));
    }
    std::array<Lengths, kChannels> lengths;
    std::array<std::array<uint32_t, kSymbols>, kChannels> codes;
    for (int32_t c = 0; c < kChannels; ++c) {
        lengths[static_cast<size_t>(c)] = CodeLengths(counts[static_cast<size_t>(c)]);
        codes[static_cast<size_t>(c)] = CanonicalCodes(lengths[static_cast<size_t>(c)]);
        out.insert(out.end(), lengths[static_cast<size_t>(c)].begin(), lengths[static_cast<size_t>(c)].end());
    }
    BitWriter bits(out);
    for (i = 0; i < residuals.size(); ++i) {
        const size_t c = i % kChannels;
        bits.Put(codes[c][residuals[i]], lengths[c][residuals[i]]);
    }
    return out;
}

bool UnpackPicture(const uint8_t* data, size_t size, Bitmap& out, std::string& error) {
    if (data == nullptr || size < kHeaderSize || data[0] != 'O' || data[1] != 'L' || data[2] != 'V' ||
        data[3] != 'P') {
        error = "no packed picture header";
        return false;
    }
    const int32_t width = data[4] | data[5] << 8;
    const int32_t height = data[6] | data[7] << 8;
    std::array<Decoder, kChannels> decoders;
    for (int32_t c = 0; c < kChannels; ++c) {
        if (!MakeDecoder(data + 8 + c * kSymbols, decoders[static_cast<size_t>(c)])) {
            error = "damaged code table";
            return false;
        }
    }
    out = Bitmap(width, height);
    BitReader bits(data + kHeaderSize, size - kHeaderSize);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            for (int32_t c = 0; c < kChannels; ++c) {
                uint8_t residual = 0;
                if (!bits.Decode(decoders[static_cast<size_t>(c)], residual)) {
                    out = Bitmap();
                    error = "the packed picture ends early or is damaged";
                    return false;
                }
                out.PixelAt(x, y)[c] = static_cast<uint8_t>(residual + Predict(out, x, y, c));
            }
        }
    }
    return true;
}

} // namespace olv
