#pragma once
// Blends into rows of ARGB8888 pixels several pixels at a time, with exactly the arithmetic of
// SDL's software renderer, so that a picture drawn either way is the same to the bit. SdlCanvas
// uses it on the surface the software renderer draws into, where SDL's own blending goes pixel
// by pixel and costs most of a busy frame.

#include "platform/engine/Color.h"

#include <cstdint>

class PixelBlender {
public:
    // A translucent colour (alpha 1..254) over `count` pixels: every channel c, alpha included,
    // becomes c * (255 - a) / 255 + k * a / 255 with each quotient truncated (k: the colour's
    // channel, or 255 for alpha).
    static void FillRow(std::uint32_t* row, int count, Color color);

    // Whether CopyRow's arithmetic is the renderer's for copies with per-pixel alpha on this
    // processor (SDL takes it on processors with AVX2; elsewhere it rounds differently).
    static bool CopiesMatchRenderer();
    // ARGB pixels with their own alpha copied over `count` pixels: alpha 0 keeps the pixel, 255
    // replaces it, and otherwise every channel c becomes k * a / 256 + c * (255 - a) / 256, each
    // quotient truncated (k: the source's channel, or 255 for alpha).
    static void CopyRow(std::uint32_t* row, const std::uint32_t* source, int count);
};
