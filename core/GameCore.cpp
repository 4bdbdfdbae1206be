// The rules on the board: start positions, legality, turning, placing, taking back; saved positions.
#include "core/GameCore.h"

#include <algorithm>
#include <cassert>

namespace olv {

namespace {

// The order in which CanPlace looks for a bracket; it stops at the first one found.
constexpr int32_t kCanPlaceDirections[8][2] = {{1, 0}, {0, 1},   {-1, 0}, {0, -1},
                                               {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
// FlipAll turns clockwise on screen starting upwards, which fixes the order of a MoveRecord.
constexpr int32_t kFlipDirections[8][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                           {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};

bool OnBoard(int32_t x, int32_t y) {
    return x >= 0 && x <= 7 && y >= 0 && y <= 7;
}

} // namespace

void GameCore::ResetBoard() {
    for (int32_t& square : Board) square = kEmpty;
    const int32_t diagonal = Arrangement == 0 ? kWhite : kBlack; // (3,3) and (4,4)
    At(3, 3) = diagonal;
    At(4, 4) = diagonal;
    At(3, 4) = -diagonal;
    At(4, 3) = -diagonal;
    Turn = 0;
    MoveCount = 0;
}

uint8_t GameCore::CanPlace(int32_t x, int32_t y) const {
    // A click on the board's right or bottom edge yields 8; anything off the board is simply not legal.
    if (!OnBoard(x, y)) return 0;
    if (At(x, y) != kEmpty) return 0;
    for (const auto& d : kCanPlaceDirections) {
        if (CheckLine(x, y, d[0], d[1])) return 1;
    }
    return 0;
}

uint8_t GameCore::CheckLine(int32_t x, int32_t y, int32_t dx, int32_t dy) const {
    const int32_t mover = MoverColour();
    x += dx;
    y += dy;
    if (!OnBoard(x, y)) return 0;
    if (At(x, y) == mover || At(x, y) == kEmpty) return 0;
    for (x += dx, y += dy; OnBoard(x, y); x += dx, y += dy) {
        if (At(x, y) == kEmpty) return 0;
        if (At(x, y) == mover) return 1;
    }
    return 0;
}

void GameCore::InitMove(MoveRecord& record, int32_t x, int32_t y) {
    record.X = x;
    record.Y = y;
    record.FlipCount = 0;
    for (int32_t& slot : record.Flipped) slot = -1;
}

void GameCore::FlipAll(MoveRecord& record) {
    // Rays from one square share no square, so turning one direction never changes a later test.
    for (const auto& d : kFlipDirections) {
        if (CheckLine(record.X, record.Y, d[0], d[1])) FlipLine(record, d[0], d[1]);
    }
    AnimateFlips = 0;
}

void GameCore::FlipLine(MoveRecord& record, int32_t dx, int32_t dy) {
    // CheckLine has found a run of opposing discs closed by the mover's own, so no edge test is needed.
    const int32_t mover = MoverColour();
    int32_t x = record.X + dx;
    int32_t y = record.Y + dy;
    int32_t i = record.FlipCount;
    while (At(x, y) != mover) {
        assert(OnBoard(x, y) && At(x, y) == -mover && i < 29);
        At(x, y) = mover;
        if (AnimateFlips == 1) AnimateFlip(x, y);
        record.Flipped[i] = SquareCode(x, y);
        x += dx;
        y += dy;
        ++i;
    }
    record.FlipCount = i;
    record.Flipped[i] = -1;
}

void GameCore::PutDisc(int32_t x, int32_t y) {
    At(x, y) = MoverColour();
    Turn ^= 1;
}

int32_t GameCore::PlayOnRules(int32_t x, int32_t y) {
    AnimateFlips = 0;
    MoveRecord record;
    InitMove(record, x, y);
    FlipAll(record);
    PutDisc(x, y);
    (Turn == 0 ? WhiteLastX : BlackLastX) = x;
    (Turn == 0 ? WhiteLastY : BlackLastY) = y;
    ++MoveCount;
    return record.FlipCount;
}

void GameCore::UndoMove(const MoveRecord& record) {
    for (int32_t i = 0; record.Flipped[i] != -1; ++i) {
        const int32_t code = record.Flipped[i];
        At(code % 8, code / 8) = -At(code % 8, code / 8);
    }
    At(record.X, record.Y) = kEmpty;
    Turn ^= 1;
}

int32_t GameCore::CountDiscs(int32_t value) const {
    int32_t n = 0;
    for (int32_t square : Board) n += square == value;
    return n;
}

void GameCore::ClearGameFields() {
    ComputerIsBlack = 0;
    Turn = 0;
    Busy = 0;
    AnimateFlips = 0;
    AwaitFirstClick = 0;
    MoveCount = 0;
    BlackLastX = -1;
    BlackLastY = -1;
    WhiteLastX = -1;
    WhiteLastY = -1;
}

bool GameCore::SideCanMove() const {
    for (int32_t i = 0; i < 64; ++i) {
        if (CanPlace(i % 8, i / 8)) return true;
    }
    return false;
}

GamePosition GamePosition::Of(const GameCore& game) {
    GamePosition position;
    std::copy(game.Board, game.Board + 64, position.Board);
    position.Turn = game.Turn;
    position.MoveCount = game.MoveCount;
    position.SearchDepth = game.SearchDepth;
    position.BlackLastX = game.BlackLastX;
    position.BlackLastY = game.BlackLastY;
    position.WhiteLastX = game.WhiteLastX;
    position.WhiteLastY = game.WhiteLastY;
    return position;
}

void GamePosition::PutBack(GameCore& game) const {
    std::copy(Board, Board + 64, game.Board);
    game.Turn = Turn;
    game.MoveCount = MoveCount;
    game.SearchDepth = SearchDepth;
    game.BlackLastX = BlackLastX;
    game.BlackLastY = BlackLastY;
    game.WhiteLastX = WhiteLastX;
    game.WhiteLastY = WhiteLastY;
}

} // namespace olv
