// The endgame solver against a plain alpha-beta of the test's own on random positions, against the
// published scores of FForum #1-#19, and in the cases that matter: a side that must pass, a finished
// game, a wipe-out, a full board, ties, and a poll that abandons the solve. Its board helpers against
// the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ai/Bitboard.h"
#include "ai/EndgameBoard.h"
#include "ai/EndgameSolver.h"
#include "tests/ai/FForum.h"
#include "tests/support/Required.h"

namespace olv {
namespace {

// 1. The test's own reckoning: plain negamax alpha-beta over the rules' bitboards, with no table, no
//    ordering and no cut-off but alpha-beta's own; the final score counted out square by square.

int32_t FinalCount(uint64_t own, uint64_t opp) {
    int32_t mine = 0, theirs = 0, empty = 0;
    for (int32_t k = 0; k < 64; ++k) {
        if ((own >> k) & 1) {
            ++mine;
        } else if ((opp >> k) & 1) {
            ++theirs;
        } else {
            ++empty;
        }
    }
    if (mine > theirs) mine += empty;
    if (theirs > mine) theirs += empty;
    return mine - theirs;
}

int32_t PlainScore(uint64_t own, uint64_t opp, int32_t alpha = -64, int32_t beta = 64, bool passed = false) {
    uint64_t moves = LegalMoves(own, opp);
    if (moves == 0) {
        if (passed) return FinalCount(own, opp);
        return -PlainScore(opp, own, -beta, -alpha, true);
    }
    int32_t best = -65;
    for (; moves != 0 && alpha < beta; moves &= moves - 1) {
        const int32_t square = LowestBit(moves);
        const uint64_t turned = Flips(own, opp, square);
        const int32_t value =
            -PlainScore(opp ^ turned, own | turned | SquareBit(square), -beta, -alpha, false);
        best = std::max(best, value);
        alpha = std::max(alpha, value);
    }
    return best;
}

struct Position {
    uint64_t own = 0; // the side to move
    uint64_t opp = 0;
};

Position Play(const Position& p, int32_t bit) {
    const uint64_t turned = Flips(p.own, p.opp, bit);
    return {p.opp ^ turned, p.own | turned | SquareBit(bit)};
}

// Square x + 8y of bit x*8 + y, as SolvedMove has it.
int32_t SquareOf(int32_t bit) {
    return bit / 8 + 8 * (bit % 8);
}
int32_t BitOf(int32_t square) {
    return BitIndex(square % 8, square / 8);
}

// A position of random legal play from the crossed start with `empties` empty squares, the side to
// move passing when it must; the game may be over there.
Position RandomPosition(std::mt19937& rng, int32_t empties) {
    for (;;) {
        Position p{SquareBit(BitIndex(3, 4)) | SquareBit(BitIndex(4, 3)),
                   SquareBit(BitIndex(3, 3)) | SquareBit(BitIndex(4, 4))};
        while (64 - PopCount(p.own | p.opp) > empties) {
            uint64_t moves = LegalMoves(p.own, p.opp);
            if (moves == 0) {
                if (LegalMoves(p.opp, p.own) == 0) break;
                std::swap(p.own, p.opp);
                continue;
            }
            for (int32_t skip = static_cast<int32_t>(rng() % static_cast<uint32_t>(PopCount(moves)));
                 skip > 0; --skip) {
                moves &= moves - 1;
            }
            p = Play(p, LowestBit(moves));
        }
        if (64 - PopCount(p.own | p.opp) == empties) return p;
    }
}

// Best first, ties in the order of x + 8y.
bool InSolvedOrder(const std::vector<SolvedMove>& moves) {
    return std::is_sorted(moves.begin(), moves.end(), [](const SolvedMove& a, const SolvedMove& b) {
        return a.Score > b.Score || (a.Score == b.Score && a.Square < b.Square);
    });
}

// Every legal move of the position with its plain score, in the solver's order.
std::vector<SolvedMove> PlainEach(const Position& p) {
    std::vector<SolvedMove> moves;
    for (uint64_t legal = LegalMoves(p.own, p.opp); legal != 0; legal &= legal - 1) {
        const Position next = Play(p, LowestBit(legal));
        moves.push_back({SquareOf(LowestBit(legal)), -PlainScore(next.own, next.opp)});
    }
    std::sort(moves.begin(), moves.end(), [](const SolvedMove& a, const SolvedMove& b) {
        return a.Score > b.Score || (a.Score == b.Score && a.Square < b.Square);
    });
    return moves;
}

std::string Describe(const std::vector<SolvedMove>& moves) {
    std::string text;
    for (const SolvedMove& m : moves) text += std::to_string(m.Square) + ":" + std::to_string(m.Score) + " ";
    return text;
}

// 2. Random positions: every move exact, and Solve and SolveWindow agreeing with it.

// Expects the solver's every move, its score and best square, and the window's answers around the
// score, to match the plain reckoning.
void ExpectExact(EndgameSolver& solver, const Position& p) {
    const std::vector<SolvedMove> want = PlainEach(p);
    std::vector<SolvedMove> got;
    ASSERT_TRUE(solver.SolveEach(p.own, p.opp, got));
    EXPECT_EQ(Describe(got), Describe(want));
    EXPECT_TRUE(InSolvedOrder(got));

    const int32_t exact = PlainScore(p.own, p.opp);
    int32_t score = 0, square = -2;
    ASSERT_TRUE(solver.Solve(p.own, p.opp, score, square));
    EXPECT_EQ(score, exact);
    if (want.empty()) {
        EXPECT_EQ(square, -1);
    } else {
        const auto best =
            std::find_if(want.begin(), want.end(), [&](const SolvedMove& m) { return m.Square == square; });
        ASSERT_NE(best, want.end()) << "square " << square << " is not legal";
        EXPECT_EQ(best->Score, exact) << "square " << square << " is not a best move";
    }
    // Windows below, around and above the score: exact inside, a bound on the side where it fell.
    for (const int32_t alpha : {exact - 9, exact - 3, exact - 1, exact, exact + 1, exact + 5}) {
        for (const int32_t width : {1, 2, 7}) {
            int32_t value = 0;
            ASSERT_TRUE(solver.SolveWindow(p.own, p.opp, alpha, alpha + width, value));
            if (exact <= alpha) {
                EXPECT_TRUE(value <= alpha && value >= exact) << "window " << alpha << " " << alpha + width;
            } else if (exact >= alpha + width) {
                EXPECT_TRUE(value >= alpha + width && value <= exact)
                    << "window " << alpha << " " << alpha + width;
            } else {
                EXPECT_EQ(value, exact) << "window " << alpha << " " << alpha + width;
            }
        }
    }
}

TEST(EndgameSolver, EveryMoveMatchesPlainAlphaBetaOnRandomPositions) {
    // From the last empty square to 12, the table's searches from 8 on and its enhanced cut-offs from
    // 10 on included; one solver throughout, so that the table carries entries from solve to solve.
    std::mt19937 rng(3131);
    EndgameSolver solver;
    int32_t passes = 0;
    for (int32_t n = 0; n < 260; ++n) {
        const int32_t empties = n < 200 ? 1 + n % 9 : 10 + n % 3;
        const Position p = RandomPosition(rng, empties);
        passes += LegalMoves(p.own, p.opp) == 0;
        SCOPED_TRACE(testing::Message() << "position " << n << " with " << empties << " empty squares");
        ExpectExact(solver, p);
        if (HasFatalFailure()) return;
    }
    // Some of the random positions begin with a pass.
    EXPECT_GT(passes, 2);
}

TEST(EndgameSolver, EveryMoveMatchesPlainAlphaBetaWhereAReplyMustBeAPass) {
    std::mt19937 rng(4444);
    EndgameSolver solver;
    int32_t tried = 0;
    for (int32_t n = 0; tried < 40; ++n) {
        const Position p = RandomPosition(rng, 5 + n % 7);
        bool passBelow = false;
        for (uint64_t legal = LegalMoves(p.own, p.opp); legal != 0; legal &= legal - 1) {
            const Position next = Play(p, LowestBit(legal));
            passBelow = passBelow || LegalMoves(next.own, next.opp) == 0;
        }
        if (!passBelow) continue;
        ++tried;
        SCOPED_TRACE(testing::Message() << "position " << n);
        ExpectExact(solver, p);
    }
}

// 3. The cases that matter, on boards drawn as the engine tool takes them ('X' black, 'O' white,
//    rows from the top), black to move unless said.

Position Board(const std::string& rows, bool blackToMove = true) {
    uint64_t black = 0, white = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(rows.size()); ++i) {
        if (rows[static_cast<size_t>(i)] == 'X') black |= SquareBit(BitIndex(i % 8, i / 8));
        if (rows[static_cast<size_t>(i)] == 'O') white |= SquareBit(BitIndex(i % 8, i / 8));
    }
    return blackToMove ? Position{black, white} : Position{white, black};
}

TEST(EndgameSolver, ASideThatMustPassIsScoredByTheOpponentsReplies) {
    EndgameSolver solver;
    // White to move has no square; black's c1 then takes white's only disc.
    const Position wiped = Board("XO", false);
    ASSERT_EQ(LegalMoves(wiped.own, wiped.opp), 0u);
    std::vector<SolvedMove> moves = {{1, 1}};
    ASSERT_TRUE(solver.SolveEach(wiped.own, wiped.opp, moves));
    EXPECT_TRUE(moves.empty());
    int32_t score = 0, square = 0;
    ASSERT_TRUE(solver.Solve(wiped.own, wiped.opp, score, square));
    EXPECT_EQ(score, -64);
    EXPECT_EQ(square, -1);
    // Random positions whose side to move must pass, against the plain reckoning.
    std::mt19937 rng(555);
    for (int32_t found = 0, n = 0; found < 30; ++n) {
        const Position p = RandomPosition(rng, 2 + n % 11);
        if (LegalMoves(p.own, p.opp) != 0 || LegalMoves(p.opp, p.own) == 0) continue;
        ++found;
        ASSERT_TRUE(solver.Solve(p.own, p.opp, score, square));
        EXPECT_EQ(score, PlainScore(p.own, p.opp)) << "position " << n;
        EXPECT_EQ(square, -1);
    }
}

TEST(EndgameSolver, AFinishedGameGivesTheEmptySquaresToTheWinner) {
    struct Case {
        const char* what;
        Position p;
        int32_t score;
    };
    const Case cases[] = {
        // Black on a1 and h8, white on d4: nobody can move; 2 against 1 and 61 empty squares.
        {"black ahead, black to move",
         Board("X--------------------------O-----------------------------------X"), 62},
        {"black ahead, white to move",
         Board("X--------------------------O-----------------------------------X", false), -62},
        {"a draw", Board("X--------------------------O----------------------------------"), 0},
        // A full board: 40 black, 24 white.
        {"full board", Board(std::string(40, 'X') + std::string(24, 'O')), 16},
        {"full board, white to move", Board(std::string(40, 'X') + std::string(24, 'O'), false), -16},
        // A full board but one square, where neither side can play: it goes to black.
        {"one square left to the winner", Board(std::string(39, 'X') + "-" + std::string(24, 'X')), 64},
    };
    EndgameSolver solver;
    for (const Case& c : cases) {
        ASSERT_EQ(LegalMoves(c.p.own, c.p.opp) | LegalMoves(c.p.opp, c.p.own), 0u) << c.what;
        int32_t score = 0, square = 0;
        ASSERT_TRUE(solver.Solve(c.p.own, c.p.opp, score, square));
        EXPECT_EQ(score, c.score) << c.what;
        EXPECT_EQ(square, -1) << c.what;
        std::vector<SolvedMove> moves;
        ASSERT_TRUE(solver.SolveEach(c.p.own, c.p.opp, moves));
        EXPECT_TRUE(moves.empty()) << c.what;
    }
}

TEST(EndgameSolver, AWipeOutCountsEveryEmptySquareForTheWinner) {
    // Black's c1 takes white's only disc with 61 squares empty.
    EndgameSolver solver;
    std::vector<SolvedMove> moves;
    const Position p = Board("XO------");
    ASSERT_TRUE(solver.SolveEach(p.own, p.opp, moves));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].Square, 2);
    EXPECT_EQ(moves[0].Score, 64);
    // Boards of own discs with a few empty squares and one run of the opponent's discs, which a move on
    // the empty square at one end of it takes whole; the other moves, if any, leave some.
    std::mt19937 rng(888);
    constexpr int32_t kSteps[8][2] = {{0, 1}, {1, -1}, {1, 0}, {1, 1}, {0, -1}, {-1, 1}, {-1, 0}, {-1, -1}};
    for (int32_t found = 0; found < 40;) {
        const int32_t x = static_cast<int32_t>(rng() % 8), y = static_cast<int32_t>(rng() % 8);
        const auto& step = kSteps[rng() % 8];
        const int32_t run = 1 + static_cast<int32_t>(rng() % 4);
        const int32_t endX = x + (run + 1) * step[0], endY = y + (run + 1) * step[1];
        if (endX < 0 || endX > 7 || endY < 0 || endY > 7) continue;
        Position q;
        for (int32_t i = 1; i <= run; ++i) q.opp |= SquareBit(BitIndex(x + i * step[0], y + i * step[1]));
        uint64_t empty = SquareBit(BitIndex(x, y));
        while (PopCount(empty) < 4 + found % 7) empty |= SquareBit(static_cast<int32_t>(rng() % 64)) & ~q.opp;
        q.own = ~(q.opp | empty);
        if ((q.own & SquareBit(BitIndex(endX, endY))) == 0) continue;
        ++found;
        ASSERT_TRUE(solver.SolveEach(q.own, q.opp, moves));
        EXPECT_EQ(Describe(moves), Describe(PlainEach(q))) << "board " << found;
        const auto wipeOut = std::find_if(moves.begin(), moves.end(), [&](const SolvedMove& m) {
            return BitOf(m.Square) == BitIndex(x, y);
        });
        ASSERT_NE(wipeOut, moves.end()) << "board " << found;
        EXPECT_EQ(wipeOut->Score, 64) << "board " << found;
    }
}

