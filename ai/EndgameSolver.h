// The exact endgame solver: the final disc difference of a position under perfect play by both sides.
// It stands beside the computer's search and never chooses the computer's moves; the review of a
// finished game asks it where the game was won and lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace olv {

// A legal move and its exact score: the final disc difference for the side that plays it when both sides
// then play perfectly, the empty squares counted for the winner.
struct SolvedMove {
    int32_t Square = -1; // x + 8y, as a square travels in the search's result
    int32_t Score = 0;
};

class EndgameSolver {
public:
    EndgameSolver();
    ~EndgameSolver();
    EndgameSolver(const EndgameSolver&) = delete;
    EndgameSolver& operator=(const EndgameSolver&) = delete;

    // Asked every few thousand positions, well under a millisecond apart; once it returns false the solve
    // in progress is abandoned and returns false. Without one a solve runs to its end.
    using Poll = std::function<bool()>;
    void SetPoll(Poll poll);

    // The position's exact score for `own` to move against `opp` (bitboards as in ai/Bitboard.h), and
    // one best square (-1 when own must pass or the game is over). False when the poll abandoned it.
    bool Solve(uint64_t own, uint64_t opp, int32_t& score, int32_t& bestSquare);
    // Every legal move of `own` with its exact score, best first, ties in the order of x + 8y. When own
    // has no legal move the list is empty. False when the poll abandoned it.
    bool SolveEach(uint64_t own, uint64_t opp, std::vector<SolvedMove>& moves);
    // The position's score seen through the window (alpha, beta), alpha < beta: exact when it lies
    // inside; otherwise a bound on the side where it fell, at most alpha or at least beta. A null window
    // (beta = alpha + 1) answers whether the score exceeds alpha far more cheaply than an exact solve.
    // False when the poll abandoned it.
    bool SolveWindow(uint64_t own, uint64_t opp, int32_t alpha, int32_t beta, int32_t& score);

    // The transposition table's size, fixed, allocated when the solver is made.
    static constexpr size_t kTableBytes = size_t{16} << 20;

    // Positions visited since the solver was made.
    uint64_t Nodes() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace olv
