// The notation of a game's moves, the replay of a record through the rules, and the game file's text.
#include "match/GameRecord.h"

#include <cassert>

#include "app/platform/Translation.h"

namespace olv {
namespace {

// The first format has the eight lines up to the moves; the second adds the record and redo marks and,
// for a game that won a board, the count of won boards it was added to.
constexpr const char* kFirstTitle = "olvendra game 1";
constexpr const char* kGameFileTitle = "olvendra game 2";
constexpr size_t kFirstLines = 8;
constexpr size_t kLines = 10;

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == '.';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The square named by two characters, or -1.
int32_t SquareOf(char column, char row) {
    if (column < 'a' || column > 'h' || row < '1' || row > '8') return -1;
    return SquareCode(column - 'a', row - '1');
}

std::string IllegalMove(size_t index) {
    return "ILLEGAL MOVE " + std::to_string(index + 1);
}

// One line of the game file: the key, a space and a small number in [0, highest].
bool ReadNumber(const std::string& line, const char* key, int32_t highest, int32_t& value) {
    const std::string prefix = std::string(key) + " ";
    if (line.size() < prefix.size() + 1 || line.size() > prefix.size() + 2) return false;
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    value = 0;
    for (size_t i = prefix.size(); i < line.size(); ++i) {
        if (!IsDigit(line[i])) return false;
        value = value * 10 + (line[i] - '0');
    }
    return value <= highest;
}

// The moves of the game file as EncodeGameFile writes them: lower-case pairs and nothing else.
bool ReadMoves(const std::string& line, std::vector<int32_t>& moves) {
    const std::string prefix = "moves ";
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    const size_t length = line.size() - prefix.size();
    if (length % 2 != 0 || length / 2 > kMostMoves) return false;
    moves.clear();
    for (size_t i = prefix.size(); i < line.size(); i += 2) {
        const int32_t square = SquareOf(line[i], line[i + 1]);
        if (square < 0) return false;
        moves.push_back(square);
    }
    return true;
}

} // namespace

std::string SquareName(int32_t square) {
    assert(square >= 0 && square < 64);
    return {static_cast<char>('a' + square % 8), static_cast<char>('1' + square / 8)};
}

std::string RecordText(const std::vector<int32_t>& moves, size_t count) {
    assert(count <= moves.size());
    std::string text;
    for (size_t i = 0; i < count; ++i) text += SquareName(moves[i]);
    return text;
}

bool ParseRecord(const std::string& text, std::vector<int32_t>& moves, std::string& reason) {
    moves.clear();
    reason = "NOT A RECORD";
    if (text.size() > kRecordTextLimit) return false;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsSeparator(c)) {
            ++i;
        } else if (IsDigit(c)) { // a move number
            while (i < text.size() && IsDigit(text[i])) ++i;
        } else if (i + 1 < text.size() && SquareOf(Lower(c), text[i + 1]) >= 0) {
            moves.push_back(SquareOf(Lower(c), text[i + 1]));
            i += 2;
        } else {
            return false;
        }
        if (moves.size() > kMostMoves) {
            reason = "TOO MANY MOVES";
            return false;
        }
    }
    if (moves.empty()) return false;
    reason.clear();
    return true;
}

bool GameIsOver(const GameCore& game) {
    if (game.MoveCount == 60) return true;
    GameCore probe = game;
    if (probe.SideCanMove()) return false;
    probe.Turn ^= 1;
    return !probe.SideCanMove();
}

bool ReplayRecord(ComputerPlayer& game, const std::vector<int32_t>& moves, std::vector<GamePosition>& history,
                  std::string& reason) {
    // 1. The start of the arrangement, black to move, no marks, the depth of a game's start.
    game.ResetBoard();
    game.BlackLastX = game.BlackLastY = game.WhiteLastX = game.WhiteLastY = -1;
    game.SearchDepth = DepthTable[game.Difficulty];
    game.AnimateFlips = 0;
    history.clear();
    const uint8_t computerTurn = game.ComputerIsBlack == 1 ? 0 : 1;
    for (size_t i = 0; i < moves.size(); ++i) {
        const int32_t x = moves[i] % 8;
        const int32_t y = moves[i] / 8;
        // 2. Only a legal square of the side to move; after the end of the game neither side has one.
        if (!game.CanPlace(x, y)) {
            reason = IllegalMove(i);
            return false;
        }
        // 3. The computer deepens its search for the endgame before its move, as in play.
        if (game.Mode != 2 && game.Turn == computerTurn) game.SearchDepth = game.RootDepth();
        history.push_back(GamePosition::Of(game));
        game.PlayOnRules(x, y);
        // 4. A side without a legal square passes; when neither has one the game is over.
        if (!game.SideCanMove()) {
            game.Turn ^= 1;
            if (!game.SideCanMove()) game.Turn ^= 1;
        }
    }
    reason.clear();
    return true;
}

