// Start-up and shut-down of the game window on the recording platform, with the real stored assets.
#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "tests/support/RecordingPlatform.h"
#include "tests/support/SettingsBytes.h"

namespace olv {
namespace {

// An empty picture also counts as all black, so an EXPECT_FALSE on this checks that pixels were
// loaded and that at least one is nonzero.
bool AllBlack(const Bitmap& picture) {
    for (uint8_t v : picture.Pixels) {
        if (v != 0) return false;
    }
    return true;
}

TEST(FormCreateTest, WithoutSettingsTheTitleShowsWithTheStartUpValues) {
    RecordingPlatform platform;
    TForm1 form(platform);
    // Values a previous life of the object might have left; start-up must set every one.
    form.Stage = 2;
    form.Busy = form.Turn = form.ComputerIsBlack = form.AnimateFlips = form.AwaitFirstClick = 1;
    form.LineHover[3] = 1;
    form.MoveCount = 17;
    form.BlackLastX = form.WhiteLastY = 5;

    // No settings file exists here, so every value checked below comes from start-up alone.
    ASSERT_TRUE(form.FormCreate());

    EXPECT_EQ(form.Stage, 0);
    EXPECT_EQ(form.Difficulty, 1);
    // Difficulty 1 gives SearchDepth 4, just as Difficulty 0 gives SearchDepth 1 in the settings
    // test below.
    EXPECT_EQ(form.SearchDepth, 4);
    EXPECT_EQ(form.Mode, 0);
    EXPECT_EQ(form.MoveCount, 0);
    EXPECT_EQ(form.Busy + form.Turn + form.ComputerIsBlack + form.AnimateFlips + form.AwaitFirstClick, 0);
    for (uint8_t hover : form.LineHover) EXPECT_EQ(hover, 0);
    // -1 on both coordinates means neither side has a last move to mark.
    EXPECT_EQ(form.BlackLastX, -1);
    EXPECT_EQ(form.BlackLastY, -1);
    EXPECT_EQ(form.WhiteLastX, -1);
    EXPECT_EQ(form.WhiteLastY, -1);
    // The window is made topmost exactly once, and a missing settings file raises no error.
    EXPECT_EQ(platform.CountOf(RecordingPlatform::Kind::Topmost), 1);
    EXPECT_EQ(platform.CountOf(RecordingPlatform::Kind::Error), 0);
}

TEST(FormCreateTest, PicturesHaveTheirSizesAndTheFirstPaintShowsTheTitle) {
    RecordingPlatform platform;
    TForm1 form(platform);
    ASSERT_TRUE(form.FormCreate());

    // The back buffer starts equal to the title image, which is why the first paint at the end
    // shows the title.
    EXPECT_EQ(form.BackBuffer, form.TitleImage);
    EXPECT_FALSE(AllBlack(form.TitleImage));
    EXPECT_NE(form.TitleImage, form.MenuImage);
    // The width is checked as well, because an empty backdrop would also pass the all-black check.
    EXPECT_TRUE(AllBlack(form.Backdrop));
    EXPECT_EQ(form.Backdrop.Width, kWindowSize);
    EXPECT_EQ(form.LineStrip.Width, 252);
    EXPECT_EQ(form.LineStrip.Height, 14);
    EXPECT_EQ(form.StoneStrip.Width, 840);
    EXPECT_EQ(form.StoneStrip.Height, 40);
    EXPECT_EQ(form.FontSheet.Width, 80);
    EXPECT_EQ(form.FontSheet.Height, 200);
    // Each of the five boards must have drawn pixels and must differ from the board before it; the
    // resource name in the message shows which one failed.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(form.BoardImages[i].Width, kWindowSize);
        EXPECT_FALSE(AllBlack(form.BoardImages[i])) << BoardResourceNames[i];
        if (i > 0) {
            EXPECT_NE(form.BoardImages[i], form.BoardImages[i - 1]) << BoardResourceNames[i];
        }
    }

    form.FormPaint();
    EXPECT_EQ(platform.Window, form.TitleImage);
}

TEST(FormCreateTest, SettingsComeFirstAndAreWrittenLastAfterThePicturesAreFreed) {
    RecordingPlatform platform;
    // Mode 2, EASY, coordinates and hints off, parallel, the fourth board, all five unlocked.
    platform.Files[kSettingsFileName] = SettingsFile({2, 0, 1, 1, 1, 3, 4});
    TForm1 form(platform);
    ASSERT_TRUE(form.FormCreate());
    EXPECT_EQ(form.Mode, 2);
    EXPECT_EQ(form.SearchDepth, 1); // from Difficulty 0, read before
    EXPECT_EQ(form.BoardType, 3);

    // Mode is changed and the files are cleared after loading, so the file checked at the end can
    // only have been written by FormDestroy, with Mode 1 and every other field as it was read.
    form.Mode = 1;
    platform.Files.clear();
    EXPECT_TRUE(form.FormDestroy());
    EXPECT_EQ(form.BackBuffer.Width, 0);
    EXPECT_TRUE(form.StoneStrip.Pixels.empty());
    EXPECT_TRUE(form.BoardImages[4].Pixels.empty());
    EXPECT_EQ(platform.Files[kSettingsFileName], SettingsFile({1, 0, 1, 1, 1, 3, 4}));
}

// The program's status comes from this: 1 after a final save that failed, with the message shown.
TEST(FormCreateTest, FormDestroyTellsWhetherTheFinalSaveFailed) {
    RecordingPlatform platform;
    TForm1 form(platform);
    ASSERT_TRUE(form.FormCreate());
    // Every write on the recording platform now fails with this text.
    platform.WriteFailure = "No space left on device";
    EXPECT_FALSE(form.FormDestroy());
    ASSERT_EQ(platform.CountOf(RecordingPlatform::Kind::Error), 1);
    EXPECT_NE(platform.Calls.back().text.find("No space left on device"), std::string::npos);
}

} // namespace
} // namespace olv
