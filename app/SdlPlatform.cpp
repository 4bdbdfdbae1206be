// The desktop services of the game on SDL2: the window, its events, waits, sounds, files and quitting.
#include "app/SdlPlatform.h"

#include <SDL.h>
#include <algorithm>
#include <cassert>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <unistd.h>

#include "app/PosixFiles.h"
#include "app/Scale.h"
#include "app/ScreenReader.h"
#include "app/WindowPlace.h"
#include "app/X11Dpi.h"
#include "app/X11Icons.h"
#include "app/X11Lost.h"
#include "app/platform/Translation.h"

namespace olv {

const char* const kSoundNames[15] = {
    "SELECT",   "FADE",     "MES",      "WIN",     "LOSE",    "NORMAL01", "WOODY01",  "PLATE01",
    "TATAMI01", "MAVRIL01", "NORMAL02", "WOODY02", "PLATE02", "TATAMI02", "MAVRIL02",
};

namespace {

// Set by the termination signals; read by QuitRequested.
volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void OnQuitSignal(int) {
    gQuitSignal = 1;
}

// During the search, pumping only when 2 ms have passed keeps the dispatch out of its cost (pumping X
// costs 1-2 us, some 50 nodes), while paints and drags are still handled within a few milliseconds. The
// game dispatches in full before and after each search, so a short search still handles every event.
constexpr int64_t kDispatchEveryNs = 2'000'000;
// A long wait still notices a request to quit, and answers a key, within this time.
constexpr int64_t kSleepSliceMs = 10;
// How long the start waits for the session bus to take a connection.
constexpr int kBusAnswerMs = 1000;
// The drag follows the pointer at about 200 moves a second.
constexpr uint32_t kDragStepMs = 5;
// 512 samples at 22050 Hz: a new sound cuts off the old one within 23 ms.
constexpr uint16_t kAudioBufferSamples = 512;

int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool ToMouseButton(uint8_t sdlButton, MouseButton& button) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        button = MouseButton::Left;
        return true;
    case SDL_BUTTON_RIGHT:
        button = MouseButton::Right;
        return true;
    case SDL_BUTTON_MIDDLE:
        button = MouseButton::Middle;
        return true;
    default:
        return false; // the side buttons mean nothing to the game
    }
}

// The keys the game knows; every other key reaches it as KeyCode::Other.
KeyPress ToKeyPress(const SDL_Keysym& key) {
    KeyPress press;
    press.Ctrl = (key.mod & KMOD_CTRL) != 0;
    press.Shift = (key.mod & KMOD_SHIFT) != 0;
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        press.Code = KeyCode::Character;
        press.Character = static_cast<char>('a' + (sym - SDLK_a));
    } else if (sym >= SDLK_0 && sym <= SDLK_9) {
        press.Code = KeyCode::Character;
        press.Character = static_cast<char>('0' + (sym - SDLK_0));
    } else if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
        press.Code = KeyCode::Character;
        press.Character = static_cast<char>('1' + (sym - SDLK_KP_1));
    } else {
        switch (sym) {
        case SDLK_UP:
            press.Code = KeyCode::Up;
            break;
        case SDLK_DOWN:
            press.Code = KeyCode::Down;
            break;
        case SDLK_LEFT:
            press.Code = KeyCode::Left;
            break;
        case SDLK_RIGHT:
            press.Code = KeyCode::Right;
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            press.Code = KeyCode::Enter;
            break;
        case SDLK_SPACE:
            press.Code = KeyCode::Space;
            break;
        case SDLK_ESCAPE:
            press.Code = KeyCode::Escape;
            break;
        case SDLK_BACKSPACE:
            press.Code = KeyCode::Backspace;
            break;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            press.Code = KeyCode::Control;
            break;
        case SDLK_HOME:
            press.Code = KeyCode::Home;
            break;
        case SDLK_END:
            press.Code = KeyCode::End;
            break;
        case SDLK_PLUS:
        case SDLK_EQUALS: // plus with Shift on many layouts
        case SDLK_KP_PLUS:
            press.Code = KeyCode::Character;
            press.Character = '+';
            break;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            press.Code = KeyCode::Character;
            press.Character = '-';
            break;
        default:
            break;
        }
    }
    return press;
}

