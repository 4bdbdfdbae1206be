// The game window's life: creation with its pictures and first field values, destruction.
#include "app/Unit1.h"

#include <cassert>
#include <cstring>

#include "app/platform/Assets.h"
#include "app/platform/Translation.h"
#include "match/Words.h"

namespace olv {
namespace {

// TRANSLATORS: the title of the message box that says why the game cannot start.
constexpr const char* kStartFailure = N_("Olvendra cannot start");

// The drawing code addresses every picture and sheet by pixel position, so a stored picture of another
// size is as damaged as one that cannot be decoded.
bool CheckSize(const Bitmap& picture, int32_t width, int32_t height, std::string& error) {
    if (picture.Width == width && picture.Height == height) return true;
    // TRANSLATORS: why a picture kept inside the program is damaged: its size in pixels is not the one
    // the game draws.
    error = Format(_("it is %1$d x %2$d pixels instead of %3$d x %4$d"),
                   {picture.Width, picture.Height, width, height});
    return false;
}

// Draws the stored JPEG picture over target at (0, 0); target keeps its size.
bool DrawPicture(Platform& platform, const char* name, Bitmap& target) {
    Bitmap picture;
    std::string error;
    if (!LoadJpegAsset(name, picture, error) || !CheckSize(picture, kWindowSize, kWindowSize, error)) {
        platform.ShowError(_(kStartFailure),
                           // TRANSLATORS: a picture kept inside the program (%1$s, its name) cannot be read;
                           // %2$s is the reason.
                           Format(_("The picture \"%1$s\" is missing or damaged: %2$s."), {name, error}));
        return false;
    }
    CopyRect(target, 0, 0, picture, 0, 0, picture.Width, picture.Height);
    return true;
}

bool LoadSheet(Platform& platform, const char* name, int32_t width, int32_t height, Bitmap& target) {
    std::string error;
    if (!LoadBitmapAsset(name, target, error) || !CheckSize(target, width, height, error)) {
        target = Bitmap();
        platform.ShowError(_(kStartFailure),
                           // TRANSLATORS: a picture kept inside the program (%1$s, its name) cannot be read;
                           // %2$s is the reason.
                           Format(_("The bitmap \"%1$s\" is missing or damaged: %2$s."), {name, error}));
        return false;
    }
    return true;
}

} // namespace

TForm1::TForm1(Platform& platform) : platform_(platform) {
    platform_.SetEventSink(this);
}

TForm1::~TForm1() {
    platform_.SetEventSink(nullptr);
}

void TForm1::ProcessMessages() {
    // The search comes here at every node, tens of millions a second, so only every 1024th node asks
    // the platform, which dispatches every 2 ms; the quit state is looked at with each dispatch.
    if (--nodesUntilAsk_ != 0) return;
    nodesUntilAsk_ = kSearchNodesPerAsk;
    if (platform_.ProcessMessagesInSearch() && platform_.QuitRequested()) throw SearchAbandoned{};
}

bool TForm1::FormCreate() {
    // 1. The settings first: SearchDepth below comes from Difficulty, and a stored game's board must be won.
    LoadSettings();
    LoadStoredGame();
    LoadSpeechChoice();
    // 2. Above ordinary windows, where it stays.
    platform().SetTopmost();
    // 3-10. The pictures, in this order; a new bitmap is black.
    BackBuffer = Bitmap(kWindowSize, kWindowSize);
    if (!DrawPicture(platform(), "TITLE", BackBuffer)) return false;
    TitleImage = Bitmap(kWindowSize, kWindowSize);
    if (!DrawPicture(platform(), "TITLE", TitleImage)) return false;
    LineStrip = Bitmap(252, 14); // one menu line
    MenuImage = Bitmap(kWindowSize, kWindowSize);
    if (!DrawPicture(platform(), "NOLOGO", MenuImage)) return false;
    Backdrop = Bitmap(kWindowSize, kWindowSize);
    for (int32_t i = 0; i < 5; ++i) {
        BoardImages[i] = Bitmap(kWindowSize, kWindowSize);
        if (!DrawPicture(platform(), BoardResourceNames[i], BoardImages[i])) return false;
    }
    if (!LoadSheet(platform(), "STONE", 840, 40, StoneStrip)) return false; // 21 disc frames of 40 x 40
    if (!LoadSheet(platform(), "SFONT", 80, 200, FontSheet)) return false;  // two fonts of 10 x 10 cells
    // 11. The first field values: the title, no game.
    std::memset(LineHover, 0, sizeof LineHover);
    ClearGameFields();
    assert(Difficulty >= 0 && Difficulty <= 2); // LoadSettings keeps it in range
    SearchDepth = DepthTable[Difficulty];
    Stage = 0;
    Say(TitleWords(HelpWording(TitleHelpSaid), Resumable()), Importance::Answer);
    return true;
}

bool TForm1::FormDestroy() {
    // 1. The pictures go first, 2. the settings are written last.
    for (Bitmap* picture :
         {&BackBuffer, &TitleImage, &LineStrip, &MenuImage, &Backdrop, &BoardImages[0], &BoardImages[1],
          &BoardImages[2], &BoardImages[3], &BoardImages[4], &StoneStrip, &FontSheet}) {
        *picture = Bitmap();
    }
    return SaveSettings();
}

} // namespace olv