TEST(EndgameSolver, TiesAreOrderedBySquare) {
    // A position symmetric about the diagonal a1-h8 scores each move as its mirror image.
    std::mt19937 rng(777);
    EndgameSolver solver;
    int32_t ties = 0;
    for (int32_t n = 0; n < 60; ++n) {
        const Position random = RandomPosition(rng, 10);
        Position p;
        for (int32_t x = 0; x < 8; ++x) {
            for (int32_t y = x; y < 8; ++y) {
                const uint64_t both = SquareBit(BitIndex(x, y)) | SquareBit(BitIndex(y, x));
                if ((random.own >> BitIndex(x, y)) & 1) p.own |= both;
                if ((random.opp >> BitIndex(x, y)) & 1) p.opp |= both;
            }
        }
        if (64 - PopCount(p.own | p.opp) > 12) continue;
        std::vector<SolvedMove> moves;
        ASSERT_TRUE(solver.SolveEach(p.own, p.opp, moves));
        EXPECT_TRUE(InSolvedOrder(moves)) << Describe(moves);
        for (size_t i = 1; i < moves.size(); ++i) ties += moves[i].Score == moves[i - 1].Score;
    }
    EXPECT_GT(ties, 20);
}

// 4. The poll.

TEST(EndgameSolver, APollThatSaysStopAbandonsTheSolveAndTheNextSolveIsExact) {
    std::mt19937 rng(2024);
    const Position p = RandomPosition(rng, 18);
    EndgameSolver fresh;
    int32_t want = 0, wantSquare = 0;
    ASSERT_TRUE(fresh.Solve(p.own, p.opp, want, wantSquare));
    std::vector<SolvedMove> wantEach;
    ASSERT_TRUE(fresh.SolveEach(p.own, p.opp, wantEach));

    EndgameSolver solver;
    int32_t asked = 0;
    solver.SetPoll([&asked] { return ++asked < 3; });
    int32_t score = 99, square = 99;
    EXPECT_FALSE(solver.Solve(p.own, p.opp, score, square));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(score, 99); // left as it was
    asked = 0;
    std::vector<SolvedMove> moves;
    EXPECT_FALSE(solver.SolveEach(p.own, p.opp, moves));
    EXPECT_TRUE(moves.empty());
    asked = 0;
    EXPECT_FALSE(solver.SolveWindow(p.own, p.opp, want - 1, want + 1, score));

    // A poll that lets it run: the same answers as a solver never stopped.
    solver.SetPoll([] { return true; });
    ASSERT_TRUE(solver.Solve(p.own, p.opp, score, square));
    EXPECT_EQ(score, want);
    ASSERT_TRUE(solver.SolveEach(p.own, p.opp, moves));
    EXPECT_EQ(Describe(moves), Describe(wantEach));
    // And without one.
    solver.SetPoll(nullptr);
    ASSERT_TRUE(solver.Solve(p.own, p.opp, score, square));
    EXPECT_EQ(score, want);
}

