// The whole-number scale of the window on high-density screens, and how it is chosen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace olv {

// Every pixel of the game shows as an s x s block; beyond 4 the window would outgrow any usual screen.
constexpr int32_t kMaxScale = 4;

// Who draws the desktop. Under Wayland the compositor already scales a program that runs through
// XWayland, so only an explicit choice of the player scales the game there.
enum class Session { X11, Wayland, Other };

// The session from SDL's video driver and the session's environment.
Session SessionOf(const char* videoDriver, const char* waylandDisplay, const char* sessionType);

// The text of a scale, "1" to "4" (leading zeros allowed); 0 for anything else.
int32_t ParseScale(const std::string& text);

struct ScaleInputs {
    int32_t Option = 0;                  // --scale, already checked to be 1 to 4; 0 when not given
    std::optional<std::string> EnvScale; // OLVENDRA_SCALE
    std::optional<std::string> GdkScale; // GDK_SCALE
    std::optional<std::string> XftDpi;   // the Xft.dpi resource of the X server
    Session Kind = Session::Other;
    int32_t UsableWidth = 0; // the screen's usable area; 0 when unknown (then nothing is lowered)
    int32_t UsableHeight = 0;
};

struct ScaleChoice {
    int32_t Scale = 1;
    std::vector<std::string> Warnings; // one line each, for stderr
    std::string Reason;                // where the scale came from, for the curious
};

// The first that is given wins: the option, OLVENDRA_SCALE, and on an X11 session GDK_SCALE, then
// round(Xft.dpi / 96); else 1. A value that is not a scale is ignored with a warning. The result is then
// lowered until a window of 360 x scale pixels fits the usable area.
ScaleChoice ChooseScale(const ScaleInputs& in);

} // namespace olv
