// The page's entry: the web platform, the game window, its event loop and its end.
#include <emscripten.h>

#include <string>

#include "app/Unit1.h"
#include "web/WebPlatform.h"

namespace {

olv::WebPlatform* gPlatform = nullptr;

} // namespace

// Called by the page's script when the page is left or reloaded.
extern "C" EMSCRIPTEN_KEEPALIVE void olv_page_hide() {
    if (gPlatform != nullptr && gPlatform->OnPageHide) gPlatform->OnPageHide();
}

int main() {
    olv::WebPlatform platform;
    gPlatform = &platform;
    std::string error;
    if (!platform.LoadAssets(error)) {
        platform.ShowError("Olvendra cannot start", error);
        return 1;
    }
    olv::TForm1 Form1(platform);
    // A missing picture has been reported; the stored settings are left as they were.
    if (!Form1.FormCreate()) return 1;
    platform.OnPageHide = [&Form1] { Form1.SaveSettings(); };
    platform.Run();
    platform.OnPageHide = nullptr;
    Form1.FormDestroy();
    platform.ShowEnded();
    gPlatform = nullptr;
    return 0;
}
