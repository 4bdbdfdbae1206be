// The game's services in a web page: the canvas, the page's events, waits, Web Audio and local storage.
// The page's script (shell.html) keeps the canvas, the event queue, the sounds and the storage; the calls
// below are the whole of what passes between it and the game.
#include "web/WebPlatform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include <emscripten.h>

#include "app/platform/Assets.h"
#include "app/platform/Translation.h"
#include "web/Catalogues.h"

// clang-format off
EM_JS(int32_t, olv_take_event, (int32_t* fields), {
    return olvendra.takeEvent(HEAP32, fields >> 2);
});
// Suspends the game until the page's script has queued an event.
EM_ASYNC_JS(void, olv_wait_for_event, (), {
    await olvendra.waitForEvent();
});
// Lets the page run (deliver input, show what was drawn) and comes back as soon as it has.
EM_ASYNC_JS(void, olv_yield, (), {
    await olvendra.yieldToPage();
});
// Suspends the game for ms milliseconds, or until the page's script has queued a key.
EM_ASYNC_JS(void, olv_sleep, (int32_t ms), {
    await olvendra.sleep(ms);
});
EM_JS(void, olv_sleep_over, (), {
    olvendra.sleepOver();
});
// The first key queued, taken out of the queue (its fields as olv_take_event's); the other events stay.
EM_JS(int32_t, olv_take_key, (int32_t* fields), {
    return olvendra.takeKey(HEAP32, fields >> 2);
});
EM_JS(void, olv_draw, (const uint8_t* rgba, int32_t w, int32_t h, int32_t x, int32_t y), {
    olvendra.draw(HEAPU8.slice(rgba, rgba + w * h * 4), w, h, x, y);
});
EM_JS(void, olv_add_sound, (const char* name, const uint8_t* samples, int32_t count, int32_t rate), {
    olvendra.addSound(UTF8ToString(name), HEAPU8.slice(samples, samples + count), rate);
});
EM_JS(void, olv_play_sound, (const char* name), {
    olvendra.playSound(UTF8ToString(name));
});
EM_JS(int32_t, olv_storage_read, (const char* name, uint8_t* bytes, int32_t limit), {
    return olvendra.readStorage(UTF8ToString(name), HEAPU8, bytes, limit);
});
EM_JS(int32_t, olv_storage_write, (const char* name, const uint8_t* bytes, int32_t size), {
    return olvendra.writeStorage(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
// Waits at most waitMs for the lock that the pages of this origin share for the named file.
EM_ASYNC_JS(int32_t, olv_lock_file, (const char* name, int32_t waitMs), {
    return await olvendra.lockFile(UTF8ToString(name), waitMs);
});
// Counts a write made under the lock, for the next page that takes it.
EM_ASYNC_JS(void, olv_count_write, (const char* name), {
    await olvendra.countWrite(UTF8ToString(name));
});
EM_JS(void, olv_unlock_file, (const char* name), {
    olvendra.unlockFile(UTF8ToString(name));
});
EM_JS(void, olv_set_icon, (const uint8_t* rgba, int32_t w, int32_t h), {
    olvendra.setIcon(HEAPU8.slice(rgba, rgba + w * h * 4), w, h);
});
EM_JS(void, olv_show_error, (const char* title, const char* message), {
    olvendra.showError(UTF8ToString(title), UTF8ToString(message));
});
// The pasted text, a byte a character; a character outside ASCII is no letter or digit of a record.
EM_JS(int32_t, olv_pasted_text, (uint8_t* bytes, int32_t limit), {
    return olvendra.pastedText(HEAPU8, bytes, limit);
});
// The record for the browser's copy event.
EM_JS(void, olv_set_copy_text, (const char* text), {
    olvendra.copyText = UTF8ToString(text);
});
// kind: 0 a step, 1 an event, 2 an answer; text "" for the square the cursor has moved to, which the
// board's active cell says.
EM_JS(void, olv_say, (const char* text, int32_t kind), {
    olvendra.say(UTF8ToString(text), kind);
});
EM_JS(void, olv_silence, (), {
    olvendra.silence();
});
// The hidden board: the 64 cells' names one a line from A1 (none when it is not shown) and the cursor's
// square x + 8y, -1 for none.
EM_JS(void, olv_board, (const char* names, int32_t active), {
    olvendra.board(UTF8ToString(names), active);
});
EM_JS(void, olv_show_ended, (), {
    olvendra.showEnded();
});
// The browser's languages, the most wanted first (navigator.languages), one a line; a byte a character
// (a language's tag is plain ASCII).
EM_JS(int32_t, olv_languages, (uint8_t* bytes, int32_t limit), {
    return olvendra.languages(HEAPU8, bytes, limit);
});
// The page's own words in the language of the game's words, and its lang attribute.
EM_JS(void, olv_page_words, (const char* language, const char* name, const char* board, const char* keys,
                             const char* again, const char* stopped), {
    olvendra.pageWords(UTF8ToString(language), UTF8ToString(name), UTF8ToString(board), UTF8ToString(keys),
                       UTF8ToString(again), UTF8ToString(stopped));
});
// clang-format on

namespace olv {
namespace {

// During a search the page gets its turn once 2 ms have passed, as the desktop's window does.
constexpr double kDispatchEveryMs = 2.0;

// The modifiers held with a key, as bits of the page's third number.
constexpr int32_t kCtrlHeld = 1;
constexpr int32_t kShiftHeld = 2;

// The reasons the page's script gives for a storage failure.
constexpr int32_t kStorageMissing = -1;
constexpr int32_t kStorageDamaged = -3;
// What the game reads for a damaged stored value: bytes it never writes (no settings value in range, no
// character of a record), so that the game takes it as the desktop takes a damaged file: the settings'
// defaults, and a save replaces it whole.
constexpr uint8_t kDamagedByte = 0xFF;

bool ToMouseButton(int32_t code, MouseButton& button) {
    switch (code) {
    case 0:
        button = MouseButton::Left;
        return true;
    case 1:
        button = MouseButton::Middle;
        return true;
    case 2:
        button = MouseButton::Right;
        return true;
    default:
        return false; // the side buttons mean nothing to the game
    }
}

// The page's numbers as the game's key; anything it does not know is KeyCode::Other.
KeyPress ToKeyPress(const WebEvent& event) {
    KeyPress key;
    const bool known = event.A >= 0 && event.A <= static_cast<int32_t>(KeyCode::End);
    key.Code = known ? static_cast<KeyCode>(event.A) : KeyCode::Other;
    const bool letter = event.B >= 'a' && event.B <= 'z';
    const bool digit = event.B >= '0' && event.B <= '9';
    if (key.Code == KeyCode::Character) {
        if (letter || digit) {
            key.Character = static_cast<char>(event.B);
        } else {
            key.Code = KeyCode::Other;
        }
    }
    key.Ctrl = (event.C & kCtrlHeld) != 0;
    key.Shift = (event.C & kShiftHeld) != 0;
    return key;
}

// Marks the game as suspended while the page runs (ASYNCIFY): a call into the game meanwhile (the page
// being left) must not suspend it again.
class Suspension {
public:
    explicit Suspension(bool& suspended) : suspended_(suspended) { suspended_ = true; }
    ~Suspension() { suspended_ = false; }
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;

private:
    bool& suspended_;
};

// Takes the first event queued (take is olv_take_event) or the first key (olv_take_key).
bool TakeEvent(WebEvent& event, int32_t (*take)(int32_t*) = olv_take_event) {
    int32_t fields[3] = {0, 0, 0};
    event.Kind = static_cast<WebEventKind>(take(fields));
    event.A = fields[0];
    event.B = fields[1];
    event.C = fields[2];
    return event.Kind != WebEventKind::None;
}

// The page's number for a kind of sentence (shell.html's say).
int32_t SentenceKind(Importance importance) {
    switch (importance) {
    case Importance::Step:
        return 0;
    case Importance::Event:
        return 1;
    case Importance::Answer:
        return 2;
    }
    return 1;
}

} // namespace

WebPlatform::WebPlatform() = default;
WebPlatform::~WebPlatform() = default;

void WebPlatform::UseBrowsersLanguage() {
    // 1. The catalogue of the first language the browser asks for that has one.
    std::vector<uint8_t> bytes(1024);
    const int32_t size =
        std::max<int32_t>(0, olv_languages(bytes.data(), static_cast<int32_t>(bytes.size())));
    const std::vector<std::string> wanted = SplitAt(std::string(bytes.begin(), bytes.begin() + size), '\n');
    const EmbeddedCatalogue* const end = kCatalogues + kCatalogueCount;
    const auto embedded = [&](const std::string& name) {
        return std::find_if(kCatalogues, end,
                            [&](const EmbeddedCatalogue& catalogue) { return name == catalogue.Name; });
    };
    const std::string name =
        ChooseCatalogue(wanted, [&](const std::string& language) { return embedded(language) != end; });
    UseCatalogue(nullptr);
    if (!name.empty()) {
        const EmbeddedCatalogue& found = *embedded(name);
        auto catalogue = std::make_unique<Catalogue>();
        std::string error;
        // Made by the build from the same files as the desktop's, so only a broken build fails here.
        if (catalogue->Read(std::vector<uint8_t>(found.Bytes, found.Bytes + found.Size), error)) {
            UseCatalogue(std::move(catalogue));
        }
    }
    // 2. The page's own words: its name for screen readers, its board's, the keys, and its last messages.
    olv_page_words(
        // TRANSLATORS: the page's name for screen readers: the game's name and what it is.
        WordsLanguage().c_str(), _("Olvendra, Reversi"),
        // TRANSLATORS: the name of the page's board for screen readers, a grid of 64 squares.
        _("Board"),
        // TRANSLATORS: the page's keys, read by screen readers with its name. The letters are
        // the keys' own; "d3" is a square's name as typed; Ctrl is the Control key.
        _("Enter opens the menu and plays, Escape goes back. Arrows move, or type a square such as "
          "d3; Shift and an arrow reads a line. L legal squares, I counts, M last moves, W where you "
          "are, P again, V brief or full words, S words on or off, Ctrl silence."),
        // TRANSLATORS: on the page, over the last picture of a game that has ended.
        _("Click to play again"),
        // TRANSLATORS: the page's message when the game stopped on an error it cannot mend.
        _("Olvendra stopped"));
}

bool WebPlatform::LoadAssets(std::string& error) {
    Bitmap icon;
    std::string reason;
    if (!LoadIconAsset(32, icon, reason)) {
        error = Format(_("The icon \"MAINICON\" is missing or damaged: %1$s"), {reason});
        return false;
    }
    ToRgba(icon, 0, 0, icon.Width, icon.Height);
    olv_set_icon(rgba_.data(), icon.Width, icon.Height);
    for (const char* name :
         {"SELECT", "FADE", "MES", "WIN", "LOSE", "NORMAL01", "WOODY01", "PLATE01", "TATAMI01", "MAVRIL01",
          "NORMAL02", "WOODY02", "PLATE02", "TATAMI02", "MAVRIL02"}) {
        Wave wave;
        if (!LoadWaveAsset(name, wave, reason)) {
            error = Format(_("The sound \"%1$s\" is missing or damaged: %2$s"), {name, reason});
            return false;
        }
        olv_add_sound(name, wave.Samples.data(), static_cast<int32_t>(wave.Samples.size()), wave.SampleRate);
    }
    return true;
}

void WebPlatform::Run() {
    if (sink_ != nullptr) sink_->FormPaint();
    while (!closing_) {
        PublishCells();
        {
            const Suspension suspension(suspended_);
            olv_wait_for_event();
        }
        DispatchQueued();
    }
}

void WebPlatform::ShowEnded() {
    olv_show_ended();
}

void WebPlatform::DrawOnWindow(const Bitmap& source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                               int32_t y) {
    if (!ClipCopy(kWindowSize, kWindowSize, x, y, source.Width, source.Height, sx, sy, w, h)) return;
    ToRgba(source, sx, sy, w, h);
    olv_draw(rgba_.data(), w, h, x, y);
    // A whole frame shows a settled position; the pieces of an animation do not.
    if (w == kWindowSize && h == kWindowSize) PublishCells();
}

void WebPlatform::PublishCells() {
    if (!CellsNow) return;
    BoardCells cells = CellsNow();
    if (cells == published_) return;
    std::string names;
    if (cells.Shown) {
        for (const std::string& name : cells.Names) names += name + "\n";
    }
    olv_board(names.c_str(), cells.Active);
    if (cells.Active >= 0 && cells.Active != published_.Active) activeMoved_ = true;
    published_ = std::move(cells);
}

void WebPlatform::ToRgba(const Bitmap& source, int32_t sx, int32_t sy, int32_t w, int32_t h) {
    // The canvas takes red, green, blue and opacity; the bitmap holds blue, green, red.
    rgba_.resize(static_cast<size_t>(w) * h * 4);
    uint8_t* out = rgba_.data();
    for (int32_t row = 0; row < h; ++row) {
        const uint8_t* in = source.PixelAt(sx, sy + row);
        for (int32_t i = 0; i < w; ++i, in += 3, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    }
}

void WebPlatform::ProcessMessages() {
    // The page's input reaches the queue only while the game lets the page run.
    {
        const Suspension suspension(suspended_);
        olv_yield();
    }
    DispatchQueued();
}

void WebPlatform::DispatchQueued() {
    lastDispatchMs_ = emscripten_get_now();
    WebEvent event;
    while (!closing_ && TakeEvent(event)) Dispatch(event);
}

void WebPlatform::Dispatch(const WebEvent& event) {
    MouseButton button{};
    switch (event.Kind) {
    case WebEventKind::MouseDown:
        if (!ToMouseButton(event.A, button)) break;
        // The held buttons come from the order of the events, as on the desktop.
        if (button == MouseButton::Left) leftHeld_ = true;
        if (sink_ != nullptr) sink_->FormMouseDown(button, leftHeld_ ? ssLeft : 0, event.B, event.C);
        break;
    case WebEventKind::MouseUp:
        if (event.A == 0) leftHeld_ = false;
        break;
    case WebEventKind::MouseMove:
        if (sink_ != nullptr) sink_->FormMouseMove(leftHeld_ ? ssLeft : 0, event.A, event.B);
        break;
    case WebEventKind::KeyDown:
        if (sink_ != nullptr) sink_->FormKeyDown(ToKeyPress(event));
        break;
    case WebEventKind::Wheel:
        if (event.A != 0 && sink_ != nullptr) sink_->FormMouseWheel(event.A);
        break;
    case WebEventKind::None:
        break;
    }
}

bool WebPlatform::ProcessMessagesInSearch() {
    if (closing_) return true;
    if (emscripten_get_now() - lastDispatchMs_ < kDispatchEveryMs) return false;
    ProcessMessages();
    return true;
}

void WebPlatform::Sleep(int32_t ms) {
    // The page goes on running. A key pressed meanwhile wakes the game, which hands it over at once and
    // sleeps on for the rest; every other event waits for the game's next dispatch.
    const double end = emscripten_get_now() + ms;
    for (double left = ms; left > 0 && !closing_; left = end - emscripten_get_now()) {
        {
            const Suspension suspension(suspended_);
            olv_sleep(static_cast<int32_t>(std::ceil(left)));
        }
        WebEvent key;
        while (!closing_ && TakeEvent(key, olv_take_key)) {
            if (sink_ != nullptr) sink_->FormKeyInWait(ToKeyPress(key));
        }
    }
    olv_sleep_over();
}

void WebPlatform::PlaySound(const std::string& name) {
    olv_play_sound(name.c_str());
}

void WebPlatform::Say(const std::string& text, Importance importance) {
    // The square the cursor has just moved to (a step, or the answer to a typed square that cannot be
    // played) is said by the screen reader from the board's active cell, which moved there with the frame
    // drawn before the sentence: the live regions do not say it a second time.
    const bool cellSaysIt = importance != Importance::Event && activeMoved_ && published_.Active >= 0 &&
                            text == published_.Names[static_cast<size_t>(published_.Active)] + ".";
    activeMoved_ = false;
    olv_say(cellSaysIt ? "" : text.c_str(), SentenceKind(importance));
}

void WebPlatform::Silence() {
    olv_silence();
}

void WebPlatform::ShowError(const std::string& title, const std::string& message) {
    olv_show_error(title.c_str(), message.c_str());
}

FileRead WebPlatform::ReadFile(const std::string& name, size_t limit, std::vector<uint8_t>& bytes,
                               std::string& error) {
    bytes.assign(limit, 0);
    const int32_t read = olv_storage_read(name.c_str(), bytes.data(), static_cast<int32_t>(limit));
    if (read == kStorageMissing) {
        bytes.clear();
        return FileRead::Missing;
    }
    if (read == kStorageDamaged) {
        bytes.assign(limit, kDamagedByte);
        return FileRead::Read;
    }
    if (read < 0) {
        bytes.clear();
        // TRANSLATORS: why the page cannot read its settings or its game.
        error = _("the browser does not let the page read its local storage");
        return FileRead::Failed;
    }
    bytes.resize(static_cast<size_t>(read));
    return FileRead::Read;
}

std::string WebPlatform::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (olv_storage_write(name.c_str(), bytes.data(), static_cast<int32_t>(bytes.size())) != 0)
        // TRANSLATORS: why the page cannot keep its settings or its game.
        return _("the browser does not let the page keep it in its local storage");
    if (locked_.count(name) != 0 && !suspended_) {
        const Suspension suspension(suspended_);
        olv_count_write(name.c_str());
    }
    return "";
}

std::string WebPlatform::LockFile(const std::string& name) {
    // Two seconds, as on the desktop: far longer than another page's save takes, short enough to wait.
    constexpr int32_t kLockWaitMs = 2000;
    // What the page's lockFile answers.
    constexpr int32_t kLockHeld = 0;
    constexpr int32_t kLockTaken = 1;
    // The page is being left while the game waits (its last save): the game cannot wait again inside a
    // wait, and the page is gone before a lock could be granted. That save goes unlocked.
    if (suspended_) return "";
    int32_t answer = kLockHeld;
    {
        const Suspension suspension(suspended_);
        answer = olv_lock_file(name.c_str(), kLockWaitMs);
    }
    if (answer == kLockHeld) {
        locked_.insert(name);
        return "";
    }
    // TRANSLATORS: why the page saves its settings without their lock: another tab of the game holds it.
    if (answer == kLockTaken) return _("another page of the game holds its lock");
    // Without Web Locks no page can keep another out; this one goes on alone, as before there were locks.
    return "";
}

LockTry WebPlatform::TryLockFile(const std::string& name, std::string& error) {
    // What the page's lockFile answers, as for LockFile; no wait at all.
    constexpr int32_t kLockHeld = 0;
    constexpr int32_t kLockTaken = 1;
    if (suspended_) {
        // TRANSLATORS: why the page keeps its game without its lock.
        error = _("the page is being left");
        return LockTry::Failed;
    }
    int32_t answer = kLockHeld;
    {
        const Suspension suspension(suspended_);
        answer = olv_lock_file(name.c_str(), 0);
    }
    // Held for as long as the page lives. Not among locked_: only one page ever writes the file, so its
    // writes need no count for the next holder to catch up with.
    if (answer == kLockHeld) return LockTry::Taken;
    if (answer == kLockTaken) return LockTry::HeldElsewhere;
    // TRANSLATORS: why the page keeps its game without its lock; Web Locks are the browser's locks.
    error = _("the browser gives the page no Web Locks here");
    return LockTry::Failed;
}

void WebPlatform::UnlockFile(const std::string& name) {
    locked_.erase(name);
    olv_unlock_file(name.c_str());
}

std::string WebPlatform::ClipboardText(size_t limit) {
    std::vector<uint8_t> bytes(limit);
    const int32_t size = olv_pasted_text(bytes.data(), static_cast<int32_t>(limit));
    return std::string(bytes.begin(), bytes.begin() + std::max<int32_t>(size, 0));
}

void WebPlatform::SetClipboardText(const std::string& text) {
    olv_set_copy_text(text.c_str());
}

} // namespace olv
