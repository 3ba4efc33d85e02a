/*
 * Cuts a rounded rectangle into whole-pixel bands, working inwards from the top and bottom rows in
 * pairs and closing with the block between them.
 */
#include "platform/sdl/FillBands.h"

#include <algorithm>
#include <cmath>

std::vector<PixelRect> FillBands::Rounded(const PixelRect& r, float radius) {
    const float left = std::round(r.x);
    const float top = std::round(r.y);
    const float width = std::round(r.x + r.w) - left;
    const float height = std::round(r.y + r.h) - top;
    // Capping at half the height keeps the paired rows from meeting: height 5 allows a corner of 2
    // and leaves a middle of 1.
    const float corner = std::min({std::round(radius), std::floor(width / 2), std::floor(height / 2)});
    const int rows = static_cast<int>(corner);
    std::vector<PixelRect> bands;
    bands.reserve(2 * static_cast<std::size_t>(std::max(rows, 0)) + 1);
    for (int i = 0; i < rows; ++i) {
        const float fromCentre = corner - (static_cast<float>(i) + 0.5f); // to the arcs' centre row
        // Circle equation at the row's centre: corner 4 gives insets 2, 1, 0, 0.
        const float inset = std::round(corner - std::sqrt(std::max(0.0f, corner * corner - fromCentre * fromCentre)));
        const float bandWidth = width - 2 * inset;
        if (bandWidth <= 0) {
            continue;
        }
        bands.push_back({left + inset, top + static_cast<float>(i), bandWidth, 1});
        bands.push_back({left + inset, top + height - 1 - static_cast<float>(i), bandWidth, 1});
    }
    const float middle = height - 2 * corner;
    if (middle > 0 && width > 0) {
        bands.push_back({left, top + corner, width, middle});
    }
    return bands;
}
