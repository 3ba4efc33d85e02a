// Build-time generator of the picture atlas: draws every emoji listed in the pictures file
// with the colour emoji font into one PNG, writes the index (one "name x y w h" line per
// picture, pixels, y down) and the app icons at the sizes the desktop wants.
//
// usage: zoodrop-atlasgen PICTURES_TXT EMOJI_FONT OUT_DIR ICON_PICTURE
//
// The colour glyphs come only at the font's native bitmap size (136 x 128), whatever point size
// is asked for, so pictures are stored at that size and scaled with linear filtering where
// another size is needed (the icons here, the screen at run time).
//
// The atlas PNG is written without compression: it is a build product, and the game decodes a
// stored PNG several times faster than a deflated one, which shows in its start-up time.

#include "platform/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Turns a list of named code point sequences into one atlas image, a text index and a set of
// icons. Generate drives the work: it reads the list, draws each picture to its own surface, sizes
// a uniform grid from the largest one, then copies the pictures in list order while writing their
// index lines. The atlas goes through a PNG writer defined here, the icons through PngFile. Errors
// travel as exceptions from Fail up to main, which prints them and sets the exit status. SDL_ttf
// must be initialised before Generate runs and shut down after it.
struct PictureSpec {
    std::string name;
    std::vector<Uint32> codePoints;
};

// Lets a unique_ptr own a surface, so surfaces are also released when Fail throws halfway through.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

constexpr int CellPadding = 2; // transparent border so linear filtering never bleeds between pictures
constexpr int AtlasColumns = 8;
constexpr int IconSizes[] = {48, 64, 128, 256};

[[noreturn]] void Fail(const std::string& line) { throw std::runtime_error(line); }

// Encodes by size class, six payload bits per continuation byte. U+1F600 takes the last branch and
// becomes F0 9F 98 80. Values must not exceed 0x10FFFF, which ReadPictures enforces.
std::string Utf8(const std::vector<Uint32>& codePoints) {
    std::string out;
    for (Uint32 c : codePoints) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Each entry needs a name and a hyphen-joined list of hex code points, such as "flag 1F1E6-1F1E7";
// further fields on the line are ignored. The result is never empty, and each entry has at least
// one code point; Generate and RenderEmoji rely on both.
std::vector<PictureSpec> ReadPictures(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Fail("cannot read " + path);
    }
    std::vector<PictureSpec> pictures;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        // Skipped lines are counted too, so the number in an error message matches the one an
        // editor shows.
        ++lineNumber;
        // Only a # in the first column starts a comment. A line of blanks is not empty and fails
        // below as malformed.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        PictureSpec spec;
        std::string sequence;
        if (!(fields >> spec.name >> sequence)) {
            Fail(path + ":" + std::to_string(lineNumber) + ": expected \"name codepoints\"");
        }
        std::istringstream parts(sequence);
        std::string hex;
        while (std::getline(parts, hex, '-')) {
            char* end = nullptr;
            const unsigned long value = std::strtoul(hex.c_str(), &end, 16);
            // An empty part comes from a doubled hyphen, and an end pointer short of the
            // terminator means a non-hex character. Zero is refused because it would end the C
            // string handed to SDL_ttf. A value too large for strtoul comes back as the maximum
            // and fails the upper limit.
            if (hex.empty() || *end != '\0' || value == 0 || value > 0x10FFFF) {
                std::string message = path + ":" + std::to_string(lineNumber) + ": bad code point \"";
                message += hex;
                message += '"';
                Fail(message);
            }
            spec.codePoints.push_back(static_cast<Uint32>(value));
        }
        pictures.push_back(std::move(spec));
    }
    if (pictures.empty()) {
        Fail(path + " lists no pictures");
    }
    return pictures;
}

SurfacePtr RenderEmoji(TTF_Font* font, const PictureSpec& spec) {
    // Only the first code point is looked up; the rest of a sequence, such as a joiner, is not
    // checked on its own.
    if (TTF_GlyphIsProvided32(font, spec.codePoints.front()) == 0) {
        Fail("the emoji font has no glyph for picture " + spec.name);
    }
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, Utf8(spec.codePoints).c_str(), SDL_Color{255, 255, 255, 255});
    if (raw == nullptr) {
        Fail("cannot draw picture " + spec.name + ": " + TTF_GetError());
    }
    // One common pixel format lets the later steps treat every surface as rows of 32-bit pixels.
    // The raw surface is freed before the result is tested, so the failing path releases it too.
    SurfacePtr converted(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(raw);
    if (!converted) {
        Fail("cannot convert picture " + spec.name + ": " + SDL_GetError());
    }
    return converted;
}

SurfacePtr NewSurface(int w, int h) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        Fail(std::string("cannot create a surface: ") + SDL_GetError());
    }
    // Zero is fully transparent in ARGB8888, which makes the atlas padding and the icon margins
    // transparent.
    SDL_FillRect(surface.get(), nullptr, 0);
    return surface;
}