// The game pixel that holds a window pixel: rounded down, also left of and above the window during a drag.
int32_t ToGamePixel(int32_t windowPixel, int32_t scale) {
    return windowPixel >= 0 ? windowPixel / scale : -((-windowPixel + scale - 1) / scale);
}

std::optional<std::string> EnvValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// Each of the w pixels of in (of N bytes) written `scale` times in a row to out.
template <int N> void WidenRow(const uint8_t* in, uint8_t* out, int32_t w, int32_t scale) {
    for (int32_t i = 0; i < w; ++i, in += N) {
        for (int32_t k = 0; k < scale; ++k, out += N) std::memcpy(out, in, N);
    }
}

void WidenRow(const uint8_t* in, uint8_t* out, int32_t w, int32_t scale, int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 4:
        WidenRow<4>(in, out, w, scale);
        break;
    case 3:
        WidenRow<3>(in, out, w, scale);
        break;
    case 2:
        WidenRow<2>(in, out, w, scale);
        break;
    default:
        WidenRow<1>(in, out, w, scale);
        break;
    }
}

// Centred on the first display, the one the scale was chosen for; on a screen too small for it, with
// its close box still on the screen.
WindowPlace PlaceOnFirstDisplay(int32_t size) {
    SDL_Rect bounds{};
    SDL_Rect usable{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) return {0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = bounds;
    return PlaceWindow(size, size, {bounds.x, bounds.y, bounds.w, bounds.h},
                       {usable.x, usable.y, usable.w, usable.h});
}

} // namespace

std::vector<uint8_t> Resample(const Wave& wave, int32_t rate) {
    if (wave.SampleRate <= 0 || rate <= 0) return {};
    if (wave.SampleRate == rate) return wave.Samples;
    const auto count =
        static_cast<size_t>(static_cast<uint64_t>(wave.Samples.size()) * rate / wave.SampleRate);
    std::vector<uint8_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        out[i] = wave.Samples[static_cast<size_t>(static_cast<uint64_t>(i) * wave.SampleRate / rate)];
    }
    return out;
}

bool HasRealDisplay(const char* driver, const char* requested) {
    if (requested != nullptr && requested[0] != '\0') return true; // the user chose the driver
    return driver != nullptr && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

SdlPlatform::SdlPlatform(const SdlOptions& options) : options_(options) {}

SdlPlatform::~SdlPlatform() {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlPlatform::CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // file reads and writes carry on; the flag is looked at between them
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    // Beyond the file-size limit (ulimit -f) a write then fails with EFBIG, and the save reports it,
    // instead of the signal killing the program before the settings are saved.
    std::signal(SIGXFSZ, SIG_IGN);
}

bool SdlPlatform::Open(std::string& error) {
    // 0. SDL sets its input methods (IBus, Fcitx) up over the session bus as its video starts, and waits
    //    for the bus without a limit; so would the screen reader's check. A bus that neither answers nor
    //    refuses within a second is hidden from both; one that answers is theirs as before.
    if (ProbeSessionBus(kBusAnswerMs) == SessionBus::Silent) {
        std::fprintf(
            stderr, "%s\n",
            // TRANSLATORS: the desktop's message bus (D-Bus) did not answer within a second at the start.
            _("Olvendra: the session bus does not answer; the game goes on without it."));
        HideSessionBus();
    }
    // 1. Hints that must be set before SDL starts: our own signal handling; a plain surface (the GL-backed
    //    one costs ten times as much per update); the first press on an unfocused window counts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Olvendra");
    // The desktop entry's StartupWMClass names this class, whatever the binary is called.
    setenv("SDL_VIDEO_X11_WMCLASS", "olvendra", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const bool noDisplay = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
        // TRANSLATORS: the game was started where no desktop is; DISPLAY and WAYLAND_DISPLAY are the
        // variables that name one, and stay as they are.
        error = noDisplay ? _("Olvendra needs a graphical display (X11 or Wayland): neither DISPLAY nor "
                              "WAYLAND_DISPLAY is set. Start it from a desktop session (or set DISPLAY).")
                          // TRANSLATORS: %1$s is SDL's reason.
                          : Format(_("Olvendra could not start its video: %1$s"), {SDL_GetError()});
        return false;
    }
    // 2. Without a display SDL quietly falls back to a driver that shows nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!HasRealDisplay(driver, std::getenv("SDL_VIDEODRIVER"))) {
        // TRANSLATORS: no display could be opened; %1$s is the name of the video driver SDL fell back to.
        error = Format(_("Olvendra needs a graphical display (X11 or Wayland): none could be opened, and SDL "
                         "chose its invisible \"%1$s\" video driver. Start it from a desktop session (or set "
                         "DISPLAY)."),
                       {driver != nullptr ? driver : ""});
        return false;
    }
    // Losing the X server or the window ends the program with one line and status 1, not Xlib's exit.
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) EndOnLostDisplay();
    // 3. The scale, and the window at that scale: shown by Run once the game has built its first frame.
    ChooseWindowScale(driver);
    const int32_t size = kWindowSize * scale_;
    const WindowPlace place = PlaceOnFirstDisplay(size);
    window_ = SDL_CreateWindow("Olvendra", place.X, place.Y, size, size,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        // TRANSLATORS: %1$s is SDL's reason.
        error = Format(_("Olvendra could not create its window: %1$s"), {SDL_GetError()});
        return false;
    }
    return true;
}

