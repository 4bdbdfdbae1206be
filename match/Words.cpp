// The sentences that tell a player who does not see the board what happens and what is on it.
#include "match/Words.h"

#include <cassert>

namespace olv {

namespace {

// The options' values as they are spoken, in the order of the menu's value tables.
constexpr const char* kModeWords[3] = {"human versus computer", "computer versus human",
                                       "human versus human"};
constexpr const char* kDifficultyWords[3] = {"easy", "medium", "hard"};
constexpr const char* kYesNoWords[2] = {"yes", "no"};
constexpr const char* kArrangementWords[2] = {"cross", "parallel"};
constexpr const char* kBoardWords[5] = {"normal", "woody", "plate", "tatami", "mavril"};
constexpr const char* kLineWords[6] = {
    "Mode",
    "Difficulty",
    "Genealogy, coordinates and last moves shown",
    "Search, legal squares marked",
    "Arrangement",
    "Board type",
};
constexpr int32_t kStartLine = 6;

template <size_t N> const char* Pick(const char* const (&words)[N], int32_t value) {
    return value >= 0 && value < static_cast<int32_t>(N) ? words[value] : "unknown";
}

const char* ColourName(int32_t colour) {
    return colour == kBlack ? "black" : "white";
}

std::string Capital(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// "Black 3, white 3."
std::string Counts(const GameCore& game) {
    return "Black " + std::to_string(game.CountDiscs(kBlack)) + ", white " +
           std::to_string(game.CountDiscs(kWhite)) + ".";
}

// Against the computer the human's colour; 0 with two players.
int32_t HumanColour(const GameCore& game) {
    if (game.Mode == 2) return 0;
    return game.ComputerIsBlack == 1 ? kWhite : kBlack;
}

} // namespace

int32_t TurnsAt(const GameCore& game, int32_t x, int32_t y) {
    if (!game.CanPlace(x, y)) return 0;
    // The rules turn the discs on a copy, which is all a count needs.
    GameCore trial = game;
    trial.AnimateFlips = 0;
    MoveRecord record;
    GameCore::InitMove(record, x, y);
    trial.FlipAll(record);
    return record.FlipCount;
}

std::vector<LegalSquare> LegalSquaresOf(const GameCore& game) {
    std::vector<LegalSquare> squares;
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            if (game.CanPlace(x, y)) squares.push_back({x, y, TurnsAt(game, x, y)});
        }
    }
    return squares;
}

std::string SquareName(int32_t x, int32_t y) {
    assert(x >= 0 && x < 8 && y >= 0 && y < 8);
    return {static_cast<char>('A' + x), static_cast<char>('1' + y)};
}

std::string TitleWords(Wording wording, bool resumable) {
    const std::string enter = resumable ? "Enter resumes your game" : "Enter opens the options menu";
    if (wording == Wording::Brief) return resumable ? "Title. " + enter + "." : "Title.";
    return "Olvendra, Reversi. Title. " + enter +
           ", Escape ends the game. S turns speech on and off, V brief or full words, P repeats, "
           "Control stops speaking.";
}

std::string MenuWords(Wording wording) {
    if (wording == Wording::Brief) return "Options menu.";
    return "Options menu. Up and Down choose a line, Enter changes it or starts the game, Escape goes back.";
}

std::string GameKeysWords() {
    return "Arrows move the cursor, Enter plays. L legal squares, I counts, M last moves, W where you "
           "are, Shift and an arrow reads a line.";
}

std::string MenuLineWords(const GameCore& game, int32_t line) {
    assert(line >= 0 && line <= kStartLine);
    if (line == kStartLine) return "Start.";
    const char* value = "";
    switch (line) {
    case 0:
        value = Pick(kModeWords, game.Mode);
        break;
    case 1:
        value = Pick(kDifficultyWords, game.Difficulty);
        break;
    case 2:
        value = Pick(kYesNoWords, game.Genealogy);
        break;
    case 3:
        value = Pick(kYesNoWords, game.SearchHints);
        break;
    case 4:
        value = Pick(kArrangementWords, game.Arrangement);
        break;
    default:
        value = Pick(kBoardWords, game.BoardType);
        break;
    }
    return std::string(kLineWords[line]) + ": " + value + ".";
}