// CRC-32 of PNG chunks and Adler-32 of the zlib stream.
class Checksums {
public:
    Checksums() {
        // Entry n is the CRC remainder of the single byte n after eight shifts with the reflected
        // polynomial, so Crc can take a whole byte per step.
        for (Uint32 n = 0; n < 256; ++n) {
            Uint32 c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table_[n] = c;
        }
    }
    Uint32 Crc(const std::vector<unsigned char>& bytes) const {
        Uint32 c = 0xFFFFFFFFu;
        for (unsigned char b : bytes) {
            c = table_[(c ^ b) & 0xFF] ^ (c >> 8);
        }
        return c ^ 0xFFFFFFFFu;
    }
    // Both sums are reduced after each byte, so they stay below 65521 and fit 16 bits each when
    // packed. The single byte 0x61 gives a = 98 and b = 98, hence 0x00620062.
    static Uint32 Adler(const std::vector<unsigned char>& bytes) {
        Uint32 a = 1;
        Uint32 b = 0;
        for (unsigned char byte : bytes) {
            a = (a + byte) % 65521;
            b = (b + a) % 65521;
        }
        return (b << 16) | a;
    }

private:
    Uint32 table_[256]{};
};

// Most significant byte first, the order PNG fields and the Adler-32 trailer use: 0x0102 becomes
// 00 00 01 02.
void PutU32(std::vector<unsigned char>& out, Uint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(v >> shift));
    }
}

// The length field counts the data alone, while the CRC covers the type and the data. The type
// must have four characters. Write errors are not tested here; they stay in the stream state until
// SaveStoredPng checks it.
void PutChunk(std::ofstream& file, const Checksums& sums, const char* type, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    std::vector<unsigned char> head;
    PutU32(head, static_cast<Uint32>(data.size()));
    std::vector<unsigned char> tail;
    PutU32(tail, sums.Crc(typed));
    file.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    file.write(reinterpret_cast<const char*>(typed.data()), static_cast<std::streamsize>(typed.size()));
    file.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
}