TEST(EndgameSolver, ThePollIsAskedEveryFewThousandPositions) {
    std::mt19937 rng(99);
    for (int32_t empties : {14, 18, 22}) {
        const Position p = RandomPosition(rng, empties);
        EndgameSolver solver;
        uint64_t last = 0, widest = 0;
        int32_t asked = 0;
        solver.SetPoll([&] {
            widest = std::max(widest, solver.Nodes() - last);
            last = solver.Nodes();
            ++asked;
            return true;
        });
        int32_t score = 0, square = 0;
        ASSERT_TRUE(solver.Solve(p.own, p.opp, score, square));
        widest = std::max(widest, solver.Nodes() - last);
        // Asked after 4096 positions, once the search next enters a position with more than 7 empty
        // squares: a search of 7 empty squares visits at most 7 + 7*6 + ... + 7! = 13,699 positions.
        EXPECT_LE(widest, 4096u + 13699u) << empties << " empty squares";
        EXPECT_GE(static_cast<uint64_t>(asked), solver.Nodes() / (4096 + 13699))
            << empties << " empty squares";
    }
}

// 5. The public positions FForum #1-#19 (14 to 16 empty squares): every move's exact score.

TEST(EndgameSolver, EveryMoveOfFForum1To19ScoresAsPublished) {
    const std::vector<test::FForumPosition> positions =
        test::ReadFForum(OLV_TESTDATA_DIR "/endgame/fforum-1-19.obf", 1);
    if (positions.size() != 19)
        OLV_MISSING("no 19 positions in " OLV_TESTDATA_DIR "/endgame/fforum-1-19.obf");
    EndgameSolver solver;
    for (const test::FForumPosition& p : positions) {
        std::vector<SolvedMove> want = p.published;
        // The file lists ties in an order of its own.
        std::sort(want.begin(), want.end(), [](const SolvedMove& a, const SolvedMove& b) {
            return a.Score > b.Score || (a.Score == b.Score && a.Square < b.Square);
        });
        std::vector<SolvedMove> got;
        ASSERT_TRUE(solver.SolveEach(p.own, p.opp, got));
        EXPECT_EQ(Describe(got), Describe(want)) << "FForum #" << p.number;
    }
}