void SdlPlatform::ChooseWindowScale(const char* driver) {
    ScaleInputs in;
    in.Option = options_.Scale;
    in.EnvScale = EnvValue("OLVENDRA_SCALE");
    in.GdkScale = EnvValue("GDK_SCALE");
    in.Kind = SessionOf(driver, std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"));
    if (in.Kind == Session::X11) in.XftDpi = ReadXftDpi();
    // The window is centred on the first display, so that is the one it must fit.
    SDL_Rect usable{};
    if (options_.FitToScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        in.UsableWidth = usable.w;
        in.UsableHeight = usable.h;
    }
    const ScaleChoice choice = ChooseScale(in);
    for (const std::string& warning : choice.Warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    scale_ = choice.Scale;
    scaleReason_ = choice.Reason;
}

bool SdlPlatform::SetIcons(std::string& error) {
    Bitmap small;
    Bitmap large;
    std::string reason;
    if (!LoadIconAsset(16, small, reason) || !LoadIconAsset(32, large, reason)) {
        // TRANSLATORS: a picture kept inside the program cannot be read; %1$s is the reason.
        error = Format(_("The icon \"MAINICON\" is missing or damaged: %1$s"), {reason});
        return false;
    }
    // SDL keeps one image; on X11 the window property below then offers both sizes.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(large.Pixels.data(), large.Width, large.Height, 24,
                                                           large.Width * 3, SDL_PIXELFORMAT_BGR24);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    SetX11Icons(window_, {&small, &large});
    return true;
}

bool SdlPlatform::LoadAssets(std::string& error) {
    return SetIcons(error) && OpenSound(error);
}

bool SdlPlatform::OpenSound(std::string& error) {
    // 1. Every sound, brought to the device's rate once here rather than at each play.
    for (const char* name : kSoundNames) {
        Wave wave;
        std::string reason;
        if (!LoadWaveAsset(name, wave, reason)) {
            // TRANSLATORS: a sound kept inside the program (%1$s, its name) cannot be read; %2$s is the
            // reason.
            error = Format(_("The sound \"%1$s\" is missing or damaged: %2$s"), {name, reason});
            return false;
        }
        sounds_[name] = Resample(wave, kAudioRate);
    }
    // 2. One device for all sounds; without one the game plays silently.
    if (options_.Mute) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "%s\n",
                     // TRANSLATORS: %1$s is SDL's reason.
                     Format(_("Olvendra: no sound (%1$s); playing silently."), {SDL_GetError()}).c_str());
        return true;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_U8;
    want.channels = 1;
    want.samples = kAudioBufferSamples;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audio_ == 0) {
        std::fprintf(
            stderr, "%s\n",
            // TRANSLATORS: %1$s is SDL's reason.
            Format(_("Olvendra: no sound device (%1$s); playing silently."), {SDL_GetError()}).c_str());
        return true;
    }
    SDL_PauseAudioDevice(audio_, 0);
    return true;
}

