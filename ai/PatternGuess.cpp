// The patterns' squares read from the board's orientations, and the learned weights unfolded.
#include "ai/PatternGuess.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace olv::endgame {

namespace {

// Base 3 from base 2: the number whose digits are the bits of b.
struct TernaryTable {
    uint16_t of[512];
};

constexpr TernaryTable MakeTernaryTable() {
    TernaryTable t{};
    for (int32_t b = 0; b < 512; ++b) {
        int32_t power = 1;
        for (int32_t i = 0; i < 9; ++i, power *= 3) {
            if ((b >> i) & 1) t.of[b] = static_cast<uint16_t>(t.of[b] + power);
        }
    }
    return t;
}

constexpr TernaryTable kTernary = MakeTernaryTable();

// The board in its orientations, bit x*8 + y: reflected left to right (x to 7 - x) a byte swap, top
// to bottom (y to 7 - y) the bits of each byte reversed, in the diagonal a1-h8 (x and y swapped).
inline uint64_t ReflectX(uint64_t b) {
    return __builtin_bswap64(b);
}

inline uint64_t ReflectY(uint64_t b) {
    b = ((b >> 1) & 0x5555555555555555ULL) | ((b & 0x5555555555555555ULL) << 1);
    b = ((b >> 2) & 0x3333333333333333ULL) | ((b & 0x3333333333333333ULL) << 2);
    return ((b >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((b & 0x0F0F0F0F0F0F0F0FULL) << 4);
}

inline uint64_t Transpose(uint64_t b) {
    uint64_t t = 0x0F0F0F0F00000000ULL & (b ^ (b << 28));
    b ^= t ^ (t >> 28);
    t = 0x3333000033330000ULL & (b ^ (b << 14));
    b ^= t ^ (t >> 14);
    t = 0x5500550055005500ULL & (b ^ (b << 7));
    return b ^ t ^ (t >> 7);
}

// The 3x3 corner at a1 as 9 bits, column after column.
inline uint32_t Corner(uint64_t b) {
    return static_cast<uint32_t>((b & 7) | ((b >> 5) & 0x38) | ((b >> 10) & 0x1C0));
}

inline uint32_t Column(uint64_t b, int32_t x) {
    return static_cast<uint32_t>(b >> (8 * x)) & 0xFF;
}

// The diagonal of the squares (x, x + shift) when `shift` < 8, (x + shift / 8, x) otherwise, x upwards.
inline uint32_t Diagonal(uint64_t b, int32_t shift, int32_t length) {
    const uint64_t mask = 0x8040201008040201ULL >> (9 * (8 - length));
    return static_cast<uint32_t>((((b >> shift) & mask) * 0x0101010101010101ULL) >> 56);
}

struct Sides {
    uint64_t own, opp;
};

inline int32_t LineIndex(uint32_t own, uint32_t opp) {
    return kTernary.of[own] + 2 * kTernary.of[opp];
}

inline int32_t SquareState(Sides s, int32_t bit) {
    return static_cast<int32_t>((s.own >> bit) & 1) + 2 * static_cast<int32_t>((s.opp >> bit) & 1);
}

inline int32_t CornerIndex(Sides s) {
    return LineIndex(Corner(s.own), Corner(s.opp));
}

inline int32_t ColumnIndex(Sides s, int32_t x) {
    return LineIndex(Column(s.own, x), Column(s.opp, x));
}

// The edge of column `x` (0 or 7) with the two X squares beside its corners.
inline int32_t EdgeIndex(Sides s, int32_t x) {
    const int32_t inner = x == 0 ? 8 : 48;
    return ColumnIndex(s, x) + 6561 * SquareState(s, inner + 1) + 19683 * SquareState(s, inner + 6);
}

inline int32_t DiagonalIndex(Sides s, int32_t shift, int32_t length) {
    return LineIndex(Diagonal(s.own, shift, length), Diagonal(s.opp, shift, length));
}

} // namespace

void PatternIndices(uint64_t own, uint64_t opp, int32_t* indices) {
    const Sides board{own, opp};
    const Sides acrossX{ReflectX(own), ReflectX(opp)};
    const Sides acrossY{ReflectY(own), ReflectY(opp)};
    const Sides acrossBoth{ReflectX(acrossY.own), ReflectX(acrossY.opp)};
    const Sides turned{Transpose(own), Transpose(opp)};
    const int32_t* start = kPatternOffsets.start;
    int32_t* out = indices;
    *out++ = start[0] + CornerIndex(board);
    *out++ = start[0] + CornerIndex(acrossX);
    *out++ = start[0] + CornerIndex(acrossY);
    *out++ = start[0] + CornerIndex(acrossBoth);
    for (const int32_t x : {0, 7}) {
        *out++ = start[1] + EdgeIndex(board, x);
        *out++ = start[1] + EdgeIndex(turned, x);
    }
    for (int32_t line = 1; line <= 3; ++line) {
        for (const int32_t x : {line, 7 - line}) {
            *out++ = start[1 + line] + ColumnIndex(board, x);
            *out++ = start[1 + line] + ColumnIndex(turned, x);
        }
    }
    *out++ = start[5] + DiagonalIndex(board, 0, 8);
    *out++ = start[5] + DiagonalIndex(acrossX, 0, 8);
    for (int32_t k = 1; k <= 4; ++k) {
        for (const int32_t shift : {k, 8 * k}) {
            *out++ = start[5 + k] + DiagonalIndex(board, shift, 8 - k);
            *out++ = start[5 + k] + DiagonalIndex(acrossX, shift, 8 - k);
        }
    }
    assert(out == indices + kInstanceCount);
}

int32_t MirrorIndex(int32_t pattern, int32_t index) {
    const int32_t squares = kPatternShapes[pattern].squares;
    int32_t digits[10];
    for (int32_t i = 0; i < squares; ++i, index /= 3) digits[i] = index % 3;
    int32_t mirrored = 0;
    for (int32_t i = squares - 1; i >= 0; --i) {
        int32_t from = squares - 1 - i;
        if (kPatternShapes[pattern].mirror == PatternMirror::kCornerDiagonal) from = (i % 3) * 3 + i / 3;
        if (kPatternShapes[pattern].mirror == PatternMirror::kEdgeWithX) from = i < 8 ? 7 - i : 17 - i;
        mirrored = mirrored * 3 + digits[from];
    }
    return mirrored;
}

std::vector<int32_t> StoredWeightPlaces() {
    std::vector<int32_t> places(kWeightCount);
    int32_t next = 0;
    for (int32_t k = 0; k < kPatternCount; ++k) {
        int32_t* table = places.data() + kPatternOffsets.start[k];
        for (int32_t i = 0; i < PowerOfThree(kPatternShapes[k].squares); ++i) {
            const int32_t mirror = MirrorIndex(k, i);
            table[i] = mirror >= i ? next++ : table[mirror];
        }
    }
    return places;
}

const int16_t* PatternWeights() {
    static const std::vector<int16_t> unfolded = [] {
        const std::vector<int32_t> places = StoredWeightPlaces();
        assert(*std::max_element(places.begin(), places.end()) + 1 == kStoredPatternWeightCount);
        std::vector<int16_t> w(kWeightCount);
        for (int32_t i = 0; i < kWeightCount; ++i) w[i] = kStoredPatternWeights[places[i]];
        return w;
    }();
    return unfolded.data();
}

} // namespace olv::endgame
