// olvendra-engine's commands: move-generator counts, the computer's choice, replay of recorded games,
// exact endgame scores.
#include "tools/engine/EngineCommands.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "ai/Bitboard.h"
#include "ai/ComputerPlayer.h"
#include "ai/EndgameSolver.h"
#include "tools/ParseInt.h"

namespace olv {

namespace {

constexpr const char* kUsage =
    "usage: olvendra-engine perft N\n"
    "       olvendra-engine choose [--reference] BOARD TURN MOVECOUNT COMPUTERISBLACK DIFFICULTY\n"
    "       olvendra-engine replay [--board] < games.txt\n"
    "       olvendra-engine solve BOARD TURN\n";

int32_t CommandPerft(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int32_t n = 0;
    if (args.size() != 2 || !ParseInt(args[1], 1, 20, n)) {
        err << kUsage;
        return 2;
    }
    GameCore game;
    game.Arrangement = 0;
    game.ResetBoard();
    for (int32_t d = 1; d <= n; ++d) out << d << ' ' << Perft(game, d) << '\n' << std::flush;
    return 0;
}

// With --reference the reference search, which visits every node of the tree that a cut-off against the
// parent's running value leaves; it chooses the same square as the game's search, only more slowly.
int32_t CommandChoose(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    const bool reference = args.size() > 1 && args[1] == "--reference";
    if (reference) args.erase(args.begin() + 1);
    ComputerPlayer game;
    int32_t turn = 0, moveCount = 0, computerIsBlack = 0, difficulty = 0;
    if (args.size() != 6 || !ParseBoard(args[1], game) || !ParseInt(args[2], 0, 1, turn) ||
        !ParseInt(args[3], 0, 60, moveCount) || !ParseInt(args[4], 0, 1, computerIsBlack) ||
        !ParseInt(args[5], 0, 2, difficulty)) {
        err << kUsage;
        return 2;
    }
    game.Turn = static_cast<uint8_t>(turn);
    game.MoveCount = moveCount;
    game.ComputerIsBlack = static_cast<uint8_t>(computerIsBlack);
    game.Difficulty = difficulty;
    game.SearchDepth = DepthTable[difficulty];
    if (!game.SideCanMove()) {
        out << "pass\n";
        return 0;
    }
    game.SearchDepth = game.RootDepth();
    const int32_t r = reference ? game.SearchReference(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest)
                                : game.Search(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest);
    out << r % 8 << ' ' << r / 8 << '\n';
    return 0;
}

// Plays one recorded game from the CROSS start. Returns false at the first illegal or malformed move.
bool ReplayGame(const std::string& line, GameCore& game, std::string& badMove) {
    game.Arrangement = 0;
    game.ResetBoard();
    std::istringstream moves(line.substr(0, line.find('|')));
    std::string move;
    while (moves >> move) {
        int32_t x = 0, y = 0;
        const size_t comma = move.find(',');
        if (comma == std::string::npos || !ParseInt(move.substr(0, comma), 0, 7, x) ||
            !ParseInt(move.substr(comma + 1), 0, 7, y)) {
            badMove = move;
            return false;
        }
        if (!game.SideCanMove()) game.Turn ^= 1; // passes are not written
        if (!game.CanPlace(x, y)) {
            badMove = move;
            return false;
        }
        game.PlayOnRules(x, y);
    }
    return true;
}

// The board as ParseBoard reads it: rows from the top, 'X' black, 'O' white, '-' empty.
std::string BoardText(const GameCore& game) {
    std::string text;
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            const int32_t square = game.Board[x * 8 + y];
            text += square == kBlack ? 'X' : square == kWhite ? 'O' : '-';
        }
    }
    return text;
}

int32_t CommandReplay(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& err) {
    const bool board = args.size() == 2 && args[1] == "--board";
    if (args.size() != 1 && !board) {
        err << kUsage;
        return 2;
    }
    int32_t status = 0;
    std::string line;
    GameCore game;
    for (int32_t number = 1; std::getline(in, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string badMove;
        if (!ReplayGame(line, game, badMove)) {
            err << "line " << number << ": illegal move " << badMove << '\n';
            status = 1;
        }
        // One line per game, so the output lines up with the input; a bad game shows where it stopped.
        if (board) {
            out << BoardText(game) << '\n';
        } else {
            out << game.CountDiscs(kBlack) << ' ' << game.CountDiscs(kWhite) << '\n';
        }
    }
    return status;
}

// A score as the endgame test sets write it: with its sign, +0 for a draw.
std::string SignedScore(int32_t score) {
    char text[8];
    std::snprintf(text, sizeof text, "%+d", score);
    return text;
}

// Every legal move's exact score, best first, then the positions searched and the time taken; a side
// that must pass gets "pass" and its score, a finished game "end" and its result.
int32_t CommandSolve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    GameCore game;
    int32_t turn = 0;
    if (args.size() != 3 || !ParseBoard(args[1], game) || !ParseInt(args[2], 0, 1, turn)) {
        err << kUsage;
        return 2;
    }
    game.Turn = static_cast<uint8_t>(turn);
    const uint64_t own = DiscsOf(game, game.MoverColour());
    const uint64_t opp = DiscsOf(game, -game.MoverColour());
    EndgameSolver solver;
    const auto start = std::chrono::steady_clock::now();
    std::vector<SolvedMove> moves;
    solver.SolveEach(own, opp, moves);
    for (const SolvedMove& m : moves) {
        out << static_cast<char>('a' + m.Square % 8) << static_cast<char>('1' + m.Square / 8) << ' '
            << SignedScore(m.Score) << '\n';
    }
    if (moves.empty()) {
        int32_t score = 0, square = -1;
        solver.Solve(own, opp, score, square);
        out << (LegalMoves(opp, own) != 0 ? "pass " : "end ") << SignedScore(score) << '\n';
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", seconds);
    out << solver.Nodes() << " nodes in " << time << " s\n";
    return 0;
}

} // namespace

uint64_t Perft(GameCore& game, int32_t depth) {
    // Counted on bitboards; the board itself is only read.
    const uint64_t own = DiscsOf(game, game.MoverColour());
    const uint64_t opp = DiscsOf(game, -game.MoverColour());
    return CountLeaves(own, opp, depth);
}

bool ParseBoard(const std::string& text, GameCore& game) {
    if (text.size() != 64) return false;
    for (int32_t i = 0; i < 64; ++i) {
        const char c = text[static_cast<size_t>(i)];
        const int32_t value = c == 'X' ? kBlack : c == 'O' ? kWhite : c == '-' ? kEmpty : 2;
        if (value == 2) return false;
        game.At(i % 8, i / 8) = value; // characters run along rows, Board runs along columns
    }
    return true;
}

int32_t RunEngine(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                  std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    if (args[0] == "perft") return CommandPerft(args, out, err);
    if (args[0] == "choose") return CommandChoose(args, out, err);
    if (args[0] == "replay") return CommandReplay(args, in, out, err);
    if (args[0] == "solve") return CommandSolve(args, out, err);
    err << kUsage;
    return 2;
}

} // namespace olv
