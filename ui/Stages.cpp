// The stage machine: what a press does on each screen, the close box, the frame, the way to the title.
#include "app/Unit1.h"
#include "match/Words.h"

namespace olv {

namespace {

// All bounds are strict: column and row 0 and the pixels 20 and 340 belong to the screen behind.
bool InCloseBox(int32_t X, int32_t Y) {
    return X > 342 && X < 356 && Y > 4 && Y < 18;
}

bool InFrameStrip(int32_t X, int32_t Y) {
    const bool inWindowX = X > 0 && X < kWindowSize;
    const bool inWindowY = Y > 0 && Y < kWindowSize;
    const bool sideStrip = (X < 20 || X > 340) && inWindowX && inWindowY;
    const bool edgeStrip = (Y < 20 || Y > 340) && inWindowX && inWindowY;
    return sideStrip || edgeStrip;
}

} // namespace

void TForm1::FormMouseDown(MouseButton Button, ShiftState Shift, int32_t X, int32_t Y) {
    (void)Button; // every button does the same; only dragging needs the left one held
    // The pointer takes over from a square's name half typed, unless the key after the column came first.
    if (HeldKeys.empty()) TypedColumn = -1;
    // 1. The close box leaves the current screen, or the program from the title. While a move is being
    //    processed it is just part of the frame.
    if (InCloseBox(X, Y) && Busy == 0) {
        if (Stage == 0) {
            platform().Close();
        } else {
            ReturnToTitle();
        }
        return;
    }
    // 2. The drawn frame is the window's handle.
    if (InFrameStrip(X, Y)) {
        if (Shift & ssLeft) platform().DragWindow(X, Y);
        return;
    }
    // 3. The screen behind.
    switch (Stage) {
    case -1:
        ReturnToTitle();
        break;
    case 0:
        if (!ResumeGame()) ShowMenu(); // a game the program ended in is played on first
        break;
    case 1:
        MenuClick(X, Y);
        break;
    case 2:
        BoardClick(X, Y);
        break;
    default:
        break;
    }
}

void TForm1::ReturnToTitle() {
    StopReview();
    // 1.-5. Fade from the frame on screen to the title picture.
    Bitmap work(kWindowSize, kWindowSize);
    CopyFrame(work, BackBuffer);
    CopyFrame(BackBuffer, TitleImage);
    FadeTo(BackBuffer, work);
    Stage = 0;
    // 6. Every way to a new game passes through here or start-up, so each game starts afresh. Board keeps
    //    the last game's discs until the next start.
    ClearGameFields();
    SearchDepth = DepthTable[Difficulty];
    ForgetGame(); // a game left through the close box or Escape is not resumed
    DropWords(Stale::All);
    Say(TitleWords(HelpWording(TitleHelpSaid), Resumable()), Importance::Answer);
}

} // namespace olv
