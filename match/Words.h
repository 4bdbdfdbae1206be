// The game's steps put into short English sentences for a player who does not see the board: spoken on
// the desktop, read by screen readers in the page. Each is made from the game's fields alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameCore.h"

namespace olv {

// How much is said: Brief by default (a move as its square and turns, the screens' help only the first
// time in a run), Full on request (every move with both counts, the help every time).
enum class Wording { Brief, Full };

// A legal square of the side to move and the number of discs it would turn.
struct LegalSquare {
    int32_t X;
    int32_t Y;
    int32_t Turns;
};

// The legal squares of the side to move, row by row from the top (A1, B1, ... H8).
std::vector<LegalSquare> LegalSquaresOf(const GameCore& game);
// How many discs the side to move would turn on (x, y); 0 when the square is not legal.
int32_t TurnsAt(const GameCore& game, int32_t x, int32_t y);

// "C3": the column's letter and the row's digit.
std::string SquareName(int32_t x, int32_t y);

// The title: in full with what its keys do, brief as its name; either way that Enter resumes the game
// kept from an earlier run when one waits (resumable).
std::string TitleWords(Wording wording, bool resumable);
// The options menu has opened: in full how it is used, brief as its name.
std::string MenuWords(Wording wording);
// The keys that play and read the board, said after the start of a game.
std::string GameKeysWords();
// Menu line 0 to 6 with the value its option has now: "Difficulty: easy."; line 6 is "Start.".
std::string MenuLineWords(const GameCore& game, int32_t line);
// A game has begun: who plays which colour, the strength, and the key that begins it.
std::string StartWords(const GameCore& game);
// The side to move: "Black to move." (two players and against the computer alike).
std::string TurnWords(const GameCore& game);
// A move just played, the position after it in `game`. Brief: the square and the discs turned, with the
// colour unless it is the human's own move against the computer ("D3, turns 1.", "White C3, turns 1.");
// full: always the colour, and both counts ("White C3, turns 1. Black 3, white 3.").
std::string MoveWords(const GameCore& game, int32_t colour, int32_t x, int32_t y, int32_t turned,
                      Wording wording);
// The side that was to move had no legal square; `game` has the other side to move.
std::string PassWords(const GameCore& game);
// The end of the game: the winner or a draw, both counts, and the board won (-1: none).
std::string ResultWords(const GameCore& game, int32_t boardWon);
// The keyboard cursor's square: its name, what is on it, and if legal how many it would turn.
std::string CursorWords(const GameCore& game, int32_t x, int32_t y);
// The hint's square for the side to move.
std::string HintWords(const GameCore& game, int32_t x, int32_t y);
// Moves were taken back: the number of moves now played and whose turn.
std::string TakeBackWords(const GameCore& game);
// Moves played again after a take back: the number of moves now played and whose turn.
std::string RedoWords(const GameCore& game);
// A kept game taken up again: the number of moves played; in full also both counts and whose turn.
std::string ResumeWords(const GameCore& game, Wording wording);
// On request: both counts and whose turn.
std::string CountsWords(const GameCore& game);
// On request: the legal squares of the side to move with their turns.
std::string LegalWords(const GameCore& game);
// Speech turned on or off by its key.
std::string SpeechWords(bool on);
// The speaking rate changed by its keys (faster true: plus, false: minus), or left as it was at the fastest
// or slowest there is (limit).
std::string RateWords(bool faster, bool limit);
// Said with the result when a game opened from a pasted record is won against the computer.
std::string RecordWinsNoBoardWords();
// The wording switched by its key.
std::string WordingWords(Wording wording);
// On request: the last move of each side.
std::string LastMovesWords(const GameCore& game);
// On request, during a game or at its result: the cursor's square (x < 0: none shown) and whose turn, or
// the result's counts.
std::string WhereWords(const GameCore& game, int32_t x, int32_t y);
// On request: the squares from (x, y) in the direction (dx, dy) to the edge, (x, y) itself left out, runs
// of the same content together ("E3 white, F3 to H3 empty."); "Edge." when (x, y) is on it.
std::string LineWords(const GameCore& game, int32_t x, int32_t y, int32_t dx, int32_t dy);
// The cursor was asked to leave the board.
std::string EdgeWords();
// The record of `moves` moves was copied ("Record copied, 12 moves."), or there was none to copy.
std::string RecordCopiedWords(size_t moves);
// A paste was refused with this message on the screen ("NOT A RECORD"): its words as a sentence.
std::string PasteRefusedWords(const std::string& message);
// A key of play pressed while the game cannot take it (a move's animation, the computer's search).
std::string NotNowWords();
// A take back or a redo asked for when there is nothing to take back or to play again.
std::string NothingToTakeBackWords();
std::string NothingToRedoWords();

} // namespace olv
