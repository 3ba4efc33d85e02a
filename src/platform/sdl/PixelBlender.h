#pragma once
// Blends into rows of ARGB8888 pixels several pixels at a time, with exactly the arithmetic of
// SDL's software renderer, so that a picture drawn either way is the same to the bit. SdlCanvas
// uses it on the surface the software renderer draws into, where SDL's own blending goes pixel
// by pixel and costs most of a busy frame.

#include "platform/Color.h"

#include <cstdint>

class PixelBlender {
public:
    // A translucent colour (alpha 1..254) over `count` pixels: every channel c, alpha included,
    // becomes c * (255 - a) / 255 + k * a / 255 with each quotient truncated (k: the colour's
    // channel, or 255 for alpha).
    static void FillRow(std::uint32_t* row, int count, Color color);
};
