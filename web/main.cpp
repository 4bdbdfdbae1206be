// The page's entry: the web platform, the game window, its event loop and its end.
#include <emscripten.h>

#include <string>

#include "app/Unit1.h"
#include "app/platform/Translation.h"
#include "web/WebPlatform.h"

namespace {

olv::WebPlatform* gPlatform = nullptr;
olv::TForm1* gForm = nullptr;

} // namespace

// Called by the page's script when the page is left or reloaded.
extern "C" EMSCRIPTEN_KEEPALIVE void olv_page_hide() {
    if (gPlatform != nullptr && gPlatform->OnPageHide) gPlatform->OnPageHide();
}

// Called by the page's script at the browser's copy event: during a game or at its result the game copies
// its record as Ctrl+C does on the desktop (onto the copy event, through the platform) and says so;
// elsewhere the browser copies as on any page.
extern "C" EMSCRIPTEN_KEEPALIVE void olv_copy_record() {
    if (gForm != nullptr && (gForm->Stage == 2 || gForm->Stage == -1)) gForm->CopyRecord();
}

int main() {
    olv::WebPlatform platform;
    gPlatform = &platform;
    platform.UseBrowsersLanguage();
    std::string error;
    if (!platform.LoadAssets(error)) {
        platform.ShowError(olv::_("Olvendra cannot start"), error);
        return 1;
    }
    olv::TForm1 Form1(platform);
    // A missing picture has been reported; the stored settings are left as they were.
    if (!Form1.FormCreate()) return 1;
    platform.OnPageHide = [&Form1] { Form1.SaveSettings(); };
    platform.CellsNow = [&Form1] {
        return olv::CellsShown(Form1, Form1.CursorX, Form1.CursorY, Form1.Review);
    };
    gForm = &Form1;
    platform.Run();
    gForm = nullptr;
    platform.OnPageHide = nullptr;
    platform.CellsNow = nullptr;
    Form1.FormDestroy();
    platform.ShowEnded();
    gPlatform = nullptr;
    return 0;
}