// 6. The solver's board helpers against the rules.

// A random board: own and opp apart, and `empty` left free.
Position RandomBoard(std::mt19937_64& rng, int32_t empty) {
    const uint64_t discs = rng() | rng(); // three quarters of the squares
    const uint64_t own = discs & rng();
    return {own & ~SquareBit(empty), discs & ~own & ~SquareBit(empty)};
}

TEST(EndgameBoard, FlipsByLinesTurnsWhatTheRulesTurn) {
    std::mt19937_64 rng(17);
    for (int32_t n = 0; n < 200000; ++n) {
        const int32_t square = static_cast<int32_t>(rng() % 64);
        const Position p = RandomBoard(rng, square);
        ASSERT_EQ(endgame::FlipsByLines(p.own, p.opp, square), Flips(p.own, p.opp, square))
            << std::hex << p.own << " " << p.opp << std::dec << " square " << square;
    }
}

TEST(EndgameBoard, LastSquareScoreIsTheFinalScoreAfterTheLastMove) {
    std::mt19937_64 rng(18);
    for (int32_t n = 0; n < 100000; ++n) {
        const int32_t square = static_cast<int32_t>(rng() % 64);
        const uint64_t own = rng() & ~SquareBit(square);
        const uint64_t opp = ~own & ~SquareBit(square);
        ASSERT_EQ(endgame::LastFlipCount(own, square), PopCount(Flips(own, opp, square))) << std::hex << own;
        ASSERT_EQ(endgame::LastSquareScore(own, square), PlainScore(own, opp)) << std::hex << own;
    }
}

