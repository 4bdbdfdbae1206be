// The bench's positions: random games from a fixed seed, every phase, both arrangements, three strengths.
#include "bench/BenchPositions.h"

#include "ai/Bitboard.h"

namespace olv {
namespace {

// A random legal move for the side to move (the side must have one); rng() % n is the same everywhere.
void PlayRandomMove(GameCore& game, std::mt19937& rng) {
    const uint64_t own = DiscsOf(game, game.MoverColour());
    const uint64_t opp = DiscsOf(game, -game.MoverColour());
    uint64_t moves = LegalMoves(own, opp);
    for (uint32_t skip = rng() % static_cast<uint32_t>(PopCount(moves)); skip > 0; --skip) moves &= moves - 1;
    const int32_t square = LowestBit(moves);
    MoveRecord record;
    GameCore::InitMove(record, square / 8, square % 8);
    game.FlipAll(record);
    game.PutDisc(square / 8, square % 8);
    ++game.MoveCount;
}

} // namespace

ComputerPlayer PositionAfter(int32_t arrangement, int32_t moves, std::mt19937& rng) {
    for (;;) {
        ComputerPlayer game;
        game.Arrangement = arrangement;
        game.ResetBoard();
        bool over = false;
        while (!over && game.MoveCount < moves) {
            if (!game.SideCanMove()) game.Turn ^= 1;
            if (!game.SideCanMove()) over = true;
            if (!over) PlayRandomMove(game, rng);
        }
        if (!over && game.SideCanMove()) return game;
    }
}

void SetStrength(ComputerPlayer& game, int32_t difficulty) {
    game.ComputerIsBlack = game.Turn == 0;
    game.Difficulty = difficulty;
    game.SearchDepth = DepthTable[difficulty];
    game.SearchDepth = game.RootDepth();
}

std::vector<BenchStart> BenchStarts() {
    std::mt19937 rng(20240601);
    std::vector<BenchStart> starts;
    const char* names[] = {"EASY", "MEDIUM", "HARD"};
    for (int32_t phase = 0; phase <= 56; phase += 4) {
        for (int32_t extra = 0; extra < 2; ++extra) {
            const int32_t arrangement = (phase / 4 + extra) % 2;
            const ComputerPlayer start = PositionAfter(arrangement, phase + extra, rng);
            for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
                BenchStart s{"", difficulty, start};
                SetStrength(s.Game, difficulty);
                s.Label = std::string(names[difficulty]) + " move " + std::to_string(s.Game.MoveCount) +
                          (s.Game.ComputerIsBlack ? " black " : " white ") +
                          std::to_string(s.Game.SearchDepth) + " plies";
                starts.push_back(s);
            }
        }
    }
    return starts;
}

} // namespace olv
