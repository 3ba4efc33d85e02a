#include "platform/sdl/PngFile.h"

// The image codec's implementation lives in this file only. Its headers come from a SYSTEM
// include directory, so the project's warnings do not apply to them.
#define STBI_ONLY_PNG
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <system_error>

namespace {

constexpr int RgbaBytes = 4;

struct DecodedPixelsDeleter {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

void AppendToString(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

} // namespace

SDL_Surface* PngFile::Load(const std::string& path, Uint32 format, std::string& problem) {
    int w = 0;
    int h = 0;
    int channels = 0;
    std::unique_ptr<stbi_uc, DecodedPixelsDeleter> pixels(stbi_load(path.c_str(), &w, &h, &channels, RgbaBytes));
    if (!pixels) {
        problem = std::string("cannot read ") + path + ": " + stbi_failure_reason();
        return nullptr;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    if (!surface) {
        problem = std::string("cannot hold ") + path + ": " + SDL_GetError();
        return nullptr;
    }
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels.get(), w * RgbaBytes, format, surface->pixels,
                          surface->pitch) != 0) {
        problem = std::string("cannot convert ") + path + ": " + SDL_GetError();
        return nullptr;
    }
    return surface.release();
}

bool PngFile::Save(SDL_Surface* surface, const std::string& path, std::string& problem) {
    if (surface == nullptr) {
        problem = "cannot write " + path + ": no picture";
        return false;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        problem = "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    std::string encoded;
    if (stbi_write_png_to_func(&AppendToString, &encoded, rgba->w, rgba->h, RgbaBytes, rgba->pixels, rgba->pitch) ==
        0) {
        problem = "cannot write " + path + ": the picture cannot be encoded";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(encoded.data(), static_cast<std::streamsize>(encoded.size()));
    file.close();
    if (!file) {
        const int error = errno;
        problem = "cannot write " + path + (error != 0 ? ": " + std::generic_category().message(error) : "");
        return false;
    }
    return true;
}