TEST(EndgameBoard, StableDiscsNeverTurnInRandomPlayouts) {
    // Every disc called stable stays its owner's through random games to the end, for both sides.
    std::mt19937 rng(19);
    int32_t stableSeen = 0;
    for (int32_t n = 0; n < 3000; ++n) {
        const Position start = RandomPosition(rng, 4 + n % 30);
        const uint64_t stable[2] = {endgame::StableDiscs(start.own, start.opp),
                                    endgame::StableDiscs(start.opp, start.own)};
        stableSeen += PopCount(stable[0] | stable[1]);
        for (int32_t game = 0; game < 3; ++game) {
            Position p = start;
            bool ownToMove = true;
            for (;;) {
                ASSERT_EQ(stable[ownToMove ? 0 : 1] & ~p.own, 0u) << "position " << n;
                ASSERT_EQ(stable[ownToMove ? 1 : 0] & ~p.opp, 0u) << "position " << n;
                uint64_t moves = LegalMoves(p.own, p.opp);
                if (moves == 0) {
                    if (LegalMoves(p.opp, p.own) == 0) break;
                    std::swap(p.own, p.opp);
                    ownToMove = !ownToMove;
                    continue;
                }
                for (auto skip = rng() % static_cast<uint32_t>(PopCount(moves)); skip > 0; --skip)
                    moves &= moves - 1;
                p = Play(p, LowestBit(moves));
                ownToMove = !ownToMove;
            }
        }
    }
    EXPECT_GT(stableSeen, 3000); // the late positions hold many
}

} // namespace
} // namespace olv