void SdlPlatform::Run() {
    SDL_ShowWindow(window_);
    shown_ = true;
    // The first frame, in case the window manager sends no exposure for the new window.
    if (sink_ != nullptr) sink_->FormPaint();
    // Waiting in short steps notices a termination signal even when no event comes.
    while (!closing_ && !QuitRequested()) {
        SDL_Event event;
        if (SDL_PollEvent(&event) == 0) {
            trace_.Idle();
            if (SDL_WaitEventTimeout(&event, 100) == 0) continue;
        }
        Dispatch(event);
    }
    if (QuitRequested()) trace_.Quit();
}

void SdlPlatform::ProcessMessages() {
    if (window_ == nullptr) return;
    SDL_PumpEvents();
    lastDispatchNs_ = MonotonicNs();
    // Only what is queued now: events that arrive while the handlers run wait for the next dispatch.
    int pending = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event event;
    while (pending-- > 0 && !closing_ && !QuitRequested() &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        Dispatch(event);
    }
}

void SdlPlatform::Dispatch(const SDL_Event& event) {
    MouseButton button{};
    if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_KEYDOWN) trace_.Handled();
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED && sink_ != nullptr) sink_->FormPaint();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (!ToMouseButton(event.button.button, button)) break;
        // The held buttons come from the order of the events: asking SDL for the pointer's state now
        // may already show the release of a quick click.
        if (button == MouseButton::Left) leftHeld_ = true;
        pressX_ = event.button.x;
        pressY_ = event.button.y;
        trace_.Press(static_cast<int32_t>(button), ToGamePixel(event.button.x, scale_),
                     ToGamePixel(event.button.y, scale_));
        // The handlers work in game pixels, whatever the scale of the window.
        if (sink_ != nullptr)
            sink_->FormMouseDown(button, leftHeld_ ? ssLeft : 0, ToGamePixel(event.button.x, scale_),
                                 ToGamePixel(event.button.y, scale_));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) leftHeld_ = false;
        break;
    case SDL_KEYDOWN:
        // A held key repeats by itself; only the press counts, so holding a key never takes back or
        // plays more than once.
        if (event.key.repeat != 0) {
            trace_.Handled();
            break;
        }
        trace_.Key(SDL_GetKeyName(event.key.keysym.sym));
        if (sink_ != nullptr) sink_->FormKeyDown(ToKeyPress(event.key.keysym));
        break;
    case SDL_MOUSEWHEEL: {
        // Some systems turn the wheel's sense round ("natural scrolling"); the game wants the hand's.
        const int32_t flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        if (event.wheel.y != 0 && sink_ != nullptr) sink_->FormMouseWheel(flip * event.wheel.y);
        break;
    }
    case SDL_MOUSEMOTION:
        if (sink_ != nullptr)
            sink_->FormMouseMove(leftHeld_ ? ssLeft : 0, ToGamePixel(event.motion.x, scale_),
                                 ToGamePixel(event.motion.y, scale_));
        break;
    default:
        break;
    }
}

void SdlPlatform::DrawOnWindow(const Bitmap& source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                               int32_t y) {
    // Once the program is asked to end, what a handler still draws would not be seen.
    if (window_ == nullptr || QuitRequested()) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    // Clipped in game pixels: the window shows 360 x 360 of them at every scale.
    if (!ClipCopy(surface->w / scale_, surface->h / scale_, x, y, source.Width, source.Height, sx, sy, w, h))
        return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (scale_ == 1) {
        uint8_t* target = static_cast<uint8_t*>(surface->pixels) +
                          static_cast<ptrdiff_t>(y) * surface->pitch +
                          static_cast<ptrdiff_t>(x) * surface->format->BytesPerPixel;
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_BGR24, source.PixelAt(sx, sy), source.Width * 3,
                          surface->format->format, target, surface->pitch);
    } else {
        CopyScaled(surface, source, sx, sy, w, h, x, y);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const SDL_Rect changed{x * scale_, y * scale_, w * scale_, h * scale_};
    SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
}

