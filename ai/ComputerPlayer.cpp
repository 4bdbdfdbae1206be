// Evaluation of a position for the computer, and the game-tree search that picks its move.
#include "ai/ComputerPlayer.h"

#include "ai/BitboardSearch.h"
#include "ai/ExactSearch.h"

namespace olv {

int32_t ComputerPlayer::EvalSquares() const {
    int32_t sum = 0;
    for (int32_t k = 0; k < 64; ++k) sum += Board[k] * SquareWeights[k];
    return -sum; // counted for white
}

int32_t ComputerPlayer::EvalMobility() const {
    int32_t n = 0;
    for (int32_t x = 0; x < 8; ++x) {
        for (int32_t y = 0; y < 8; ++y) n += CanPlace(x, y);
    }
    // Positive when the side to move is the computer's colour.
    return Turn == 1 - ComputerIsBlack ? 3 * n : -3 * n;
}

int32_t ComputerPlayer::EvalDiscs() const {
    int32_t sum = 0;
    for (int32_t square : Board) sum += square;
    return -sum; // white discs minus black discs
}

int32_t ComputerPlayer::Evaluate() const {
    // The square and disc terms count for white and take the computer's sign here. The mobility term
    // already carries the computer's sign, so it is added as it is and never negated a second time.
    if (MoveCount > kDiscCountingAfter) return ComputerIsBlack ? -EvalDiscs() : EvalDiscs();
    const int32_t squares = ComputerIsBlack ? -EvalSquares() : EvalSquares();
    return squares + EvalMobility();
}

int32_t ComputerPlayer::RootDepth() const {
    if (MoveCount >= kDiscCountingAfter && Difficulty > 0) return DepthTable[Difficulty + 1];
    return SearchDepth;
}

int32_t ComputerPlayer::Search(uint8_t Maximizing, int32_t Depth, uint8_t PassAllowed, int32_t Alpha,
                               int32_t Beta) {
    // The root never cuts off when Beta lies above every score, and it answers with a square only when
    // it has a move to play.
    const SearchRoot root = RootOf(*this, Maximizing);
    const bool gameRoot = Maximizing == 1 && Depth == SearchDepth && Depth >= 1 && Beta >= kSearchHighest &&
                          LegalMoves(root.own, root.opp) != 0;
    if (!gameRoot) return SearchReference(Maximizing, Depth, PassAllowed, Alpha, Beta);
    // One table serves every search: one runs at a time, and each takes a new stamp.
    static TranspositionTable table;
    const auto hook = [this] { ProcessMessages(); };
    ExactSearch<decltype(hook)> search(root, table, hook);
    const int32_t result = search.Choose(Depth);
    SearchNodes += search.Nodes();
    return result;
}

int32_t ComputerPlayer::SearchReference(uint8_t Maximizing, int32_t Depth, uint8_t PassAllowed, int32_t Alpha,
                                        int32_t Beta) {
    // The hook stays a virtual call at every node: the window's handlers run inside the search.
    const auto hook = [this] { ProcessMessages(); };
    BitboardSearch<decltype(hook)> search(RootOf(*this, Maximizing), hook);
    const int32_t result = search.Run(Maximizing, Depth, PassAllowed, Alpha, Beta);
    SearchNodes += search.Nodes();
    return result;
}

int32_t ComputerPlayer::SearchOnBoard(uint8_t Maximizing, int32_t Depth, uint8_t PassAllowed, int32_t Alpha,
                                      int32_t Beta) {
    // 1. The window stays responsive: pending events run at every node, leaves included.
    ProcessMessages();
    ++SearchNodes;

    // 2. No move found yet; the best square starts at (0, 0).
    bool found = false;
    int32_t bestX = 0;
    int32_t bestY = 0;

    // 3. A leaf.
    if (Depth == 0) return Evaluate();

    // 4. A node keeps only its parent's running value as the bound to cut against.
    if (Maximizing) {
        Alpha = kSearchLowest;
    } else {
        Beta = kSearchHighest;
    }

    // 5. Every legal move in scan order; ties go to the later move (>= and <=), cut-offs need a strict >.
    MoveRecord record;
    for (int32_t x = 0; x < 8; ++x) {
        for (int32_t y = 0; y < 8; ++y) {
            if (!CanPlace(x, y)) continue;
            found = true;
            InitMove(record, x, y);
            FlipAll(record);
            PutDisc(x, y);
            const int32_t v = SearchOnBoard(1 - Maximizing, Depth - 1, 1, Alpha, Beta);
            UndoMove(record);
            if (Maximizing) {
                if (v >= Alpha) {
                    Alpha = v;
                    bestX = x;
                    bestY = y;
                }
                if (Alpha > Beta) return Alpha;
            } else {
                if (v <= Beta) {
                    Beta = v;
                    bestX = x;
                    bestY = y;
                }
                if (Alpha > Beta) return Beta;
            }
        }
    }

    // 6. The root answers with its square, every other node with its value.
    if (found) {
        if (Depth == SearchDepth) return SquareCode(bestX, bestY);
        return Maximizing ? Alpha : Beta;
    }

    // 7. No legal move: a second pass in a row ends the line; otherwise the pass uses a ply.
    if (!PassAllowed) return Evaluate();
    Turn ^= 1;
    const int32_t v = SearchOnBoard(1 - Maximizing, Depth - 1, 0, Alpha, Beta);
    Turn ^= 1;
    return v;
}

} // namespace olv
