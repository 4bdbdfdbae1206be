// Starting a game, the human's and the computer's moves, passes, the result and the unlock of boards.
#include <cassert>

#include "app/Unit1.h"
#include "app/platform/Translation.h"
#include "match/Words.h"
#include "render/RenderShared.h"

namespace olv {

namespace {

constexpr int32_t kPassWaitMs = 1500;

// The square under window pixel (X, Y); C++ division truncates toward zero, so the pixel row and column
// 0 of the frame map to square 0 and the board's right and bottom edges to 8, which CanPlace refuses.
int32_t SquareOfPixel(int32_t pixel) {
    return (pixel - 20) / 40;
}

// The start text of the mode; a game of the computer's black is "KORVALE VS YOU".
const char* StartText(const TForm1& form) {
    if (form.Mode == 2) return "1PLAYER VS 2PLAYER";
    return form.ComputerIsBlack == 1 ? "KORVALE VS YOU" : "YOU VS KORVALE";
}

// The position after the mover plays (x, y), as PlayMove leaves it, and the number of discs the move turns;
// the game itself is not touched.
GameCore PositionAfter(const GameCore& game, int32_t x, int32_t y, int32_t& turned) {
    GameCore after = game;
    turned = after.PlayOnRules(x, y);
    return after;
}

// The record's position with its history, played moves only; the rest stays to be played again. The record
// was checked against the rules before.
void PutRecord(TForm1& form, const std::vector<int32_t>& moves, size_t played) {
    std::string reason;
    const bool legal = ReplayRecord(form, moves, form.History, reason);
    assert(legal);
    (void)legal;
    form.Moves = moves;
    if (played < moves.size()) {
        form.History[played].PutBack(form);
        form.History.resize(played);
    }
}

} // namespace

// Both starts share every step; they differ in who plays black, the start text and how Busy is left. A game
// opened from its record shares them too.
void TForm1::OpenGame(uint8_t computerIsBlack, int32_t board, const std::vector<int32_t>* moves,
                      size_t played) {
    // 1. The frame on screen, the options menu, is the start of the fade.
    Bitmap work(kWindowSize, kWindowSize);
    CopyFrame(work, BackBuffer);
    // 2. The computer's depth for this game and the stage.
    SearchDepth = DepthTable[Difficulty];
    Stage = 2;
    ComputerIsBlack = computerIsBlack;
    // 3. The board picture, both as the frame's start and as what shows around discs and glyphs.
    PlayedBoard = board;
    CopyFrame(BackBuffer, BoardPicture(*this));
    SetBackdrop(BoardPicture(*this));
    // 4. The starting position, or the record's; with Busy set the start frame shows no hints. Nothing of
    //    the keyboard's marks or moves of the last game stays.
    ResetBoard();
    History.clear();
    Moves.clear();
    BoardWon = 0;
    FromRecord = 0;
    boardsBefore_ = -1;
    redoing_ = false;
    resumable_ = false;  // a game stored by an earlier run is superseded by any game opened
    AwaitFirstClick = 0; // until the start message below: the game on screen may have been waiting for it

    if (moves != nullptr) PutRecord(*this, *moves, played);
    CursorX = CursorY = -1;
    HintSquare = TypedColumn = -1;
    Busy = 1;
    // 5.-7. The board with the start message, faded in; the first click removes the message.
    DrawBoard();
    if (!GameIsOver(*this)) {
        DrawMessage(StartText(*this));
        AwaitFirstClick = 1;
    }
    FadeTo(BackBuffer, work);
    DropWords(Stale::All); // the screen before, and any game before
    if (AwaitFirstClick == 1) {
        Say(moves == nullptr
                ? StartWords(*this)
                // TRANSLATORS: said after a game taken up again, whose start message Enter takes away.
                : ResumeWords(*this, Wordiness()) + " " + _("Press Enter to go on."),
            Importance::Event);
        if (HelpWording(GameKeysSaid) == Wording::Full) Say(GameKeysWords(), Importance::Answer);
    }
}

void TForm1::StartGame() {
    OpenGame(0, BoardType);
    Busy = 0;
    StoreGame();
}

void TForm1::StartGameComputerFirst() {
    // Busy stays set until the first click has made the computer's first move.
    OpenGame(1, BoardType);
    StoreGame();
}

bool TForm1::ComputerToMove() const {
    return Mode != 2 && Turn == (ComputerIsBlack == 1 ? 0 : 1);
}

// Plays the move on (x, y) for the side to move with its animations, then records it. Its words go as
// soon as it is decided, before the animation, and meanwhile the words' keys describe the position after
// it.
void TForm1::PlayMove(MoveRecord& record, int32_t x, int32_t y) {
    const int32_t colour = MoverColour();
    int32_t turned = 0;
    const GameCore after = PositionAfter(*this, x, y, turned);
    Say(MoveWords(after, colour, x, y, turned, Wordiness()), Importance::Event);
    const WordsHold hold(*this, after);
    History.push_back(GamePosition::Of(*this));
    NoteMove(SquareCode(x, y));
    HintSquare = -1;
    AnimatePut(x, y);
    FlipAll(record); // animates each turned disc and clears AnimateFlips
    PutDisc(x, y);
    if (Turn == 0) { // white has just moved
        WhiteLastX = x;
        WhiteLastY = y;
    } else {
        BlackLastX = x;
        BlackLastY = y;
    }
    ++MoveCount;
    DrawBoard();
    // A move that ends the game is not kept by itself: the game's end keeps it with the mark of a board
    // it wins, or forgets the game (see SaveWonBoard). No finished game is in the game file unmarked.
    if (!GameIsOver(*this)) StoreGame();
    assert(record.FlipCount == turned);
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

void TForm1::AnnouncePass() {
    Say(PassWords(*this), Importance::Event);
    platform().PlaySound("MES");
    DrawMessage("PASS!");
    Present();
    platform().Sleep(kPassWaitMs);
    Redraw();
}

void TForm1::BoardClick(int32_t X, int32_t Y) {
    // The first click of a game only takes the start message away, or lets the computer open.
    if (AwaitFirstClick == 1) {
        AwaitFirstClick = 0;
        DropWords(Stale::All); // the start's words: the player has left the start message
        if (ComputerToMove()) {
            ComputerTurn(); // a game resumed in the middle of a redo plays the recorded reply
            redoing_ = false;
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
        // 4.-13. The human's move, animated, and the finished position drawn. What was said about the
        //        position before it on request is stale.
        DropWords(Stale::Answers);
        Busy = 1;
        Redraw();
        MoveRecord record;
        InitMove(record, x, y);
        AnimateFlips = 1;
        PlayMove(record, x, y);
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
            AnnouncePass();
            return;
        }
        // 5.-6. The search, deeper in the endgame, answers with the square x + 8y.
        SearchDepth = RootDepth();
        int32_t r = 0;
        if (!RecordedReply(r) && !SearchReply(r)) return; // the program is ending: no reply is played
        const int32_t x = r % 8;
        const int32_t y = r / 8;
        assert(CanPlace(x, y));
        // 7.-10. The reply, animated over the position before it.
        MoveRecord record;
        InitMove(record, x, y);
        AnimateFlips = 1;
        Redraw();
        PlayMove(record, x, y);
    }
    // 11.-13. When the next side cannot move it passes; the computer (or, with two players, the same
    // player) moves again.
    if (SideCanMove()) return;
    Turn ^= 1;
    if (!SideCanMove()) {
        CheckGameOver();
        return;
    }
    AnnouncePass();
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
    // 6. Beating the computer wins the next board, which the next game is played on; a game wins one at
    //    most, however often it is taken back from its result and won again, and a game opened from a
    //    record wins none. The board is the player's from the moment the win is known: raised and saved
    //    before the messages, so that a game killed or a display lost during them loses nothing, and
    //    marked in the game file first, so that no kill counts it twice (SaveWonBoard). This game's
    //    picture stays (PlayedBoard).
    const bool beatComputer = c > h && !twoPlayers;
    const bool wonBoard = beatComputer && BoardsUnlocked < kLastBoard && BoardWon == 0 && FromRecord == 0;
    if (wonBoard) {
        BoardWon = 1;
        ++BoardsUnlocked;
        BoardType = BoardsUnlocked;
        SaveWonBoard();
    }
    // Over: nothing of it is resumed at the next start, whatever ends the program meanwhile. Forgotten
    // after the board is saved, so that no end of the program between the two loses the board.
    ForgetGame();
    platform().PlaySound(sound);
    std::string words = ResultWords(*this, wonBoard ? BoardsUnlocked : -1);
    if (beatComputer && FromRecord == 1) words += " " + RecordWinsNoBoardWords();
    Say(words, Importance::Event);
    // The game is over from here, for the words' keys too, while its messages show.
    GameCore over = *this;
    over.Stage = -1;
    const WordsHold hold(*this, over);
    ShowTimedMessage(text);
    if (wonBoard) {
        DrawBoard();
        ShowTimedMessage("GOT A NEW BOARD!");
    }
    // 7.
    Stage = -1;
}

} // namespace olv