std::string StartWords(const GameCore& game) {
    const std::string strength = Pick(kDifficultyWords, game.Difficulty);
    switch (game.Mode) {
    case 1:
        return "New game. The computer plays black, you play white, " + strength +
               ". Press Enter, and the computer moves first.";
    case 2:
        return std::string("New game. Two players: the first plays black, the second white. ") +
               "Press Enter to begin.";
    default:
        return "New game. You play black against the computer, " + strength + ". Press Enter to begin.";
    }
}

std::string TurnWords(const GameCore& game) {
    const int32_t mover = game.MoverColour();
    if (mover == HumanColour(game)) return std::string("Your move, ") + ColourName(mover) + ".";
    return Capital(ColourName(mover)) + " to move.";
}

std::string MoveWords(const GameCore& game, int32_t colour, int32_t x, int32_t y, int32_t turned,
                      Wording wording) {
    const std::string move = SquareName(x, y) + ", turns " + std::to_string(turned) + ".";
    if (wording == Wording::Brief && colour == HumanColour(game)) return move;
    const std::string coloured = Capital(ColourName(colour)) + " " + move;
    return wording == Wording::Brief ? coloured : coloured + " " + Counts(game);
}

std::string PassWords(const GameCore& game) {
    return Capital(ColourName(-game.MoverColour())) + " cannot move and passes. " + TurnWords(game);
}

std::string ResultWords(const GameCore& game, int32_t boardWon) {
    // The same comparison as the result's: the player's discs against half of those on the board.
    const int32_t black = game.CountDiscs(kBlack);
    const int32_t white = game.CountDiscs(kWhite);
    const int32_t player = game.ComputerIsBlack == 1 ? white : black;
    const int32_t other = game.ComputerIsBlack == 1 ? black : white;
    std::string result = "Draw.";
    if (player != other) {
        const bool won = player > other;
        if (game.Mode == 2) {
            result = won ? "The first player, black, wins." : "The second player, white, wins.";
        } else {
            result = won ? "You win!" : "You lose.";
        }
    }
    std::string words = "Game over. " + result + " " + Counts(game);
    if (boardWon >= 0) words += std::string(" You won a new board: ") + Pick(kBoardWords, boardWon) + ".";
    return words + " Left reviews the game. Enter goes back to the title.";
}

std::string CursorWords(const GameCore& game, int32_t x, int32_t y) {
    const int32_t disc = game.At(x, y);
    std::string words = SquareName(x, y) + ", ";
    if (disc != kEmpty) return words + ColourName(disc) + ".";
    const int32_t turns = TurnsAt(game, x, y);
    if (turns == 0) return words + "empty.";
    return words + "empty, legal, turns " + std::to_string(turns) + ".";
}

std::string HintWords(const GameCore& game, int32_t x, int32_t y) {
    return "Hint: " + SquareName(x, y) + ", turns " + std::to_string(TurnsAt(game, x, y)) + ".";
}

std::string TakeBackWords(const GameCore& game) {
    const std::string to = game.MoveCount == 0 ? "the start" : "move " + std::to_string(game.MoveCount);
    return "Taken back to " + to + ". " + Counts(game) + " " + TurnWords(game);
}

std::string RedoWords(const GameCore& game) {
    return "Played again to move " + std::to_string(game.MoveCount) + ". " + Counts(game) + " " +
           TurnWords(game);
}

std::string ResumeWords(const GameCore& game, Wording wording) {
    const std::string resumed = "Game resumed at move " + std::to_string(game.MoveCount) + ".";
    if (wording == Wording::Brief) return resumed;
    return resumed + " " + Counts(game) + " " + TurnWords(game);
}

