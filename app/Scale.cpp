// The whole-number scale of the window on high-density screens, and how it is chosen.
#include "app/Scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/platform/Platform.h"
#include "app/platform/Translation.h"

namespace olv {

namespace {

// X11 counts 96 dots per inch as the ordinary density; desktops set Xft.dpi to 192 at 200 %.
constexpr double kBaseDpi = 96.0;

bool Given(const std::optional<std::string>& value) {
    return value.has_value() && !value->empty(); // an empty variable counts as unset
}

std::string BadScale(const char* what, const std::string& value) {
    // TRANSLATORS: %1$s is an environment variable (OLVENDRA_SCALE or GDK_SCALE), %2$s its value.
    return Format(_("Olvendra: ignoring %1$s=\"%2$s\": the scale must be a whole number from 1 to %3$d."),
                  {what, value, kMaxScale});
}

// round(dpi / 96) within 1 to 4; 0 when the text is not a positive number.
int32_t ScaleOfDpi(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double dpi = std::strtod(start, &end);
    if (end == start || *end != '\0' || !std::isfinite(dpi) || dpi <= 0) return 0;
    const long scale = std::lround(dpi / kBaseDpi);
    return static_cast<int32_t>(std::clamp<long>(scale, 1, kMaxScale));
}

bool Fits(int32_t scale, const ScaleInputs& in) {
    if (in.UsableWidth <= 0 || in.UsableHeight <= 0) return true;
    return kWindowSize * scale <= in.UsableWidth && kWindowSize * scale <= in.UsableHeight;
}

// The scale as the player or the desktop gave it, before it is fitted to the screen.
ScaleChoice Requested(const ScaleInputs& in, bool& explicitChoice) {
    ScaleChoice choice;
    explicitChoice = true;
    if (in.Option != 0) {
        choice.Scale = in.Option;
        choice.Reason = "--scale " + std::to_string(in.Option);
        return choice;
    }
    if (Given(in.EnvScale)) {
        const int32_t scale = ParseScale(*in.EnvScale);
        if (scale != 0) {
            choice.Scale = scale;
            choice.Reason = "OLVENDRA_SCALE=" + *in.EnvScale;
            return choice;
        }
        choice.Warnings.push_back(BadScale("OLVENDRA_SCALE", *in.EnvScale));
    }
    explicitChoice = false;
    if (in.Kind == Session::X11 && Given(in.GdkScale)) {
        const int32_t scale = ParseScale(*in.GdkScale);
        if (scale != 0) {
            choice.Scale = scale;
            choice.Reason = "GDK_SCALE=" + *in.GdkScale;
            return choice;
        }
        choice.Warnings.push_back(BadScale("GDK_SCALE", *in.GdkScale));
    }
    if (in.Kind == Session::X11 && Given(in.XftDpi)) {
        const int32_t scale = ScaleOfDpi(*in.XftDpi);
        if (scale != 0) {
            choice.Scale = scale;
            choice.Reason = "Xft.dpi " + *in.XftDpi;
            return choice;
        }
        choice.Warnings.push_back(Format(
            // TRANSLATORS: %1$s is the value of the X resource Xft.dpi, which sets the desktop's scaling.
            _("Olvendra: ignoring the X resource Xft.dpi \"%1$s\": it is not a number of dots per inch."),
            {*in.XftDpi}));
    }
    choice.Scale = 1;
    choice.Reason = in.Kind == Session::Wayland ? "a Wayland session, which scales the window itself"
                                                : "nothing asked for another scale";
    return choice;
}

} // namespace

Session SessionOf(const char* videoDriver, const char* waylandDisplay, const char* sessionType) {
    const bool wayland = (waylandDisplay != nullptr && waylandDisplay[0] != '\0') ||
                         (sessionType != nullptr && std::strcmp(sessionType, "wayland") == 0);
    if (wayland) return Session::Wayland;
    if (videoDriver != nullptr && std::strcmp(videoDriver, "x11") == 0) return Session::X11;
    return Session::Other;
}

int32_t ParseScale(const std::string& text) {
    if (text.empty() || text.size() > 3) return 0;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    const int32_t scale = std::stoi(text);
    return scale >= 1 && scale <= kMaxScale ? scale : 0;
}

ScaleChoice ChooseScale(const ScaleInputs& in) {
    bool explicitChoice = false;
    ScaleChoice choice = Requested(in, explicitChoice);
    const int32_t requested = choice.Scale;
    while (choice.Scale > 1 && !Fits(choice.Scale, in)) --choice.Scale;
    if (choice.Scale == requested) return choice;
    const std::string area = std::to_string(in.UsableWidth) + " x " + std::to_string(in.UsableHeight);
    choice.Reason += ", lowered to " + std::to_string(choice.Scale) + " to fit " + area;
    // The player asked for this scale, so say why it is not the one shown.
    if (explicitChoice) {
        choice.Warnings.push_back(
            // TRANSLATORS: %1$d is the scale asked for, %2$s the screen's usable area in pixels (as
            // "1024 x 768"), %3$d the scale used instead.
            Format(_("Olvendra: a window at scale %1$d does not fit the screen's usable "
                     "area of %2$s; using scale %3$d."),
                   {requested, area, choice.Scale}));
    }
    return choice;
}

} // namespace olv
