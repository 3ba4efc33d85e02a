#pragma once
// PNG pictures to and from SDL surfaces: the picture atlas and the window icon are read with
// it, screenshots (tour, tests) and the generated icons are written with it. Only libpng is
// used (the font library loads it anyway), not an image library with many format plug-ins.

#include <SDL.h>

#include <string>

class PngFile {
public:
    // A new surface in `format` (an SDL_PIXELFORMAT_* with 32 bits per pixel), or nullptr with
    // the reason in `problem`. The caller frees the surface.
    static SDL_Surface* Load(const std::string& path, Uint32 format, std::string& problem);
    // The picture's size from the file's header, without decoding it; false when the file is not
    // a readable PNG file.
    static bool ReadSize(const std::string& path, int& width, int& height);

    // How much of a file's integrity decoding checks. The chunk and stream checksums are a good
    // part of the decoding time; the build's own assets, decoded at every start, skip them (their
    // structure is still checked: a damaged one fails or shows damaged pixels, never more).
    enum class Checksums { Verify, Skip };
    // Decodes a picture of exactly `width` x `height` into `pixels` as ARGB8888 (rows `pitch`
    // bytes apart), row by row; false with the reason in `problem`, leaving the pixels undefined.
    static bool DecodeArgb(const std::string& path, int width, int height, void* pixels, int pitch, Checksums checksums,
                           std::string& problem);
    // Writes `surface` (any pixel format) as 8-bit RGBA; false with the reason in `problem`.
    static bool Save(SDL_Surface* surface, const std::string& path, std::string& problem);
};
