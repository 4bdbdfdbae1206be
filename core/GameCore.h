// The game state shared by every subsystem, and the Reversi rules that play on it.
#pragma once

#include <cstdint>

namespace olv {

// One move and the discs it turned, in the order they were turned.
struct MoveRecord {
    int32_t X;
    int32_t Y;
    int32_t FlipCount;
    // Squares encoded x + y*8; the slot after the last turned square holds -1. A move turns at most
    // 19 discs, so 30 slots always leave room for the closing -1.
    int32_t Flipped[30];
};

constexpr int32_t kBlack = 1;
constexpr int32_t kWhite = -1;
constexpr int32_t kEmpty = 0;

// Encoding of a square travelling as one integer: x + y*8 (not the Board index, which is x*8 + y).
constexpr int32_t SquareCode(int32_t x, int32_t y) {
    return x + y * 8;
}

// The scalar fields of the game window, in their order of declaration, with the rules as methods.
// Flags are single bytes holding 0 or 1; integers are signed 32-bit.
class GameCore {
public:
    GameCore() = default;
    GameCore(const GameCore&) = default;
    GameCore& operator=(const GameCore&) = default;
    virtual ~GameCore() = default;

    int32_t Stage = 0;       // 0 title, 1 options menu, 2 game in progress, -1 game over
    int32_t MoveCount = 0;   // moves played in the current game; a pass is not a move
    int32_t SearchDepth = 4; // plies at the root of the computer's search
    int32_t BoardType = 0;   // 0 NORMAL, 1 WOODY, 2 PLATE, 3 TATAMI, 4 MAVRIL
    int32_t BoardsUnlocked = 0;
    int32_t Mode = 0; // 0 human vs computer, 1 computer vs human, 2 human vs human
    int32_t BlackLastX = -1;
    int32_t BlackLastY = -1;
    int32_t WhiteLastX = -1;
    int32_t WhiteLastY = -1;
    int32_t Genealogy = 0;   // 0 coordinates and last moves shown, 1 not
    int32_t SearchHints = 0; // 0 legal moves marked with their counts, 1 not
    int32_t Arrangement = 0; // 0 CROSS, 1 PARALLEL
    int32_t Difficulty = 1;  // 0 EASY, 1 MEDIUM, 2 HARD
    int32_t Board[64] = {};  // square (x, y) is element x*8 + y: 1 black, -1 white, 0 empty
    uint8_t ComputerIsBlack = 0;
    uint8_t Turn = 0; // side to move: 0 black, 1 white
    uint8_t Busy = 0;
    uint8_t AnimateFlips = 0;
    uint8_t AwaitFirstClick = 0;
    uint8_t LineHover[7] = {};

    // The colour of the side to move.
    int32_t MoverColour() const { return Turn == 0 ? kBlack : kWhite; }
    int32_t& At(int32_t x, int32_t y) { return Board[x * 8 + y]; }
    int32_t At(int32_t x, int32_t y) const { return Board[x * 8 + y]; }

    void ResetBoard();
    uint8_t CanPlace(int32_t x, int32_t y) const;
    uint8_t CheckLine(int32_t x, int32_t y, int32_t dx, int32_t dy) const;
    static void InitMove(MoveRecord& record, int32_t x, int32_t y);
    void FlipAll(MoveRecord& record);
    void FlipLine(MoveRecord& record, int32_t dx, int32_t dy);
    void PutDisc(int32_t x, int32_t y);
    // The mover plays (x, y) on the rules alone, as a move of the game leaves the position: the discs
    // turned, the disc put down, the mover's last move noted and the move counted; nothing animated and
    // no pass made for the next side. Returns the number of discs turned.
    int32_t PlayOnRules(int32_t x, int32_t y);
    void UndoMove(const MoveRecord& record);
    int32_t CountDiscs(int32_t value) const;

    // The fields of a game in progress back to "no game": no computer colour, black to move, nothing
    // busy or awaited, no moves and no last moves. Board and the options are kept.
    void ClearGameFields();

    // Whether the side to move has any legal square, scanning i = 0..63 as (i mod 8, i div 8).
    bool SideCanMove() const;

protected:
    // Called by FlipLine for each disc it turns while AnimateFlips is 1, after the square holds its
    // new colour. The rules on their own animate nothing.
    virtual void AnimateFlip(int32_t x, int32_t y) {
        (void)x;
        (void)y;
    }
};

// A game's position as it stood before a move: what the rules, the computer and the board scene read of
// it, so that putting it back shows and plays exactly as it did then.
struct GamePosition {
    int32_t Board[64] = {};
    uint8_t Turn = 0;
    int32_t MoveCount = 0;
    int32_t SearchDepth = 0;
    int32_t BlackLastX = -1;
    int32_t BlackLastY = -1;
    int32_t WhiteLastX = -1;
    int32_t WhiteLastY = -1;

    static GamePosition Of(const GameCore& game);
    void PutBack(GameCore& game) const;
};

} // namespace olv
