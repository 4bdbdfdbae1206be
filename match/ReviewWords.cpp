// The review's words, made from what the review knows of the step shown.
#include "match/ReviewWords.h"

#include "app/platform/Translation.h"
#include "match/Words.h"

namespace olv {

namespace {

std::string NameOf(int32_t square) {
    return SquareName(square % 8, square / 8);
}

// The end of the game: the counts, and the result under the count that perfect play is measured by.
std::string EndWords(const GameReview& review) {
    const ReviewPosition& end = review.At(review.Moves());
    int32_t black = 0;
    int32_t white = 0;
    for (const int32_t disc : end.Position.Board) {
        black += disc == kBlack;
        white += disc == kWhite;
    }
    // TRANSLATORS: the last step of the review of a game: both sides' counts of discs at its end, as a
    // score (no word after the numbers).
    return Format(_("The end: black %1$d, white %2$d."), {black, white});
}

} // namespace

std::string ReviewVerdictWords(const GameReview& review) {
    const size_t step = review.Shown();
    if (step == review.Moves()) return "";
    const ReviewPosition& at = review.At(step);
    switch (review.VerdictOf(step)) {
    case Verdict::Exact: {
        const int32_t lost = review.DiscsLost(step);
        // TRANSLATORS: the review's verdict on a move: perfect play from there gives the most discs.
        if (lost == 0) return _("The best move.");
        // TRANSLATORS: the review's verdict on a move: the best square by perfect play (%1$s) and by how
        // many discs at the game's end it is better than the move played (%2$d).
        return Format(_n("Best %1$s, %2$d disc better.", "Best %1$s, %2$d discs better.", lost),
                      {NameOf(at.Best), lost});
    }
    case Verdict::TooEarly:
        // TRANSLATORS: the review solves only the last 20 empty squares exactly; before them it has no
        // verdict, only the suggestion of the computer at its strongest (hard).
        if (at.Suggestion < 0) return _("Too early for an exact verdict.");
        if (at.Suggestion == review.MoveAt(step))
            return _("Too early for an exact verdict; the computer at hard would play the same.");
        // TRANSLATORS: %1$s is the square the computer at its strongest (hard) would play.
        return Format(_("Too early for an exact verdict; the computer at hard would play %1$s."),
                      {NameOf(at.Suggestion)});
    case Verdict::Solving:
        break;
    }
    // TRANSLATORS: the review's solver is still working on the verdict of the move shown.
    return _("Solving.");
}

std::string ReviewStepWords(const GameReview& review) {
    const size_t step = review.Shown();
    if (step == review.Moves()) return EndWords(review);
    const int32_t number = static_cast<int32_t>(step + 1);
    const std::string square = NameOf(review.MoveAt(step));
    const std::string move = review.At(step).Position.Turn == 0
                                 // TRANSLATORS: a step of the review: the move's number in the game (%1$d),
                                 // its player and its square
                                 // (%2$s). The verdict on it follows.
                                 ? Format(_("Move %1$d, black %2$s."), {number, square})
                                 : Format(_("Move %1$d, white %2$s."), {number, square});
    return move + " " + ReviewVerdictWords(review);
}

} // namespace olv
