// libFuzzer target: any bytes as the game file "olvend.game" and as a record pasted from the clipboard.
// Neither reader may crash; what they take must be a game by the rules (every position holds its moves'
// discs, no side moves after the end) and must read back unchanged once written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "match/GameRecord.h"
#include "tests/fuzz/FilePlatform.h"

namespace {

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "game file fuzz: %s\n", what);
    std::abort();
}

int32_t Discs(const int32_t* board) {
    int32_t discs = 0;
    for (int32_t i = 0; i < 64; ++i) discs += board[i] != 0;
    return discs;
}

// The moves replayed by the rules: every position before a move and the end hold MoveCount + 4 discs.
void RequireLegalGame(olv::ComputerPlayer& game, const std::vector<int32_t>& moves) {
    std::vector<olv::GamePosition> history;
    std::string reason;
    if (!olv::ReplayRecord(game, moves, history, reason)) {
        Require(reason.rfind("ILLEGAL MOVE ", 0) == 0, "a refused record without its move's number");
        return;
    }
    Require(history.size() == moves.size(), "a position missing from the history");
    for (size_t i = 0; i < history.size(); ++i) {
        Require(history[i].MoveCount == static_cast<int32_t>(i), "a history position with a wrong count");
        Require(Discs(history[i].Board) == history[i].MoveCount + 4, "a history position with wrong discs");
    }
    Require(game.MoveCount == static_cast<int32_t>(moves.size()), "the end with a wrong count");
    Require(Discs(game.Board) == game.MoveCount + 4, "the end with wrong discs");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);

    // 1. The game file as the game reads it at start-up: a line on stderr at most, never a crash.
    olv::FilePlatform platform;
    platform.Files[olv::kGameFileName] = bytes;
    {
        olv::TForm1 form(platform);
        form.LoadSettings();
        form.LoadStoredGame();
    }

    // 2. A game file taken is written back the same, and its moves are a game by the rules or refused.
    olv::StoredGame game;
    std::string reason;
    if (olv::DecodeGameFile(bytes, game, reason)) {
        Require(game.Played <= game.Moves.size() && game.Moves.size() <= olv::kMostMoves,
                "a game file too long");
        olv::StoredGame again;
        Require(olv::DecodeGameFile(olv::EncodeGameFile(game), again, reason),
                "a written game file is refused");
        Require(again.Moves == game.Moves && again.Played == game.Played && again.Mode == game.Mode &&
                    again.Difficulty == game.Difficulty && again.Arrangement == game.Arrangement &&
                    again.Board == game.Board && again.BoardWon == game.BoardWon,
                "a game file came back changed");
        olv::ComputerPlayer player;
        player.Mode = game.Mode;
        player.Difficulty = game.Difficulty;
        player.Arrangement = game.Arrangement;
        player.ComputerIsBlack = game.Mode == 1 ? 1 : 0;
        RequireLegalGame(player, game.Moves);
    }

    // 3. The same bytes pasted as a record: at most 60 moves, read back the same from their notation, and a
    //    game by the rules from either arrangement or refused.
    std::vector<int32_t> moves;
    if (olv::ParseRecord(std::string(bytes.begin(), bytes.end()), moves, reason)) {
        Require(!moves.empty() && moves.size() <= olv::kMostMoves, "a record of no or too many moves");
        std::vector<int32_t> again;
        Require(olv::ParseRecord(olv::RecordText(moves, moves.size()), again, reason) && again == moves,
                "a record came back changed from its notation");
        for (int32_t arrangement : {0, 1}) {
            olv::ComputerPlayer player;
            player.Mode = 2;
            player.Arrangement = arrangement;
            RequireLegalGame(player, moves);
        }
    }
    return 0;
}
