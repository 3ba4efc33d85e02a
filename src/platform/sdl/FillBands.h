#pragma once
// A rounded rectangle as horizontal bands on whole target pixels that do not overlap (so that a
// translucent colour blends once): one band per pixel row through the corners, one block between
// them. Both canvases of the game fill rounded rectangles this way, so that they colour the same
// pixels whichever draws them.

#include "platform/sdl/CanvasTransform.h"

#include <vector>

class FillBands {
public:
    // Edges and the radius are snapped to whole pixels first: bands that start or end inside a
    // pixel would leave a seam (a row drawn twice, or not at all) where the corners meet the block.
    static std::vector<PixelRect> Rounded(const PixelRect& rect, float radius);
};