void SdlPlatform::CopyScaled(SDL_Surface* surface, const Bitmap& source, int32_t sx, int32_t sy, int32_t w,
                             int32_t h, int32_t x, int32_t y) {
    // 1. The rectangle in the window's pixel format, converted once at its own size.
    const int bytesPerPixel = surface->format->BytesPerPixel;
    const auto rowBytes = static_cast<size_t>(w) * bytesPerPixel;
    scaleScratch_.resize(rowBytes * static_cast<size_t>(h));
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_BGR24, source.PixelAt(sx, sy), source.Width * 3,
                      surface->format->format, scaleScratch_.data(), static_cast<int>(rowBytes));
    // 2. Nearest neighbour: each pixel written s times across the first of its s rows, and that row
    //    copied to the other s - 1, so the pixel art stays sharp.
    const auto pitch = static_cast<ptrdiff_t>(surface->pitch);
    uint8_t* out = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * scale_ * pitch +
                   static_cast<ptrdiff_t>(x) * scale_ * bytesPerPixel;
    for (int32_t row = 0; row < h; ++row, out += scale_ * pitch) {
        WidenRow(scaleScratch_.data() + rowBytes * static_cast<size_t>(row), out, w, scale_, bytesPerPixel);
        for (int32_t k = 1; k < scale_; ++k) std::memcpy(out + k * pitch, out, rowBytes * scale_);
    }
}

bool SdlPlatform::ProcessMessagesInSearch() {
    if (QuitRequested()) trace_.Quit();
    if (closing_ || QuitRequested()) return true;
    if (MonotonicNs() - lastDispatchNs_ < kDispatchEveryNs) return false;
    ProcessMessages();
    return true;
}

void SdlPlatform::Sleep(int32_t ms) {
    // Blocks, and dispatches nothing but keys: it looks out for a request to quit, so that the program
    // does not sit out a long message or animation before it ends, and hands each key to the game's
    // FormKeyInWait as it comes, so that the words' keys are answered at once.
    const int64_t end = MonotonicNs() + static_cast<int64_t>(ms) * 1'000'000;
    if (!QuitRequested()) trace_.Sleep(ms);
    while (!QuitRequested()) {
        const int64_t left = end - MonotonicNs();
        if (left <= 0) break;
        const int64_t sliceMs = std::min<int64_t>((left + 999'999) / 1'000'000, kSleepSliceMs);
        SDL_Delay(static_cast<uint32_t>(sliceMs));
        WatchForQuit();
        KeysInWait();
    }
    if (QuitRequested()) trace_.Quit();
    // Keys that came with the last slice. Presses stay queued, as the game has always handled them.
    WatchForQuit();
    KeysInWait();
}

void SdlPlatform::WatchForQuit() {
    if (window_ == nullptr) return;
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) quit_ = true;
}

void SdlPlatform::KeysInWait() {
    // Taken out of the queue, whatever the game does with them: a key the game cannot take during the
    // wait (a move, a take back) is dropped, since played later it would act on a screen not yet seen.
    if (window_ == nullptr || QuitRequested()) return;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN) == 1) {
        if (event.key.repeat != 0) continue;
        trace_.Key(SDL_GetKeyName(event.key.keysym.sym));
        if (sink_ != nullptr) sink_->FormKeyInWait(ToKeyPress(event.key.keysym));
    }
}

void SdlPlatform::PlaySound(const std::string& name) {
    if (QuitRequested()) return;
    const auto sound = sounds_.find(name);
    if (sound == sounds_.end()) {
        std::fprintf(stderr, "Olvendra: there is no sound named \"%s\".\n", name.c_str());
        return;
    }
    trace_.Sound(name.c_str());
    if (audio_ == 0) return;
    // Under the device's lock the callback cannot take half of the old queue after it was cleared.
    SDL_LockAudioDevice(audio_);
    SDL_ClearQueuedAudio(audio_);
    SDL_QueueAudio(audio_, sound->second.data(), static_cast<uint32_t>(sound->second.size()));
    SDL_UnlockAudioDevice(audio_);
}

void SdlPlatform::SetTopmost() {
    if (window_ != nullptr) SDL_SetWindowAlwaysOnTop(window_, SDL_TRUE);
}

void SdlPlatform::Close() {
    closing_ = true;
}

