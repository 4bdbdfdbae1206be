// The game's services in a web page: the canvas, the page's events, waits, Web Audio and local storage.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/platform/Platform.h"
#include "web/BoardCells.h"

namespace olv {

// What the page's script queues for the game, in the order the browser delivered it. Each is a kind and
// up to three numbers; a new kind of event (a key) is one more entry here and one more case in Dispatch.
enum class WebEventKind : int32_t {
    None = 0,
    MouseDown = 1, // button (0 left, 1 middle, 2 right), x, y in game pixels
    MouseUp = 2,   // button
    MouseMove = 3, // x, y in game pixels
    KeyDown = 4,   // the key (KeyCode), the character for KeyCode::Character, the modifiers held (1
                   // Control, 2 Shift)
    Wheel = 5,     // the wheel's steps away from the player
};

struct WebEvent {
    WebEventKind Kind = WebEventKind::None;
    int32_t A = 0, B = 0, C = 0;
};

class WebPlatform final : public Platform {
public:
    WebPlatform();
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // The words in the first of the browser's languages that has a catalogue, English where none has; the
    // page's lang attribute and its own words follow. Called first, before anything is said.
    void UseBrowsersLanguage();
    // Gives the page the game's icon and hands every sound to the page's script, which plays it through
    // Web Audio once the player has pressed. False with a message naming the asset that cannot be loaded.
    bool LoadAssets(std::string& error);
    // Draws the first frame and handles the page's events until Close.
    void Run();
    // The page shows the last frame dimmed, with "Click to play again".
    void ShowEnded();
    // Runs when the page is being left, so that what the player set is kept (as a window-manager close
    // does on the desktop).
    std::function<void()> OnPageHide;
    // The cells of the page's hidden board as the game stands; asked after every whole frame drawn and
    // before each wait for input, never in the middle of an animation or a search.
    std::function<BoardCells()> CellsNow;

    void SetEventSink(WindowEvents* sink) override { sink_ = sink; }
    void DrawOnWindow(const Bitmap& source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                      int32_t y) override;
    void ProcessMessages() override;
    bool ProcessMessagesInSearch() override;
    void Sleep(int32_t ms) override;
    void PlaySound(const std::string& name) override;
    void SetTopmost() override {}
    void Close() override { closing_ = true; }
    // A page cannot be moved by its content: the press is consumed and nothing happens.
    void DragWindow(int32_t, int32_t) override {}
    void ShowError(const std::string& title, const std::string& message) override;
    FileRead ReadFile(const std::string& name, size_t limit, std::vector<uint8_t>& bytes,
                      std::string& error) override;
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) override;
    std::string LockFile(const std::string& name) override;
    void UnlockFile(const std::string& name) override;
    // Through the page's Web Locks too: the pages of the game in other tabs are its other copies.
    LockTry TryLockFile(const std::string& name, std::string& error) override;
    // The text of the browser's last paste event, which the page hands over with the Ctrl+V it queues.
    std::string ClipboardText(size_t limit) override;
    // The text that the browser's copy event being handled puts on the clipboard.
    void SetClipboardText(const std::string& text) override;
    // Into the page's hidden live regions, which screen readers read; they hold only the newest words
    // (see shell.html's say).
    void Say(const std::string& text, Importance importance) override;
    // Empties the live regions. Screen readers stop their own speech at the Control key that asks this.
    void Silence() override;
    // A page cannot tell whether a screen reader runs, and its hidden words cost a sighted player
    // nothing: they are on unless the player turned them off.
    SpeechWish SpeechWanted() const override { return SpeechWish::ScreenReader; }

private:
    // Runs the handlers of the events queued now; those that arrive meanwhile wait for the next call.
    void DispatchQueued();
    void Dispatch(const WebEvent& event);
    // The w x h rectangle at (sx, sy) of source in rgba_, as the page's canvases take it.
    void ToRgba(const Bitmap& source, int32_t sx, int32_t sy, int32_t w, int32_t h);
    // Hands the page the board's cells when they differ from those it has.
    void PublishCells();

    WindowEvents* sink_ = nullptr;
    bool closing_ = false;
    bool leftHeld_ = false;        // from the order of the button events
    bool suspended_ = false;       // the game waits for the page (ASYNCIFY), which may call into it meanwhile
    std::set<std::string> locked_; // the files whose lock this page holds
    double lastDispatchMs_ = 0;
    std::vector<uint8_t> rgba_; // the rectangle being drawn, as the canvas takes it
    BoardCells published_;      // what the page's hidden board shows
    bool activeMoved_ = false;  // its active cell moved to another square since the last sentence
};

} // namespace olv