// An RGBA PNG whose zlib stream holds stored (uncompressed) blocks only.
void SaveStoredPng(SDL_Surface* surface, const std::string& path) {
    std::vector<unsigned char> raw;
    // Each row takes one filter byte plus four bytes per pixel.
    raw.reserve(static_cast<std::size_t>(surface->h) * (1 + 4 * static_cast<std::size_t>(surface->w)));
    for (int y = 0; y < surface->h; ++y) {
        raw.push_back(0); // filter: none
        // The pitch is in bytes and may include row padding, so rows are found through it and not
        // through the width; dividing by 4 turns it into steps of Uint32.
        const auto* row =
            static_cast<const Uint32*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch / 4;
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            Uint8 a = 0;
            // Unpacking through the surface format gives the R, G, B, A order PNG wants, whatever
            // the order inside the 32-bit pixel.
            SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
            raw.insert(raw.end(), {r, g, b, a});
        }
    }
    // The zlib header: deflate with a 32 KiB window. Read as one number, 0x7801 is a multiple of
    // 31, as zlib requires.
    std::vector<unsigned char> zlib{0x78, 0x01};
    constexpr std::size_t MaxBlock = 65535;
    // A stored block has a 16-bit length, hence the limit. 100000 raw bytes become a block of
    // 65535 and one of 34465.
    for (std::size_t at = 0; at < raw.size(); at += MaxBlock) {
        const std::size_t n = std::min(MaxBlock, raw.size() - at);
        // The first byte is 1 on the final block only. Then come the length, low byte first, and
        // its complement: 34465 is written as A1 86 5E 79.
        zlib.push_back(at + n == raw.size() ? 1 : 0);
        zlib.push_back(static_cast<unsigned char>(n));
        zlib.push_back(static_cast<unsigned char>(n >> 8));
        zlib.push_back(static_cast<unsigned char>(~n));
        zlib.push_back(static_cast<unsigned char>(~n >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    // The checksum is taken over the raw bytes, not over the block headers, and is big-endian
    // unlike the block lengths.
    PutU32(zlib, Checksums::Adler(raw));

    std::ofstream file(path, std::ios::binary);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.write(reinterpret_cast<const char*>(signature), sizeof signature);
    const Checksums sums;
    std::vector<unsigned char> header;
    PutU32(header, static_cast<Uint32>(surface->w));
    PutU32(header, static_cast<Uint32>(surface->h));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(file, sums, "IHDR", header);
    PutChunk(file, sums, "IDAT", zlib);
    PutChunk(file, sums, "IEND", {});
    // Closing flushes the buffer, so testing afterwards also catches a failure in the last write,
    // as well as a failed open.
    file.close();
    if (!file) {
        Fail("cannot write " + path);
    }
}

void SavePng(SDL_Surface* surface, const std::string& path) {
    std::string problem;
    if (!PngFile::Save(surface, path, problem)) {
        Fail(problem);
    }
}

// A square icon: the picture centred, scaled with linear filtering to fit.
void WriteIcon(SDL_Surface* picture, int side, const std::string& path) {
    SurfacePtr icon = NewSurface(side, side);
    // The longer side fills the icon and the other is rounded down. A 136 x 128 picture at side 48
    // becomes 45 high and starts at y = 1.
    const double fit = static_cast<double>(side) / std::max(picture->w, picture->h);
    SDL_Rect dest{0, 0, static_cast<int>(picture->w * fit), static_cast<int>(picture->h * fit)};
    dest.x = (side - dest.w) / 2;
    dest.y = (side - dest.h) / 2;
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    if (SDL_SoftStretchLinear(picture, nullptr, icon.get(), &dest) != 0) {
        Fail(std::string("cannot scale the icon: ") + SDL_GetError());
    }
    SavePng(icon.get(), path);
}

void Generate(const std::string& picturesPath, const std::string& fontPath, const std::string& outDir,
              const std::string& iconPicture) {
    const std::vector<PictureSpec> specs = ReadPictures(picturesPath);
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 109);
    if (font == nullptr) {
        Fail("cannot open the emoji font " + fontPath + ": " + TTF_GetError() +
             " (install the Debian package fonts-noto-color-emoji)");
    }
    // All pictures are drawn before any is placed, because the cell size is the maximum over all
    // of them.
    std::vector<SurfacePtr> rendered;
    int cellW = 0;
    int cellH = 0;
    for (const PictureSpec& spec : specs) {
        rendered.push_back(RenderEmoji(font, spec));
        cellW = std::max(cellW, rendered.back()->w);
        cellH = std::max(cellH, rendered.back()->h);
    }
    TTF_CloseFont(font);

    // Fewer than eight pictures give a single, narrower row; 20 give 8 columns and (20 + 7) / 8 =
    // 3 rows. The list is never empty, so the division by columns is valid.
    const int columns = std::min<int>(AtlasColumns, static_cast<int>(specs.size()));
    const int rows = (static_cast<int>(specs.size()) + columns - 1) / columns;
    const int strideX = cellW + 2 * CellPadding;
    const int strideY = cellH + 2 * CellPadding;
    SurfacePtr atlas = NewSurface(columns * strideX, rows * strideY);
    // Opening a file does not create directories, so OUT_DIR must exist already.
    std::ofstream index(outDir + "/atlas.txt");
    index << "# name x y w h (pixels of atlas.png, y down)\n";
    for (std::size_t i = 0; i < specs.size(); ++i) {
        SDL_Surface* picture = rendered[i].get();
        // With cells of 136 x 128 the strides are 140 and 132, so picture 9 lands in column 1, row
        // 1 at (142, 134). A smaller picture sits at the top left of its cell, and the index
        // records its own size, not the cell's.
        SDL_Rect dest{static_cast<int>(i % columns) * strideX + CellPadding,
                      static_cast<int>(i / columns) * strideY + CellPadding, picture->w, picture->h};
        // Without blending the blit copies colour and alpha as they are; blending would mix soft
        // edges with the transparent background.
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        if (SDL_BlitSurface(picture, nullptr, atlas.get(), &dest) != 0) {
            Fail(std::string("cannot place a picture: ") + SDL_GetError());
        }
        index << specs[i].name << ' ' << dest.x << ' ' << dest.y << ' ' << dest.w << ' ' << dest.h << '\n';
        if (specs[i].name == iconPicture) {
            for (int side : IconSizes) {
                WriteIcon(picture, side, outDir + "/icons/zoodrop-" + std::to_string(side) + ".png");
            }
        }
    }
    index.close();
    if (!index) {
        Fail("cannot write " + outDir + "/atlas.txt");
    }
    SaveStoredPng(atlas.get(), outDir + "/atlas.png");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: zoodrop-atlasgen PICTURES_TXT EMOJI_FONT OUT_DIR ICON_PICTURE\n";
        return 2;
    }
    if (TTF_Init() != 0) {
        std::cerr << "zoodrop-atlasgen: " << TTF_GetError() << '\n';
        return 1;
    }
    // Failures are caught here so that the shutdown calls below run in either case. The status is
    // 2 for wrong usage and 1 for a failed run.
    int status = 0;
    try {
        Generate(argv[1], argv[2], argv[3], argv[4]);
    } catch (const std::exception& e) {
        std::cerr << "zoodrop-atlasgen: " << e.what() << '\n';
        status = 1;
    }
    TTF_Quit();
    SDL_Quit();
    return status;
}