void SdlPlatform::DragWindow(int32_t X, int32_t Y) {
    if (window_ == nullptr) return;
    // The point pressed at (X, Y) stays under the pointer until the left button is released; a release
    // before the drag began (a quick click) ends it at once. The grip is the press in window pixels, exact
    // at every scale, when (X, Y) is that press.
    const int32_t gripX = ToGamePixel(pressX_, scale_) == X ? pressX_ : X * scale_;
    const int32_t gripY = ToGamePixel(pressY_, scale_) == Y ? pressY_ : Y * scale_;
    trace_.Drag();
    for (;;) {
        int pointerX = 0;
        int pointerY = 0;
        const uint32_t buttons = SDL_GetGlobalMouseState(&pointerX, &pointerY);
        if ((buttons & SDL_BUTTON_LMASK) == 0 || QuitRequested()) break;
        SDL_SetWindowPosition(window_, pointerX - gripX, pointerY - gripY);
        HandleWindowEventsOnly();
        SDL_Delay(kDragStepMs);
    }
    // The release, and the moves and presses made during the drag, belonged to it.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    leftHeld_ = false;
}

void SdlPlatform::HandleWindowEventsOnly() {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) Dispatch(event);
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) quit_ = true;
}

void SdlPlatform::ShowError(const std::string& title, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    // After a termination signal nobody waits for a message box; the line above must do.
    if (window_ == nullptr || gQuitSignal != 0) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                             shown_ ? window_ : nullptr);
}

bool SdlPlatform::QuitRequested() const {
    return quit_ || gQuitSignal != 0;
}

FileRead SdlPlatform::ReadFile(const std::string& name, size_t limit, std::vector<uint8_t>& bytes,
                               std::string& error) {
    return ReadFileStart(name, limit, bytes, error);
}

std::string SdlPlatform::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    return ReplaceFile(name, bytes);
}

std::string SdlPlatform::LockFile(const std::string& name) {
    // Two seconds: far longer than any save of another copy takes, short enough for a player to wait.
    constexpr int32_t kLockWaitMs = 2000;
    assert(locks_.count(name) == 0);
    std::string error;
    const int fd = LockFileOf(name, kLockWaitMs, error);
    if (fd < 0) return error;
    locks_[name] = fd;
    return "";
}

void SdlPlatform::Say(const std::string& text, Importance importance) {
    static const char* const kKinds[3] = {"step", "event", "answer"};
    trace_.Say(kKinds[static_cast<int>(importance)]);
    speech_.Say(text, importance);
}

void SdlPlatform::Silence() {
    trace_.Silence();
    speech_.Silence();
}

void SdlPlatform::DropWords(Stale what) {
    speech_.DropWords(what);
}

bool SdlPlatform::SetSpeechRate(int32_t rate) {
    speech_.SetRate(rate);
    return true;
}

SpeechWish SdlPlatform::SpeechWanted() const {
    if (options_.Speak) return SpeechWish::Asked;
    if (screenReader_ < 0) screenReader_ = ScreenReaderRunning() ? 1 : 0;
    return screenReader_ == 1 ? SpeechWish::ScreenReader : SpeechWish::None;
}

LockTry SdlPlatform::TryLockFile(const std::string& name, std::string& error) {
    assert(locks_.count(name) == 0);
    bool heldElsewhere = false;
    const int fd = LockFileOf(name, 0, error, &heldElsewhere);
    if (fd < 0) return heldElsewhere ? LockTry::HeldElsewhere : LockTry::Failed;
    locks_[name] = fd;
    return LockTry::Taken;
}

void SdlPlatform::UnlockFile(const std::string& name) {
    const auto held = locks_.find(name);
    if (held == locks_.end()) return;
    ::close(held->second); // closing the descriptor frees the lock
    locks_.erase(held);
}

std::string SdlPlatform::ClipboardText(size_t limit) {
    // SDL hands over a copy of the whole text, "" when there is none or it cannot be had.
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return "";
    std::string taken(text, strnlen(text, limit));
    SDL_free(text);
    return taken;
}

void SdlPlatform::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        std::fprintf(
            stderr, "%s\n",
            // TRANSLATORS: the game's record could not be copied (Ctrl+C); %1$s is SDL's reason.
            Format(_("Olvendra: the record could not be put on the clipboard (%1$s)."), {SDL_GetError()})
                .c_str());
    }
}

} // namespace olv
