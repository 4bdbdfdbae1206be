// Built only in the sanitizer tree: the game's own assertions are compiled in there, as the suite relies on.
#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "tests/support/RecordingPlatform.h"

namespace olv {
namespace {

TEST(SanitizerTree, TheGamesAssertionsAreOn) {
    // A board saved as won by a game that won none is an invariant broken: the save asserts it never is.
    RecordingPlatform platform;
    TForm1 form(platform);
    EXPECT_DEATH(form.SaveWonBoard(), "BoardWon == 1");
}

} // namespace
} // namespace olv
