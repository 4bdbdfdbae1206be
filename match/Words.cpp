// The sentences that tell a player who does not see the board what happens and what is on it.
#include "match/Words.h"

#include <cassert>
#include <string_view>

#include "app/platform/Translation.h"

namespace olv {

namespace {

// The options' values as they are spoken, in the order of the menu's value tables.
// TRANSLATORS: the modes of the options menu, said after "Mode: ".
constexpr const char* kModeWords[3] = {N_("human versus computer"), N_("computer versus human"),
                                       N_("human versus human")};
// TRANSLATORS: the computer's strengths, said after "Difficulty: " in the options menu and after a comma
// at the start of a game ("You play black against the computer, easy.").
constexpr const char* kDifficultyWords[3] = {N_("easy"), N_("medium"), N_("hard")};
// TRANSLATORS: the values of the menu's lines Genealogy and Search.
constexpr const char* kYesNoWords[2] = {N_("yes"), N_("no")};
// TRANSLATORS: the starting positions: the four discs crossed (diagonally) or side by side.
constexpr const char* kArrangementWords[2] = {N_("cross"), N_("parallel")};
// TRANSLATORS: the names of the five board pictures, said in the options menu and when one is won.
constexpr const char* kBoardWords[5] = {N_("normal"), N_("woody"), N_("plate"), N_("tatami"), N_("mavril")};
// The lines of the options menu, said before their value ("Mode: human versus computer.").
constexpr const char* kLineWords[6] = {
    // TRANSLATORS: a line of the options menu, said before its value ("Mode: human versus computer.").
    N_("Mode"),
    // TRANSLATORS: a line of the options menu: the computer's strength.
    N_("Difficulty"),
    // TRANSLATORS: a line of the options menu, said before "yes" or "no": whether the board's
    // coordinates and each side's last move are shown (its name on the screen is GENEALOGY).
    N_("Genealogy, coordinates and last moves shown"),
    // TRANSLATORS: a line of the options menu, said before "yes" or "no": whether every legal square is
    // marked with the number of discs it would turn (its name on the screen is SEARCH).
    N_("Search, legal squares marked"),
    // TRANSLATORS: a line of the options menu: the starting position of the four discs.
    N_("Arrangement"),
    // TRANSLATORS: a line of the options menu: the board picture and its sounds.
    N_("Board type"),
};
constexpr int32_t kStartLine = 6;

// The entry's words in the language in use.
template <size_t N> const char* Pick(const char* const (&words)[N], int32_t value) {
    return value >= 0 && value < static_cast<int32_t>(N) ? _(words[value]) : "unknown";
}

// "Black 3, white 3."
std::string Counts(const GameCore& game) {
    // TRANSLATORS: both sides' counts of discs, as a score: the numbers stand alone, with no word after
    // them, so that one form fits every count.
    return Format(_("Black %1$d, white %2$d."), {game.CountDiscs(kBlack), game.CountDiscs(kWhite)});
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
    if (wording == Wording::Brief) {
        // TRANSLATORS: the title screen, the game's first picture, in brief words; Enter takes up again a
        // game kept from an earlier run.
        return resumable ? _("Title. Enter resumes your game.") : _("Title.");
    }
    // TRANSLATORS: the game's name and what it is, said first on the title in full words.
    std::string words = std::string(_("Olvendra, Reversi.")) + " ";
    // TRANSLATORS: on the title, with a game kept from an earlier run that Enter takes up again.
    words += resumable ? _("Title. Enter resumes your game, Escape ends the game.")
                       // TRANSLATORS: on the title, without a game to take up again.
                       : _("Title. Enter opens the options menu, Escape ends the game.");
    return words + " " +
           // TRANSLATORS: the keys of the words, said on the title. S, V and P are the keys' own letters;
           // brief words say a move as its square, full words with both counts; Control is the Ctrl key.
           _("S turns speech on and off, V brief or full words, P repeats, Control stops speaking.");
}

std::string MenuWords(Wording wording) {
    const std::string menu = _("Options menu.");
    if (wording == Wording::Brief) return menu;
    return menu + " " +
           // TRANSLATORS: Up and Down are the arrow keys; Escape goes back to the title screen.
           _("Up and Down choose a line, Enter changes it or starts the game, Escape goes back.");
}

std::string GameKeysWords() {
    // TRANSLATORS: the keys of a game, said after its start. L, I, M and W are the keys' own letters: the
    // legal squares, the counts of discs, each side's last move, and the cursor's square with whose turn.
    return _("Arrows move the cursor, Enter plays. L legal squares, I counts, M last moves, W where you are, "
             "Shift and an arrow reads a line.");
}

std::string MenuLineWords(const GameCore& game, int32_t line) {
    assert(line >= 0 && line <= kStartLine);
    // TRANSLATORS: the options menu's last line, which starts a game.
    if (line == kStartLine) return _("Start.");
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
    // TRANSLATORS: a line of the options menu (%1$s, as "Difficulty") and its value (%2$s, as "easy").
    return Format(_("%1$s: %2$s."), {_(kLineWords[line]), value});
}

std::string StartWords(const GameCore& game) {
    const char* strength = Pick(kDifficultyWords, game.Difficulty);
    switch (game.Mode) {
    case 1:
        // TRANSLATORS: a new game against the computer, which plays black and so moves first; %1$s is its
        // strength ("easy", "medium", "hard").
        return Format(_("New game. The computer plays black, you play white, %1$s. Press Enter, and the "
                        "computer moves first."),
                      {strength});
    case 2:
        return _("New game. Two players: the first plays black, the second white. Press Enter to begin.");
    default:
        // TRANSLATORS: a new game against the computer; %1$s is its strength ("easy", "medium", "hard").
        return Format(_("New game. You play black against the computer, %1$s. Press Enter to begin."),
                      {strength});
    }
}

std::string TurnWords(const GameCore& game) {
    const int32_t mover = game.MoverColour();
    // TRANSLATORS: the human player's turn against the computer, with the colour they play.
    if (mover == HumanColour(game)) return mover == kBlack ? _("Your move, black.") : _("Your move, white.");
    return mover == kBlack ? _("Black to move.") : _("White to move.");
}

std::string MoveWords(const GameCore& game, int32_t colour, int32_t x, int32_t y, int32_t turned,
                      Wording wording) {
    const std::string square = SquareName(x, y);
    if (wording == Wording::Brief && colour == HumanColour(game)) {
        // TRANSLATORS: the human's own move against the computer: the square (%1$s, as "D3") and the
        // number of the other side's discs it turned over (%2$d).
        return Format(_n("%1$s, turns %2$d.", "%1$s, turns %2$d.", turned), {square, turned});
    }
    // TRANSLATORS: a move of black: its square (%1$s, as "C3") and the number of white discs it turned
    // over (%2$d).
    const char* black = _n("Black %1$s, turns %2$d.", "Black %1$s, turns %2$d.", turned);
    // TRANSLATORS: a move of white: its square (%1$s, as "C3") and the number of black discs it turned
    // over (%2$d).
    const char* white = _n("White %1$s, turns %2$d.", "White %1$s, turns %2$d.", turned);
    const std::string move = Format(colour == kBlack ? black : white, {square, turned});
    return wording == Wording::Brief ? move : move + " " + Counts(game);
}

std::string PassWords(const GameCore& game) {
    // TRANSLATORS: a side has no legal square and passes its turn; the other side's turn is said next.
    const char* pass = -game.MoverColour() == kBlack ? _("Black cannot move and passes.")
                                                     : _("White cannot move and passes.");
    return std::string(pass) + " " + TurnWords(game);
}

std::string ResultWords(const GameCore& game, int32_t boardWon) {
    // The same comparison as the result's: the player's discs against half of those on the board.
    const int32_t black = game.CountDiscs(kBlack);
    const int32_t white = game.CountDiscs(kWhite);
    const int32_t player = game.ComputerIsBlack == 1 ? white : black;
    const int32_t other = game.ComputerIsBlack == 1 ? black : white;
    // TRANSLATORS: the result of a game that neither side won.
    const char* result = _("Draw.");
    if (player != other) {
        const bool won = player > other;
        if (game.Mode == 2) {
            // TRANSLATORS: the result of a game of two players, the first of whom played black.
            result = won ? _("The first player, black, wins.") : _("The second player, white, wins.");
        } else {
            result = won ? _("You win!") : _("You lose.");
        }
    }
    std::string words = std::string(_("Game over.")) + " " + result + " " + Counts(game);
    // TRANSLATORS: a win against the computer unlocked the next board picture; %1$s is its name ("woody").
    if (boardWon >= 0) words += " " + Format(_("You won a new board: %1$s."), {Pick(kBoardWords, boardWon)});
    // TRANSLATORS: Left is the arrow key that steps back through the finished game, move by move.
    return words + " " + _("Left reviews the game. Enter goes back to the title.");
}

std::string CursorWords(const GameCore& game, int32_t x, int32_t y) {
    const std::string square = SquareName(x, y);
    const int32_t disc = game.At(x, y);
    // TRANSLATORS: the keyboard cursor's square (%1$s, as "E4") and what is on it. The page's board says
    // these without their final full stop, so each ends with one.
    if (disc == kBlack) return Format(_("%1$s, black."), {square});
    if (disc == kWhite) return Format(_("%1$s, white."), {square});
    const int32_t turns = TurnsAt(game, x, y);
    if (turns == 0) return Format(_("%1$s, empty."), {square});
    // TRANSLATORS: an empty square where the side to move may play, and how many discs that would turn
    // over (%2$d).
    return Format(_n("%1$s, empty, legal, turns %2$d.", "%1$s, empty, legal, turns %2$d.", turns),
                  {square, turns});
}

std::string HintWords(const GameCore& game, int32_t x, int32_t y) {
    const int32_t turns = TurnsAt(game, x, y);
    // TRANSLATORS: the computer's suggestion for the player's move: the square (%1$s) and the number of
    // discs it would turn over (%2$d).
    return Format(_n("Hint: %1$s, turns %2$d.", "Hint: %1$s, turns %2$d.", turns), {SquareName(x, y), turns});
}

std::string TakeBackWords(const GameCore& game) {
    // TRANSLATORS: moves were taken back, to the position after move number %1$d of the game.
    const std::string to = game.MoveCount == 0 ? _("Taken back to the start.")
                                               : Format(_("Taken back to move %1$d."), {game.MoveCount});
    return to + " " + Counts(game) + " " + TurnWords(game);
}

std::string RedoWords(const GameCore& game) {
    // TRANSLATORS: moves taken back were played again, up to move number %1$d of the game.
    return Format(_("Played again to move %1$d."), {game.MoveCount}) + " " + Counts(game) + " " +
           TurnWords(game);
}

std::string ResumeWords(const GameCore& game, Wording wording) {
    // TRANSLATORS: a game kept from an earlier run was taken up again after move number %1$d.
    const std::string resumed = Format(_("Game resumed at move %1$d."), {game.MoveCount});
    if (wording == Wording::Brief) return resumed;
    return resumed + " " + Counts(game) + " " + TurnWords(game);
}

std::string CountsWords(const GameCore& game) {
    if (game.Stage != 2) return Counts(game) + " " + _("The game is over.");
    return Counts(game) + " " + TurnWords(game);
}

std::string LegalWords(const GameCore& game) {
    const std::vector<LegalSquare> squares = LegalSquaresOf(game);
    const bool black = game.MoverColour() == kBlack;
    if (squares.empty()) return black ? _("Black has no legal square.") : _("White has no legal square.");
    std::string list;
    for (const LegalSquare& square : squares) {
        // TRANSLATORS: an item of the list of legal squares: the square (%1$s) and the number of discs a
        // move there would turn over (%2$d). The items are separated by a comma.
        const char* item = _n("%1$s turns %2$d", "%1$s turns %2$d", square.Turns);
        list += (list.empty() ? "" : ", ") + Format(item, {SquareName(square.X, square.Y), square.Turns});
    }
    // TRANSLATORS: the legal squares of the side to move; %1$s is their list ("D3 turns 1, C4 turns 1").
    return Format(black ? _("Legal for black: %1$s.") : _("Legal for white: %1$s."), {list});
}

std::string SpeechWords(bool on) {
    return on ? _("Speech on.") : _("Speech off.");
}

std::string RateWords(bool faster, bool limit) {
    // TRANSLATORS: the speaking rate, asked with + for faster or - for slower, is already at its end.
    if (limit) return faster ? _("Fastest already.") : _("Slowest already.");
    // TRANSLATORS: the speaking rate was made faster (+) or slower (-).
    return faster ? _("Faster.") : _("Slower.");
}

std::string RecordWinsNoBoardWords() {
    // TRANSLATORS: said with the result of a won game that was opened from a pasted record, not played here.
    return _("A game opened from a record wins no board.");
}

std::string WordingWords(Wording wording) {
    // TRANSLATORS: the V key switched the words: full words say every move with both counts and each
    // screen's keys every time; brief words less.
    return wording == Wording::Full ? _("Full words.") : _("Brief words.");
}

std::string LastMovesWords(const GameCore& game) {
    const bool black = game.BlackLastX >= 0;
    const bool white = game.WhiteLastX >= 0;
    if (!black && !white) return _("No move yet.");
    const std::string blackSquare = black ? SquareName(game.BlackLastX, game.BlackLastY) : "";
    const std::string whiteSquare = white ? SquareName(game.WhiteLastX, game.WhiteLastY) : "";
    // TRANSLATORS: the square of each side's last move (%1$s black's, %2$s white's).
    if (black && white) return Format(_("Last moves: black %1$s, white %2$s."), {blackSquare, whiteSquare});
    if (black) return Format(_("Last move: black %1$s."), {blackSquare});
    return Format(_("Last move: white %1$s."), {whiteSquare});
}

std::string WhereWords(const GameCore& game, int32_t x, int32_t y) {
    if (game.Stage != 2)
        return std::string(_("Game over.")) + " " + Counts(game) + " " + _("Enter goes back to the title.");
    const std::string turn = TurnWords(game);
    // TRANSLATORS: W pressed before an arrow key has shown the keyboard cursor on the board.
    if (x < 0) return std::string(_("No cursor yet, an arrow shows it.")) + " " + turn;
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
        const std::string first = SquareName(cx, cy);
        const std::string last = SquareName(ex, ey);
        words += words.empty() ? "" : ", ";
        if (ex == cx && ey == cy) {
            // TRANSLATORS: an item of a line of squares read from the cursor to the board's edge ("E3 white,
            // F3 to H3 empty."): one square (%1$s) and what is on it. The items are separated by a comma.
            words += Format(disc == kBlack   ? _("%1$s black")
                            : disc == kWhite ? _("%1$s white")
                                             : _("%1$s empty"),
                            {first});
        } else {
            // TRANSLATORS: an item of a line of squares read to the board's edge: the squares from %1$s to
            // %2$s, all with the same content.
            words += Format(disc == kBlack   ? _("%1$s to %2$s black")
                            : disc == kWhite ? _("%1$s to %2$s white")
                                             : _("%1$s to %2$s empty"),
                            {first, last});
        }
        cx = ex + dx;
        cy = ey + dy;
    }
    return words + ".";
}

std::string EdgeWords() {
    // TRANSLATORS: the keyboard cursor is at the board's edge and cannot go further that way.
    return _("Edge.");
}

std::string RecordCopiedWords(size_t moves) {
    if (moves == 0) return _("No move to copy.");
    // TRANSLATORS: the game's record (its moves in the usual notation) was copied to the clipboard.
    return Format(_n("Record copied, %1$d move.", "Record copied, %1$d moves.", static_cast<int64_t>(moves)),
                  {moves});
}

std::string PasteRefusedWords(const std::string& message) {
    // The messages of the record's check (match/GameRecord.cpp), which the window shows as they stand.
    constexpr std::string_view kIllegal = "ILLEGAL MOVE ";
    // TRANSLATORS: the text pasted as a game's record is none.
    if (message == "NOT A RECORD") return _("Not a record.");
    // TRANSLATORS: the record pasted has more moves than a game can have.
    if (message == "TOO MANY MOVES") return _("Too many moves.");
    if (message.rfind(kIllegal, 0) == 0)
        // TRANSLATORS: move number %1$d of the record pasted breaks the rules.
        return Format(_("Illegal move %1$d."), {message.substr(kIllegal.size())});
    return message + ".";
}

std::string NotNowWords() {
    // TRANSLATORS: a key of play pressed while the game cannot take it (an animation, the computer thinking).
    return _("Wait.");
}

std::string NothingToTakeBackWords() {
    // TRANSLATORS: the key that takes moves back (Backspace), with no move of the player's to take back.
    return _("Nothing to take back.");
}

std::string NothingToRedoWords() {
    // TRANSLATORS: the key that plays again moves taken back, with none taken back.
    return _("Nothing to play again.");
}

} // namespace olv
