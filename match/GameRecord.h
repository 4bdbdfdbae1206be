// A game's record in the usual notation, read back through the rules, and the game file that keeps the
// game in progress from one run of the program to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/ComputerPlayer.h"

namespace olv {

// Beside the settings file "olvend.dat", which keeps its 28 bytes.
constexpr const char* kGameFileName = "olvend.game";
// A whole game with a move number and a space before each move takes under 500 characters; anything far
// longer is not a record and is not read further.
constexpr size_t kRecordTextLimit = 4096;
constexpr size_t kGameFileLimit = 4096;
constexpr size_t kMostMoves = 60;
// The last of the five board pictures: beating the computer wins the next one until this one is won.
constexpr int32_t kLastBoard = 4;

// "f5" for the square x + 8y: the column's letter a to h from the left, the row's digit 1 to 8 from the top.
std::string SquareName(int32_t square);
// The first count moves run together, "f5d6c3"; a pass leaves no entry.
std::string RecordText(const std::vector<int32_t>& moves, size_t count);

// The squares of a record typed or copied by a person: letters in either case, each followed at once by its
// row digit; spaces, line breaks, commas, dots and move numbers may stand between the moves. False, with a
// short reason in capitals for the message panel, for anything else, no move at all, or more than 60.
bool ParseRecord(const std::string& text, std::vector<int32_t>& moves, std::string& reason);

// Plays the moves from the starting position of game.Arrangement, each by the rules, a side without a legal
// square passing. The computer's colour and depth come from game.Mode, game.ComputerIsBlack and
// game.Difficulty. History receives the position before each move, as the game keeps it; game is left after
// the last move with the last-move marks of both sides. False, with the reason, at the first move that is not
// legal there or comes after the end of the game; game is then left part way.
bool ReplayRecord(ComputerPlayer& game, const std::vector<int32_t>& moves, std::vector<GamePosition>& history,
                  std::string& reason);

// Whether neither side can move in the game's position, or the board is full.
bool GameIsOver(const GameCore& game);

// The game in progress as the game file keeps it.
struct StoredGame {
    int32_t Mode = 0;
    int32_t Difficulty = 1;
    int32_t Arrangement = 0;
    int32_t Board = 0;    // the board picture it is played on
    int32_t BoardWon = 0; // 1 once it has won a board: taking back and winning again wins no second one
    std::vector<int32_t> Moves;
    size_t Played = 0;      // the moves played; the rest were taken back and can be played again
    int32_t FromRecord = 0; // 1 for a game opened from a pasted record: it wins no board
    int32_t Redoing = 0;    // 1 when kept in the middle of a redo: the computer's recorded reply comes next
    int32_t BoardsBefore = -1; // with BoardWon: the won boards the settings file held before this game's
                               // was added to them, 0 to 4; -1 when not known
};

// A few short lines of text, so that a person can read what is kept.
std::vector<uint8_t> EncodeGameFile(const StoredGame& game);
// Reads what EncodeGameFile wrote, or the eight lines of a game file of the first format (which knew no
// record, redo or count of boards), also with CR LF line ends or without the last line break (as an editor
// may save it): false, with the reason, for anything else or a value out of its range. The moves are not yet
// checked against the rules (ReplayRecord does that).
bool DecodeGameFile(const std::vector<uint8_t>& bytes, StoredGame& game, std::string& reason);

} // namespace olv
