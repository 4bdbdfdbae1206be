// The FForum endgame positions of the public test data (endgame/fforum-*.obf, see the data's README),
// read for the solver's tests and benchmark.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ai/Bitboard.h"
#include "ai/EndgameSolver.h"

namespace olv::test {

struct FForumPosition {
    int32_t number = 0;
    std::string board; // 64 characters, rows from the top, as olvendra-engine takes it
    bool blackToMove = true;
    uint64_t own = 0; // the side to move's discs
    uint64_t opp = 0;
    int32_t empties = 0;
    std::vector<SolvedMove> published; // every legal move's score, as the file gives them
};

// Square x + 8y from its name, "A1" to "H8"; -1 when it is none.
inline int32_t SquareNamed(const std::string& name) {
    if (name.size() != 2 || name[0] < 'A' || name[0] > 'H' || name[1] < '1' || name[1] > '8') return -1;
    return (name[0] - 'A') + 8 * (name[1] - '1');
}

// One line: the board, a space, the side to move, then "; SQUARE:SCORE" for each move. False when it
// is malformed.
inline bool ParseFForumLine(const std::string& line, FForumPosition& p) {
    if (line.size() < 66 || line[64] != ' ' || (line[65] != 'X' && line[65] != 'O')) return false;
    p.board = line.substr(0, 64);
    p.blackToMove = line[65] == 'X';
    uint64_t black = 0, white = 0;
    for (int32_t i = 0; i < 64; ++i) {
        const uint64_t bit = SquareBit(BitIndex(i % 8, i / 8));
        if (line[static_cast<size_t>(i)] == 'X') black |= bit;
        if (line[static_cast<size_t>(i)] == 'O') white |= bit;
    }
    p.own = p.blackToMove ? black : white;
    p.opp = p.blackToMove ? white : black;
    p.empties = 64 - PopCount(black | white);
    p.published.clear();
    for (size_t at = line.find(';', 66); at != std::string::npos; at = line.find(';', at + 1)) {
        const size_t name = line.find_first_not_of(' ', at + 1);
        if (name == std::string::npos) break; // the line's closing semicolon
        const size_t colon = line.find(':', name);
        if (colon == std::string::npos) return false;
        const int32_t square = SquareNamed(line.substr(name, colon - name));
        if (square < 0) return false;
        p.published.push_back({square, std::atoi(line.c_str() + colon + 1)});
    }
    return !p.published.empty();
}

// The positions of one file, numbered from `first`; empty when the file cannot be read or a line is
// malformed.
inline std::vector<FForumPosition> ReadFForum(const std::string& path, int32_t first) {
    std::vector<FForumPosition> positions;
    std::ifstream file(path);
    std::string line;
    for (int32_t number = first; std::getline(file, line); ++number) {
        FForumPosition p;
        if (!ParseFForumLine(line, p)) return {};
        p.number = number;
        positions.push_back(p);
    }
    return positions;
}

// FForum #1 to #39 from the two files in `folder`.
inline std::vector<FForumPosition> ReadAllFForum(const std::string& folder) {
    std::vector<FForumPosition> all = ReadFForum(folder + "/endgame/fforum-1-19.obf", 1);
    const std::vector<FForumPosition> more = ReadFForum(folder + "/endgame/fforum-20-39.obf", 20);
    if (all.size() != 19 || more.size() != 20) return {};
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

} // namespace olv::test
