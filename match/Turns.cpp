// Starting a game, the human's and the computer's moves, passes, the result and the unlock of boards.
#include <cassert>

#include "app/Unit1.h"
#include "match/Words.h"
#include "render/RenderShared.h"

namespace olv {

namespace {

constexpr int32_t kPassWaitMs = 1500;
constexpr int32_t kLastBoard = 4;

// The square under window pixel (X, Y); C++ division truncates toward zero, so the pixel row and column
// 0 of the frame map to square 0 and the board's right and bottom edges to 8, which CanPlace refuses.
int32_t SquareOfPixel(int32_t pixel) {
    return (pixel - 20) / 40;
}

} // namespace

// Both starts share every step; they differ in who plays black, the start text and how Busy is left.
static void BeginGame(TForm1& form, uint8_t computerIsBlack, const char* startText) {
    // 1. The frame on screen, the options menu, is the start of the fade.
    Bitmap work(kWindowSize, kWindowSize);
    form.CopyFrame(work, form.BackBuffer);
    // 2. The computer's depth for this game and the stage.
    form.SearchDepth = DepthTable[form.Difficulty];
    form.Stage = 2;
    form.ComputerIsBlack = computerIsBlack;
    // 3. The board picture, both as the frame's start and as what shows around discs and glyphs.
    form.PlayedBoard = form.BoardType;
    form.CopyFrame(form.BackBuffer, BoardPicture(form));
    form.SetBackdrop(BoardPicture(form));
    // 4. The starting position; with Busy set the start frame shows no hints. Nothing of the keyboard's
    //    marks or moves of the last game stays.
    form.ResetBoard();
    form.History.clear();
    form.CursorX = form.CursorY = -1;
    form.HintSquare = form.TypedColumn = -1;
    form.Busy = 1;
    // 5.-7. The board with the start message, faded in; the first click removes the message.
    form.DrawBoard();
    form.DrawMessage(startText);
    form.AwaitFirstClick = 1;
    form.FadeTo(form.BackBuffer, work);
    form.Say(StartWords(form), Importance::Event);
}

void TForm1::StartGame() {
    BeginGame(*this, 0, Mode == 2 ? "1PLAYER VS 2PLAYER" : "YOU VS KORVALE");
    Busy = 0;
}

void TForm1::StartGameComputerFirst() {
    // Busy stays set until the first click has made the computer's first move.
    BeginGame(*this, 1, "KORVALE VS YOU");
}

// Plays the move on (x, y) for the side to move with its animations, then records it.
static void PlayMove(TForm1& form, MoveRecord& record, int32_t x, int32_t y) {
    const int32_t colour = form.MoverColour();
    form.History.push_back(GamePosition::Of(form));
    form.HintSquare = -1;
    form.AnimatePut(x, y);
    form.FlipAll(record); // animates each turned disc and clears AnimateFlips
    form.PutDisc(x, y);
    if (form.Turn == 0) { // white has just moved
        form.WhiteLastX = x;
        form.WhiteLastY = y;
    } else {
        form.BlackLastX = x;
        form.BlackLastY = y;
    }
    ++form.MoveCount;
    form.DrawBoard();
    form.Say(MoveWords(form, colour, x, y, record.FlipCount), Importance::Event);
}

// The computer's search, with every pending event handled at its first and its last node while Busy is
// 1: a press made during the player's own move, however short the search, then plays nothing rather than
// waiting in the queue to be played as the player's next move. False when the program is asked to end
// before or during the search; Board and Turn then still hold the position.
bool TForm1::SearchReply(int32_t& result) {
    assert(Busy == 1);
    platform().ProcessMessages();
    if (platform().QuitRequested()) return false;
    try {
        result = Search(1, SearchDepth, 1, kSearchLowest, kSearchHighest);
    } catch (const SearchAbandoned&) {
        return false;
    }
    platform().ProcessMessages();
    return !platform().QuitRequested();
}

static void AnnouncePass(TForm1& form) {
    form.Say(PassWords(form), Importance::Event);
    form.platform().PlaySound("MES");
    form.DrawMessage("PASS!");
    form.Present();
    form.platform().Sleep(kPassWaitMs);
    form.Redraw();
}

void TForm1::BoardClick(int32_t X, int32_t Y) {
    // The first click of a game only takes the start message away, or lets the computer open.
    if (AwaitFirstClick == 1) {
        AwaitFirstClick = 0;
        if (Mode == 1) {
            ComputerTurn();
            Busy = 0;
        }
        Redraw();
        if (Stage == 2) Say(TurnWords(*this), Importance::Event);
        return;
    }
    // 1. Clicks given while a move is processed are lost.
    if (Busy == 1) return;
    // 2.-3. The square under the pointer; an illegal square only runs the end test below.
    const int32_t x = SquareOfPixel(X);
    const int32_t y = SquareOfPixel(Y);
    if (CanPlace(x, y)) {
        // 4.-13. The human's move, animated, and the finished position drawn.
        Busy = 1;
        Redraw();
        MoveRecord record;
        InitMove(record, x, y);
        AnimateFlips = 1;
        PlayMove(*this, record, x, y);
        // 14.-15. The end test, the computer's reply, and the position with the hints of the side to move.
        CheckGameOver();
        if (Stage == 2) ComputerTurn();
        Busy = 0;
        if (Stage == 2) Redraw();
    }
    // 16.
    if (Stage == 2) CheckGameOver();
}

void TForm1::ComputerTurn() {
    assert(Busy == 1);
    if (Mode != 2) {
        // 2.-4. The computer cannot move: it passes, or the game is over when the human cannot either.
        if (!SideCanMove()) {
            Turn ^= 1;
            if (!SideCanMove()) {
                CheckGameOver();
                return;
            }
            AnnouncePass(*this);
            return;
        }
        // 5.-6. The search, deeper in the endgame, answers with the square x + 8y.
        SearchDepth = RootDepth();
        int32_t r = 0;
        if (!SearchReply(r)) return; // the program is ending: no reply is played
        const int32_t x = r % 8;
        const int32_t y = r / 8;
        assert(CanPlace(x, y));
        // 7.-10. The reply, animated over the position before it.
        MoveRecord record;
        InitMove(record, x, y);
        AnimateFlips = 1;
        Redraw();
        PlayMove(*this, record, x, y);
    }
    // 11.-13. When the next side cannot move it passes; the computer (or, with two players, the same
    // player) moves again.
    if (SideCanMove()) return;
    Turn ^= 1;
    if (!SideCanMove()) {
        CheckGameOver();
        return;
    }
    AnnouncePass(*this);
    ComputerTurn();
}

void TForm1::CheckGameOver() {
    // 1.-2. Over when the board is full or neither side can move; nothing changes otherwise.
    bool neitherCanMove = false;
    if (!SideCanMove()) {
        Turn ^= 1;
        neitherCanMove = !SideCanMove();
        Turn ^= 1;
    }
    if (MoveCount != 60 && !neitherCanMove) return;

    // 3.-4. The player's discs against half of those on the board; every placed disc adds one.
    const int32_t playerColour = ComputerIsBlack == 1 ? kWhite : kBlack;
    const int32_t c = CountDiscs(playerColour);
    const double h = (MoveCount + 4) / 2.0;

    // 5. The result.
    const bool twoPlayers = Mode == 2;
    const char* text = "DRAW!";
    const char* sound = "LOSE";
    if (c > h) {
        text = twoPlayers ? "1PLAYER WINS!" : "YOU WIN!";
        sound = "WIN";
    } else if (c < h) {
        text = twoPlayers ? "2PLAYER WINS!" : "YOU LOSE!";
        sound = twoPlayers ? "WIN" : "LOSE";
    }
    platform().PlaySound(sound);
    Say(ResultWords(*this, c > h && !twoPlayers && BoardsUnlocked < kLastBoard ? BoardsUnlocked + 1 : -1),
        Importance::Event);
    ShowTimedMessage(text);

    // 6. Beating the computer wins the next board, which the next game is played on.
    if (c > h && !twoPlayers && BoardsUnlocked < kLastBoard) {
        DrawBoard();
        ShowTimedMessage("GOT A NEW BOARD!");
        ++BoardsUnlocked;
        BoardType = BoardsUnlocked;
        SaveChangedSettings(); // at once: no later end of the program loses the board
    }
    // 7.
    Stage = -1;
}

} // namespace olv