std::string CountsWords(const GameCore& game) {
    if (game.Stage != 2) return Counts(game) + " The game is over.";
    return Counts(game) + " " + TurnWords(game);
}

std::string LegalWords(const GameCore& game) {
    const std::vector<LegalSquare> squares = LegalSquaresOf(game);
    const std::string colour = ColourName(game.MoverColour());
    if (squares.empty()) return Capital(colour) + " has no legal square.";
    std::string words = "Legal for " + colour + ":";
    for (size_t i = 0; i < squares.size(); ++i) {
        words += (i == 0 ? " " : ", ") + SquareName(squares[i].X, squares[i].Y) + " turns " +
                 std::to_string(squares[i].Turns);
    }
    return words + ".";
}

std::string SpeechWords(bool on) {
    return on ? "Speech on." : "Speech off.";
}

std::string RateWords(bool faster, bool limit) {
    if (limit) return faster ? "Fastest already." : "Slowest already.";
    return faster ? "Faster." : "Slower.";
}

std::string RecordWinsNoBoardWords() {
    return "A game opened from a record wins no board.";
}

std::string WordingWords(Wording wording) {
    return wording == Wording::Full ? "Full words." : "Brief words.";
}

std::string LastMovesWords(const GameCore& game) {
    const bool black = game.BlackLastX >= 0;
    const bool white = game.WhiteLastX >= 0;
    if (!black && !white) return "No move yet.";
    std::string words = black && white ? "Last moves: " : "Last move: ";
    if (black) words += "black " + SquareName(game.BlackLastX, game.BlackLastY);
    if (black && white) words += ", ";
    if (white) words += "white " + SquareName(game.WhiteLastX, game.WhiteLastY);
    return words + ".";
}

std::string WhereWords(const GameCore& game, int32_t x, int32_t y) {
    if (game.Stage != 2) return "Game over. " + Counts(game) + " Enter goes back to the title.";
    const std::string turn = TurnWords(game);
    if (x < 0) return "No cursor yet, an arrow shows it. " + turn;
    return CursorWords(game, x, y) + " " + turn;
}

std::string LineWords(const GameCore& game, int32_t x, int32_t y, int32_t dx, int32_t dy) {
    const auto onBoard = [](int32_t cx, int32_t cy) { return cx >= 0 && cx < 8 && cy >= 0 && cy < 8; };
    if (!onBoard(x + dx, y + dy)) return EdgeWords();
    // Each run of squares with the same content: its first and last square and what they hold.
    std::string words;
    for (int32_t cx = x + dx, cy = y + dy; onBoard(cx, cy);) {
        const int32_t disc = game.At(cx, cy);
        int32_t ex = cx;
        int32_t ey = cy;
        while (onBoard(ex + dx, ey + dy) && game.At(ex + dx, ey + dy) == disc) {
            ex += dx;
            ey += dy;
        }
        words += words.empty() ? "" : ", ";
        words += SquareName(cx, cy);
        if (ex != cx || ey != cy) words += " to " + SquareName(ex, ey);
        words += std::string(" ") + (disc == kEmpty ? "empty" : ColourName(disc));
        cx = ex + dx;
        cy = ey + dy;
    }
    return words + ".";
}

std::string EdgeWords() {
    return "Edge.";
}

std::string RecordCopiedWords(size_t moves) {
    if (moves == 0) return "No move to copy.";
    return "Record copied, " + std::to_string(moves) + (moves == 1 ? " move." : " moves.");
}

std::string PasteRefusedWords(const std::string& message) {
    std::string words;
    for (char c : message) words += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return Capital(words) + ".";
}

std::string NotNowWords() {
    return "Wait.";
}

std::string NothingToTakeBackWords() {
    return "Nothing to take back.";
}

std::string NothingToRedoWords() {
    return "Nothing to play again.";
}

} // namespace olv
