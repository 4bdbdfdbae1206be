// The disc animations drawn straight onto the window, and the sounds of each board.
#include <cassert>

#include "app/Unit1.h"
#include "render/RenderShared.h"

namespace olv {
namespace {

struct BoardSounds {
    const char* Put;
    const char* Flip;
};

// Entry i belongs to BoardType i.
constexpr BoardSounds kBoardSounds[5] = {
    {"NORMAL01", "NORMAL02"}, {"WOODY01", "WOODY02"},   {"PLATE01", "PLATE02"},
    {"TATAMI01", "TATAMI02"}, {"MAVRIL01", "MAVRIL02"},
};

// Stone strip frames: 0 black to 14 white while turning; 15..17 black and 18..20 white dropping.
constexpr int32_t kFlipFrames = 15;
constexpr int32_t kBlackPutFirst = 15;
constexpr int32_t kWhitePutFirst = 18;
constexpr int32_t kPutFrames = 3;
constexpr int32_t kPutFrameMs = 40;
constexpr int32_t kFlipFrameMs = 20;

// A board without an entry plays nothing.
const char* BoardSound(int32_t boardType, bool put) {
    if (boardType < 0 || boardType >= 5) return nullptr;
    return put ? kBoardSounds[boardType].Put : kBoardSounds[boardType].Flip;
}

void PlayBoardSound(TForm1& form, bool put) {
    if (const char* name = BoardSound(form.PlayedBoard, put)) form.platform().PlaySound(name);
}

void DrawDiscFrame(TForm1& form, int32_t x, int32_t y, int32_t frame) {
    form.DrawSprite(Canvas::Window, kBoardMargin + kSquareSize * x, kBoardMargin + kSquareSize * y,
                    kSquareSize, kSquareSize, form.StoneStrip, kSquareSize * frame, 0);
}

} // namespace

void TForm1::AnimatePut(int32_t x, int32_t y) {
    assert(x >= 0 && x < 8 && y >= 0 && y < 8);
    const int32_t first = Turn == 1 ? kWhitePutFirst : kBlackPutFirst;
    for (int32_t k = 0; k < kPutFrames; ++k) {
        DrawDiscFrame(*this, x, y, first + k);
        platform().Sleep(kPutFrameMs);
    }
    PlayBoardSound(*this, true);
}

void TForm1::AnimateFlip(int32_t x, int32_t y) {
    assert(x >= 0 && x < 8 && y >= 0 && y < 8);
    // White moving turns a black disc white: frames ascend from the black disc; black moving descends.
    for (int32_t k = 0; k < kFlipFrames; ++k) {
        platform().Sleep(kFlipFrameMs);
        DrawDiscFrame(*this, x, y, Turn == 1 ? k : kFlipFrames - 1 - k);
    }
    PlayBoardSound(*this, false);
}

} // namespace olv
