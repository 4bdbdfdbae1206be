// Large title lettering: a geometric stroke alphabet drawn as anti-aliased, outlined, shaded text.
#pragma once

#include <string>

#include "tools/assetgen/Raster.h"

namespace olv::assetgen {

struct LetteringStyle {
    double Height;     // cap height in pixels
    double Stroke;     // stroke width in pixels
    double Spacing;    // gap between letters in pixels
    double Outline;    // dark outline width in pixels
    Color Top, Bottom; // fill gradient from the top of the letters to their baseline
    Color OutlineColor;
    double ShadowAlpha; // soft drop shadow under the letters
};

// Draws text (capitals among O L V E N D R A S I, and spaces) centred on centreX with its top at top.
void DrawLettering(Image& image, const std::string& text, double centreX, double top,
                   const LetteringStyle& style);

} // namespace olv::assetgen