std::vector<uint8_t> EncodeGameFile(const StoredGame& game) {
    assert(game.Played <= game.Moves.size());
    assert(game.BoardsBefore < 0 || game.BoardWon == 1);
    std::string text = std::string(kGameFileTitle) + "\n";
    text += "mode " + std::to_string(game.Mode) + "\n";
    text += "difficulty " + std::to_string(game.Difficulty) + "\n";
    text += "arrangement " + std::to_string(game.Arrangement) + "\n";
    text += "board " + std::to_string(game.Board) + "\n";
    text += "won " + std::to_string(game.BoardWon) + "\n";
    text += "played " + std::to_string(game.Played) + "\n";
    text += "moves " + RecordText(game.Moves, game.Moves.size()) + "\n";
    text += "pasted " + std::to_string(game.FromRecord) + "\n";
    text += "redo " + std::to_string(game.Redoing) + "\n";
    if (game.BoardsBefore >= 0) text += "boards-before " + std::to_string(game.BoardsBefore) + "\n";
    return {text.begin(), text.end()};
}

bool DecodeGameFile(const std::vector<uint8_t>& bytes, StoredGame& game, std::string& reason) {
    // TRANSLATORS: why the game file is ignored.
    reason = _("it is not a game file of this program");
    // 1. Lines: eight in the first format, ten or eleven in the second. A file saved by hand in an editor
    //    may end its lines with CR LF, or leave out the last line break.
    std::vector<std::string> lines;
    std::string line;
    const auto endLine = [&] {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        line.clear();
    };
    for (const uint8_t byte : bytes) {
        if (byte == '\n') {
            endLine();
        } else {
            line += static_cast<char>(byte);
        }
    }
    if (!line.empty()) endLine();
    if (lines.empty()) return false;
    const bool first = lines[0] == kFirstTitle;
    if (first ? lines.size() != kFirstLines
              : lines[0] != kGameFileTitle || (lines.size() != kLines && lines.size() != kLines + 1)) {
        return false;
    }
    // 2. Each value in its range; what the first format did not keep is none.
    int32_t played = 0;
    game.FromRecord = game.Redoing = 0;
    game.BoardsBefore = -1;
    // TRANSLATORS: why the game file is ignored.
    reason = _("a value is damaged");
    if (!ReadNumber(lines[1], "mode", 2, game.Mode) ||
        !ReadNumber(lines[2], "difficulty", 2, game.Difficulty) ||
        !ReadNumber(lines[3], "arrangement", 1, game.Arrangement) ||
        !ReadNumber(lines[4], "board", kLastBoard, game.Board) ||
        !ReadNumber(lines[5], "won", 1, game.BoardWon) ||
        !ReadNumber(lines[6], "played", static_cast<int32_t>(kMostMoves), played) ||
        !ReadMoves(lines[7], game.Moves) || static_cast<size_t>(played) > game.Moves.size()) {
        return false;
    }
    if (!first && (!ReadNumber(lines[8], "pasted", 1, game.FromRecord) ||
                   !ReadNumber(lines[9], "redo", 1, game.Redoing))) {
        return false;
    }
    // The count of boards belongs to a game that won one.
    if (lines.size() > kLines &&
        (game.BoardWon != 1 || !ReadNumber(lines[kLines], "boards-before", kLastBoard, game.BoardsBefore))) {
        return false;
    }
    game.Played = static_cast<size_t>(played);
    reason.clear();
    return true;
}

} // namespace olv
