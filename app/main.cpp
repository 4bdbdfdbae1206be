// The program entry: the SDL2 platform, the game window, its event loop and its end.
#include <cstdio>
#include <string>

#include "app/SdlPlatform.h"
#include "app/Unit1.h"

int main() {
    olv::SdlPlatform::CatchQuitSignals();
    olv::SdlPlatform platform;
    std::string error;
    // No window exists yet, so the reason can only go to the terminal.
    if (!platform.Open(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!platform.LoadAssets(error)) {
        platform.ShowError("Olvendra cannot start", error);
        return 1;
    }
    olv::TForm1 Form1(platform);
    // A missing picture has been reported; the settings file is left as it was.
    if (!Form1.FormCreate()) return 1;
    platform.Run();
    Form1.FormDestroy();
    return 0;
}
