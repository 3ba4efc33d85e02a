/*
 * Moves PNG pictures between disk and pixel memory by two libpng routes. ReadSize, Load and Save
 * use the png_image interface, whose calls return zero on failure and leave a message in the
 * struct. DecodeArgb fills memory the caller already owns through the row interface, whose errors
 * arrive by longjmp and stay confined to DecodeArgbRows. Its caller must know the exact size
 * beforehand, for which ReadSize serves.
 */
#include "platform/sdl/PngFile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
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
    // libpng wants the struct zeroed and its version set before the first call. png_image_free
    // then does nothing if no reading state was made or it is already freed.
    png_image image{};
    ImageReader() { image.version = PNG_IMAGE_VERSION; }
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;
    ~ImageReader() { png_image_free(&image); }
};

// The libpng layout whose bytes are `format`'s bytes in memory, or 0 when there is none.
png_uint_32 LayoutOf(Uint32 format) {
    // SDL's names ending in 32 give byte order and stand for different packed formats by machine.
    // On a little-endian one ARGB8888 is BGRA32, so it matches the second case.
    switch (format) {
    case SDL_PIXELFORMAT_RGBA32:
        return PNG_FORMAT_RGBA;
    case SDL_PIXELFORMAT_BGRA32:
        return PNG_FORMAT_BGRA;
    case SDL_PIXELFORMAT_ARGB32:
        return PNG_FORMAT_ARGB;
    case SDL_PIXELFORMAT_ABGR32:
        return PNG_FORMAT_ABGR;
    default:
        return 0;
    }
}

std::string Reason(const png_image& image) {
    return image.message[0] != '\0' ? std::string(image.message) : std::string("not a readable PNG file");
}

} // namespace

bool PngFile::ReadSize(const std::string& path, int& width, int& height) {
    ImageReader reader;
    // The fields are looked at only after the header was read. Width and height stay untouched on
    // failure, and the limit keeps the casts to int in range.
    if (png_image_begin_read_from_file(&reader.image, path.c_str()) == 0 || reader.image.width == 0 ||
        reader.image.height == 0 || reader.image.width > MaxSide || reader.image.height > MaxSide) {
        return false;
    }
    width = static_cast<int>(reader.image.width);
    height = static_cast<int>(reader.image.height);
    return true;
}

namespace {

// libpng reports errors by longjmp: the function that decodes keeps only trivially destructible
// locals, and the message is copied out before the jump.
struct DecodeError {
    // This text stands when a failure never reaches OnDecodeError, as when png_create_info_struct
    // returns null.
    char message[200] = "not a readable PNG file";
};

// libpng requires that an error handler does not return. The jump lands at the setjmp in
// DecodeArgbRows, and a message over 199 characters is cut to fit.
[[noreturn]] void OnDecodeError(png_structp png, png_const_charp message) {
    auto* error = static_cast<DecodeError*>(png_get_error_ptr(png));
    std::snprintf(error->message, sizeof error->message, "%s", message);
    png_longjmp(png, 1);
}

// Without a handler of its own, libpng would print warnings to stderr. Decoding goes on after
// them.
void OnDecodeWarning(png_structp, png_const_charp) {}

bool DecodeArgbRows(std::FILE* file, png_uint_32 width, png_uint_32 height, unsigned char* pixels, int pitch,
                    bool skipChecksums, DecodeError* error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, error, &OnDecodeError, &OnDecodeWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // The setjmp returns 0 at first and non-zero when a later libpng call fails, so this branch
    // cleans up for all the calls below. Neither png nor info is reassigned between setjmp and a
    // jump, which keeps their values defined here.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_user_limits(png, MaxSide, MaxSide);
    if (skipChecksums) {
        // Set before png_read_info, because chunks are checked as they are read. Mismatched chunk
        // checksums are then accepted silently, and the compressed stream's own checksum is
        // ignored.
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    }
    png_read_info(png, info);
    // The caller's buffer was sized for width x height, so a larger picture would be written past
    // its rows. png_error jumps back to the setjmp above.
    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height) {
        png_error(png, "the picture's size is not the expected one");
    }
    // Any layout to 8-bit B, G, R, A bytes: ARGB8888 in memory on a little-endian machine.
    png_set_expand(png);
    // Expansion has already turned palettes, small grey depths and transparency entries into full
    // channels. The steps here cut 16 bits to 8, make grey RGB and add an opaque alpha where the
    // picture has none.
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        png_set_bgr(png);
    } else {
        png_set_swap_alpha(png);
    }
    // An interlaced file takes 7 passes, others 1. Later passes fill in the same rows, so the
    // buffer must keep what earlier ones wrote.
    const int passes = png_set_interlace_handling(png);
    // Applies the transformations to info, so that the row size checked next is the output's: 1024
    // pixels must give 4096 bytes.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        png_error(png, "the picture does not decode to four bytes a pixel");
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, pixels + static_cast<std::ptrdiff_t>(y) * pitch, nullptr);
        }
    }
    // Reads on to the end marker, so a file cut off after its last row still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

bool PngFile::DecodeArgb(const std::string& path, int width, int height, void* pixels, int pitch, Checksums checksums,
                         std::string& problem) {
    if (width <= 0 || height <= 0 || width > static_cast<int>(MaxSide) || height > static_cast<int>(MaxSide) ||
        pitch < width * 4 || pixels == nullptr) {
        problem = "cannot read " + path + ": no room for its pixels";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        problem = "cannot read " + path + ": " + std::generic_category().message(errno);
        return false;
    }
    // Lives in this frame, so the message outlasts the jump. DecodeArgbRows leaves the file open
    // on both outcomes, and it is closed here.
    DecodeError error;
    const bool decoded =
        DecodeArgbRows(file, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                       static_cast<unsigned char*>(pixels), pitch, checksums == Checksums::Skip, &error);
    std::fclose(file);
    if (!decoded) {
        problem = "cannot read " + path + ": " + error.message;
    }
    return decoded;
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
    // A format libpng can write itself is decoded in place. Others go through RGBA and a
    // conversion, which holds two surfaces for a while.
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
    // Null here if the conversion failed; the RGBA surface is freed either way.
    return converted;
}

bool PngFile::Save(SDL_Surface* surface, const std::string& path, std::string& problem) {
    if (surface == nullptr) {
        problem = "cannot write " + path + ": no picture";
        return false;
    }
    // Works on a copy, so the caller's surface is unchanged and the bytes are in R, G, B, A order
    // on either endianness.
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
    // The call takes size as the room available and sets it to the length used, so the file gets
    // size bytes, not the whole vector.
    const bool ok =
        png_image_write_to_memory(&image, encoded.data(), &size, 0, rgba->pixels, rgba->pitch, nullptr) != 0;
    png_image_free(&image);
    if (!ok) {
        problem = "cannot write " + path + ": the picture cannot be encoded (" + Reason(image) + ")";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(encoded.data(), static_cast<std::streamsize>(size));
    // Closing flushes the stream, so a disk that fills up at the last moment is still caught by
    // the test below.
    file.close();
    if (!file) {
        // Saved before building the message can change errno.
        const int error = errno;
        problem = "cannot write " + path + (error != 0 ? ": " + std::generic_category().message(error) : "");
        return false;
    }
    return true;
}
