// The desktop services of the game on SDL2: the window, its events, waits, sounds, files and quitting.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/Speech.h"
#include "app/Trace.h"
#include "app/platform/Assets.h"
#include "app/platform/Platform.h"

struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace olv {

// The sounds the game plays, all loaded when the platform opens.
extern const char* const kSoundNames[15];

// Sound is played at one rate: 22050 samples a second, unsigned 8 bits, mono.
constexpr int32_t kAudioRate = 22050;

// A sound brought to another sample rate by repeating or skipping samples (11025 to 22050 doubles each).
std::vector<uint8_t> Resample(const Wave& wave, int32_t rate);

// Whether SDL found a display to show the window on (X11 or Wayland), or the user chose the driver with
// SDL_VIDEODRIVER. Without a display SDL 2.26 quietly picks a driver that shows nothing.
bool HasRealDisplay(const char* driver, const char* requested);

// What the command line asks of the platform.
struct SdlOptions {
    int32_t Scale = 0;       // 1 to 4 from --scale; 0 leaves the choice to the environment and the desktop
    bool FitToScreen = true; // lower the scale until the window fits the screen's usable area
    bool Mute = false;       // no sound: the sound device is never opened
    bool Speak = false;      // --speak: the game's words are spoken, whatever was chosen before
};

class SdlPlatform final : public Platform {
public:
    explicit SdlPlatform(const SdlOptions& options = SdlOptions());
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Starts SDL's video (on X11 a lost display then ends the program: EndOnLostDisplay), chooses the
    // scale s (ChooseScale; its warnings go to stderr) and creates the hidden, borderless, topmost
    // 360s x 360s window, placed by PlaceWindow: centred, its close box on a screen too small for it.
    // False with a message for the player when there is no display or SDL fails.
    bool Open(std::string& error);
    // Gives the window its icons, loads and converts every sound once and opens the sound device (unless
    // muted); without a device the game is silent. False with a message naming the asset that cannot be
    // loaded.
    bool LoadAssets(std::string& error);
    // Shows the window and runs the event loop until Close or a quit request.
    void Run();

    // Termination signals (SIGTERM, SIGINT, SIGHUP) request a quit instead of killing the program;
    // SIGXFSZ is ignored, so that a write beyond the file-size limit fails instead.
    static void CatchQuitSignals();

    void SetEventSink(WindowEvents* sink) override { sink_ = sink; }
    void DrawOnWindow(const Bitmap& source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                      int32_t y) override;
    void ProcessMessages() override;
    bool ProcessMessagesInSearch() override;
    void Sleep(int32_t ms) override;
    void PlaySound(const std::string& name) override;
    void SetTopmost() override;
    void Close() override;
    void DragWindow(int32_t X, int32_t Y) override;
    void ShowError(const std::string& title, const std::string& message) override;
    bool QuitRequested() const override;
    FileRead ReadFile(const std::string& name, size_t limit, std::vector<uint8_t>& bytes,
                      std::string& error) override;
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) override;
    std::string LockFile(const std::string& name) override;
    void UnlockFile(const std::string& name) override;
    LockTry TryLockFile(const std::string& name, std::string& error) override;
    std::string ClipboardText(size_t limit) override;
    void SetClipboardText(const std::string& text) override;
    // Through speech-dispatcher (app/Speech.h), on a thread of its own, which decides what is cut off.
    void Say(const std::string& text, Importance importance) override;
    void Silence() override;
    void DropWords(Stale what) override;
    bool SetSpeechRate(int32_t rate) override;
    // --speak, else a screen reader the desktop reports (app/ScreenReader.h), asked once.
    SpeechWish SpeechWanted() const override;

    SDL_Window* Window() const { return window_; }
    bool Closing() const { return closing_; }
    // Every pixel of the game is an s x s block on the window; presses arrive divided by s.
    int32_t Scale() const { return scale_; }
    const std::string& ScaleReason() const { return scaleReason_; }
    bool SoundOpen() const { return audio_ != 0; }
    // The SDL audio device the sounds are queued on (0: none), for tests that look at the queue.
    uint32_t SoundDevice() const { return audio_; }

private:
    void Dispatch(const SDL_Event& event);
    void ChooseWindowScale(const char* driver);
    // The rectangle in the window's pixel format, each pixel widened to an s x s block.
    void CopyScaled(SDL_Surface* surface, const Bitmap& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                    int32_t x, int32_t y);
    bool SetIcons(std::string& error);
    bool OpenSound(std::string& error);
    // Moves SDL's events into its queue and notes a close request among them, dispatching nothing.
    void WatchForQuit();
    // Hands every key waiting in the queue to FormKeyInWait, during a wait.
    void KeysInWait();
    // Keeps the window painted while a drag or a wait holds the event loop; mouse events are dropped.
    void HandleWindowEventsOnly();

    SdlOptions options_;
    int32_t scale_ = 1;
    std::string scaleReason_;
    int32_t pressX_ = 0; // the last press in window pixels, where a drag of the window grips it
    int32_t pressY_ = 0;
    std::vector<uint8_t> scaleScratch_; // a rectangle in the window's format, before it is widened
    SDL_Window* window_ = nullptr;
    WindowEvents* sink_ = nullptr;
    bool shown_ = false;
    bool closing_ = false;
    bool quit_ = false;
    Trace trace_; // lines for the tests that drive the real window; off unless OLVENDRA_TRACE is set
    bool leftHeld_ = false; // from the order of the button events, not from the current pointer state
    int64_t lastDispatchNs_ = 0;
    uint32_t audio_ = 0; // 0: no sound device, the game plays silently
    std::map<std::string, std::vector<uint8_t>> sounds_;
    std::map<std::string, int> locks_; // file name -> the descriptor that holds its lock
    mutable int screenReader_ = -1;    // -1 until asked, then 0 or 1
    Speech speech_;
};

} // namespace olv
