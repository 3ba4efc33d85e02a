#include "platform/sdl/PngFile.h"

#include <png.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

namespace {

// Larger pictures are refused before any pixel memory is taken: no picture of the game comes
// near this, and a damaged header must not ask for gigabytes.
constexpr png_uint_32 MaxSide = 16384;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Frees libpng's reading state on every exit path.
struct ImageReader {
    png_image image{};
    ImageReader() { image.version = PNG_IMAGE_VERSION; }
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;
    ~ImageReader() { png_image_free(&image); }
};

// The libpng layout whose bytes are `format`'s bytes in memory, or 0 when there is none.
png_uint_32 LayoutOf(Uint32 format) {
    switch (format) {
    case SDL_PIXELFORMAT_RGBA32: return PNG_FORMAT_RGBA;
    case SDL_PIXELFORMAT_BGRA32: return PNG_FORMAT_BGRA;
    case SDL_PIXELFORMAT_ARGB32: return PNG_FORMAT_ARGB;
    case SDL_PIXELFORMAT_ABGR32: return PNG_FORMAT_ABGR;
    default: return 0;
    }
}

std::string Reason(const png_image& image) {
    return image.message[0] != '\0' ? std::string(image.message) : std::string("not a readable PNG file");
}

} // namespace

bool PngFile::ReadSize(const std::string& path, int& width, int& height) {
    ImageReader reader;
    if (png_image_begin_read_from_file(&reader.image, path.c_str()) == 0 || reader.image.width == 0 ||
        reader.image.height == 0 || reader.image.width > MaxSide || reader.image.height > MaxSide) {
        return false;
    }
    width = static_cast<int>(reader.image.width);
    height = static_cast<int>(reader.image.height);
    return true;
}

// Decoded row by row straight into the surface: the file is never held whole and there is no
// second copy of the pixels, which keeps start-up's memory (and its page faults) low.
SDL_Surface* PngFile::Load(const std::string& path, Uint32 format, std::string& problem) {
    ImageReader reader;
    if (png_image_begin_read_from_file(&reader.image, path.c_str()) == 0) {
        problem = "cannot read " + path + ": " + Reason(reader.image);
        return nullptr;
    }
    const png_uint_32 w = reader.image.width;
    const png_uint_32 h = reader.image.height;
    if (w == 0 || h == 0 || w > MaxSide || h > MaxSide) {
        problem = "cannot read " + path + ": a picture of " + std::to_string(w) + " x " + std::to_string(h);
        return nullptr;
    }
    const png_uint_32 layout = LayoutOf(format);
    const Uint32 decodeFormat = layout != 0 ? format : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
    reader.image.format = layout != 0 ? layout : PNG_FORMAT_RGBA;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, decodeFormat));
    if (!surface) {
        problem = "cannot hold " + path + ": " + SDL_GetError();
        return nullptr;
    }
    // For 8-bit layouts libpng's row stride counts bytes.
    if (png_image_finish_read(&reader.image, nullptr, surface->pixels, surface->pitch, nullptr) == 0) {
        problem = "cannot read " + path + ": " + Reason(reader.image);
        return nullptr;
    }
    if (decodeFormat == format) {
        return surface.release();
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface.get(), format, 0);
    if (converted == nullptr) {
        problem = "cannot convert " + path + ": " + SDL_GetError();
    }
    return converted;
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
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgba->w);
    image.height = static_cast<png_uint_32>(rgba->h);
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST; // screenshots: speed over size
    // Room for the largest encoding libpng can produce, so that one pass suffices.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<char> encoded(size);
    const bool ok =
        png_image_write_to_memory(&image, encoded.data(), &size, 0, rgba->pixels, rgba->pitch, nullptr) != 0;
    png_image_free(&image);
    if (!ok) {
        problem = "cannot write " + path + ": the picture cannot be encoded (" + Reason(image) + ")";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(encoded.data(), static_cast<std::streamsize>(size));
    file.close();
    if (!file) {
        const int error = errno;
        problem = "cannot write " + path + (error != 0 ? ": " + std::generic_category().message(error) : "");
        return false;
    }
    return true;
}
