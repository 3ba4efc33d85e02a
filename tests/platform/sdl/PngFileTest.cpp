// The PNG codec: exact round trips in every pixel format the game asks for, and the faults a
// file can have (missing, not a PNG, cut short, unwritable folder), each a reason and no picture.
// Also the picture atlas on a broken image: one problem line, and no pictures.

#include "platform/sdl/PngFile.h"

#include "platform/sdl/SdlPictureAtlas.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A computed colour pattern is saved as a PNG, read back through the loader, the decoder or the
// atlas, and compared pixel by pixel with the same formula, so no reference pictures are needed.
// Faulty files are made by cutting or altering the bytes of a good one. Failures are judged by the
// result together with the reason text, which is searched for the file's name or the cause. The
// working folder carries the process id, so tests running at the same time in separate processes
// do not share files, and it is removed with its contents after each test.
struct PngFileTest : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zoodrop-png-" + std::to_string(getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string PathOf(const char* name) const { return (dir / name).string(); }
};

// Every pixel differs in each channel, alpha included, so a swapped or dropped channel shows.
SDL_Color PatternAt(int x, int y) {
    // On the 13 x 7 pictures no channel passes 255: the last pixel (12, 6) is 204, 174, 171, 130.
    // Larger pictures wrap around modulo 256, which does no harm since the expected value is
    // computed the same way.
    return SDL_Color{static_cast<Uint8>(x * 17), static_cast<Uint8>(y * 29), static_cast<Uint8>(255 - x * 7),
                     static_cast<Uint8>(40 + (x + y) * 5)};
}

// Works for 32-bit formats only, as it steps four bytes per pixel. Rows are found through the
// pitch, which is in bytes and may exceed the width times four. SDL_GetRGBA undoes the channel
// order of the surface's own format, so one comparison serves all the formats tested.
SDL_Color PixelOf(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    Uint32 pixel = 0;
    SDL_memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
    SDL_Color c{};
    SDL_GetRGBA(pixel, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// How many pixels of `surface` differ from the pattern in any channel.
int PixelsOffThePattern(const SDL_Surface* surface) {
    int wrong = 0;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const SDL_Color want = PatternAt(x, y);
            const SDL_Color got = PixelOf(surface, x, y);
            // A pixel counts once, however many of its channels are off.
            wrong += (got.r != want.r || got.g != want.g || got.b != want.b || got.a != want.a) ? 1 : 0;
        }
    }
    return wrong;
}

// The caller owns the surface and frees it with SDL_FreeSurface.
SDL_Surface* PatternSurface(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = PatternAt(x, y);
            auto* row = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
            const Uint32 pixel = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
            SDL_memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &pixel, sizeof pixel);
        }
    }
    return surface;
}

// The temporary stream closes at the end of the statement, so the file is complete on return. An
// existing file is replaced, which the atlas test uses to swap a good image for a cut one.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST_F(PngFileTest, ARoundTripKeepsEveryChannelInEachPixelFormat) {
    constexpr int W = 13; // odd width: rows of the file and of the surface differ in padding
    constexpr int H = 7;
    SDL_Surface* source = PatternSurface(W, H);
    ASSERT_NE(source, nullptr);
    std::string problem;
    ASSERT_TRUE(PngFile::Save(source, PathOf("pattern.png"), problem)) << problem;
    SDL_FreeSurface(source);

    // One file is decoded into each format. RGBA32 names a byte order in memory, so on
    // little-endian machines it is the same format as ABGR8888, and elsewhere a different one.
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ABGR8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface* back = PngFile::Load(PathOf("pattern.png"), format, problem);
        ASSERT_NE(back, nullptr) << problem;
        EXPECT_EQ(back->format->format, format);
        // The pixel count below runs over the surface's own size, so a picture that came back too
        // small could still match; the size is settled first.
        ASSERT_EQ(back->w, W);
        ASSERT_EQ(back->h, H);
        EXPECT_EQ(PixelsOffThePattern(back), 0);
        SDL_FreeSurface(back);
    }
}

TEST_F(PngFileTest, FaultyFilesGiveNoPictureAndAReasonNamingTheFile) {
    SDL_Surface* source = PatternSurface(32, 32);
    std::string problem;
    ASSERT_TRUE(PngFile::Save(source, PathOf("good.png"), problem)) << problem;
    SDL_FreeSurface(source);
    std::ifstream in(PathOf("good.png"), std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // More than 60 bytes means the half kept in cut.png has at least 30, well past the 8-byte PNG
    // signature, so the file still starts like a PNG.
    ASSERT_GT(good.size(), 60U);
    WriteBytes(PathOf("text.png"), "not a picture at all");
    WriteBytes(PathOf("cut.png"), good.substr(0, good.size() / 2));
    WriteBytes(PathOf("empty.png"), "");

    for (const char* name : {"missing.png", "text.png", "cut.png", "empty.png"}) {
        SCOPED_TRACE(name);
        // Without this, the reason from the previous file could hide a failure that gave none.
        problem.clear();
        EXPECT_EQ(PngFile::Load(PathOf(name), SDL_PIXELFORMAT_ARGB8888, problem), nullptr);
        EXPECT_NE(problem.find(name), std::string::npos) << problem;
    }
}

TEST_F(PngFileTest, WritingIntoAMissingFolderFailsWithTheReason) {
    SDL_Surface* source = PatternSurface(4, 4);
    std::string problem;
    const std::string path = PathOf("no-such-folder/shot.png");
    EXPECT_FALSE(PngFile::Save(source, path, problem));
    EXPECT_NE(problem.find(path), std::string::npos) << problem;
    EXPECT_FALSE(PngFile::Save(nullptr, PathOf("none.png"), problem));
    SDL_FreeSurface(source);
}

TEST_F(PngFileTest, ABrokenAtlasImageLeavesTheAtlasEmptyWithOneProblemLine) {
    // The first eight bytes are the genuine PNG signature, so the file is recognisable as a PNG
    // and fails on what follows.
    WriteBytes(PathOf("atlas.png"), "\x89PNG\r\n\x1a\n broken");
    WriteBytes(PathOf("atlas.txt"), "animal01 0 0 4 4\n");
    SdlPictureAtlas atlas(dir.string());
    ASSERT_EQ(atlas.Problems().size(), 1U);
    EXPECT_NE(atlas.Problems()[0].find("atlas.png"), std::string::npos) << atlas.Problems()[0];
    EXPECT_FALSE(atlas.Prepare(nullptr));
    EXPECT_EQ(atlas.Texture(), nullptr);
}

// The atlas's decoder: every channel in place, the checksums checked or skipped as asked, and
// a picture of another size than announced refused.
TEST_F(PngFileTest, DecodingIntoGivenMemoryKeepsEveryChannelAndChecksWhatItIsAskedTo) {
    constexpr int W = 13;
    constexpr int H = 7;
    SDL_Surface* source = PatternSurface(W, H);
    std::string problem;
    ASSERT_TRUE(PngFile::Save(source, PathOf("p.png"), problem)) << problem;
    SDL_FreeSurface(source);
    std::ifstream in(PathOf("p.png"), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The last byte before IEND's chunk is the IDAT chunk's checksum.
    std::string damaged = bytes;
    // The closing IEND chunk is 12 bytes long (length, type and checksum, four each), so the 13th
    // byte from the end is the last one before it. The XOR is not zero and so surely changes the
    // byte, while the pixel data stays intact.
    damaged[damaged.size() - 13] = static_cast<char>(damaged[damaged.size() - 13] ^ 0x5A);
    WriteBytes(PathOf("damaged.png"), damaged);

    // That is 60 bytes for 52 bytes of pixels; a decoder that ignored the pitch would shift each
    // row after the first.
    constexpr int Pitch = W * 4 + 8; // rows with padding
    for (const auto checks : {PngFile::Checksums::Verify, PngFile::Checksums::Skip}) {
        std::vector<Uint8> pixels(static_cast<std::size_t>(Pitch) * H, 0);
        ASSERT_TRUE(PngFile::DecodeArgb(PathOf("p.png"), W, H, pixels.data(), Pitch, checks, problem)) << problem;
        // The surface only borrows the memory: freeing it leaves the pixels to the vector, which
        // must outlive it.
        SDL_Surface* view =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), W, H, 32, Pitch, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_EQ(PixelsOffThePattern(view), 0);
        SDL_FreeSurface(view);
    }
    std::vector<Uint8> pixels(static_cast<std::size_t>(Pitch) * H, 0);
    EXPECT_FALSE(
        PngFile::DecodeArgb(PathOf("damaged.png"), W, H, pixels.data(), Pitch, PngFile::Checksums::Verify, problem));
    EXPECT_NE(problem.find("damaged.png"), std::string::npos) << problem;
    EXPECT_TRUE(
        PngFile::DecodeArgb(PathOf("damaged.png"), W, H, pixels.data(), Pitch, PngFile::Checksums::Skip, problem))
        << problem;
    // 14 columns need 56 bytes and still fit the 60-byte pitch, so even a wrongly accepted size
    // would stay inside the buffer.
    EXPECT_FALSE(
        PngFile::DecodeArgb(PathOf("p.png"), W + 1, H, pixels.data(), Pitch, PngFile::Checksums::Skip, problem));
    EXPECT_NE(problem.find("size"), std::string::npos) << problem;
    // Skipping the checksums must not excuse missing pixel data.
    WriteBytes(PathOf("cut.png"), bytes.substr(0, bytes.size() * 2 / 3));
    EXPECT_FALSE(PngFile::DecodeArgb(PathOf("cut.png"), W, H, pixels.data(), Pitch, PngFile::Checksums::Skip, problem));
    EXPECT_FALSE(
        PngFile::DecodeArgb(PathOf("missing.png"), W, H, pixels.data(), Pitch, PngFile::Checksums::Skip, problem));
}

// The texture is made from the header before the decoding is joined; the pixels must still
// arrive whole, and an image that turns out broken past its header must leave no (empty) texture.
TEST_F(PngFileTest, TheAtlasTextureMadeFromTheHeaderGetsThePixelsOrIsDroppedWhenTheImageIsBroken) {
    SDL_Surface* source = PatternSurface(64, 48);
    std::string problem;
    ASSERT_TRUE(PngFile::Save(source, PathOf("atlas.png"), problem)) << problem;
    SDL_FreeSurface(source);
    WriteBytes(PathOf("atlas.txt"), "animal01 0 0 4 4\n");
    std::ifstream in(PathOf("atlas.png"), std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int w = 0;
    int h = 0;
    ASSERT_TRUE(PngFile::ReadSize(PathOf("atlas.png"), w, h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888);
    // The software renderer draws straight into `target`, which is why the result can be read from
    // that surface, and why the renderer is destroyed before it.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The block ends the atlas while the renderer still exists, since destroying a renderer
        // destroys its textures too.
        SdlPictureAtlas atlas(dir.string());
        ASSERT_TRUE(atlas.Prepare(renderer));
        // Blending would weigh the colours by alpha: red 221 at alpha 140 would arrive as about
        // 121. Without it all four channels are copied as they are.
        SDL_SetTextureBlendMode(atlas.Texture(), SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, atlas.Texture(), nullptr, nullptr);
        // SDL queues draw commands, so the target may not hold the picture until they are flushed.
        SDL_RenderFlush(renderer);
        const SDL_Color want = PatternAt(13, 7);
        const SDL_Color got = PixelOf(target, 13, 7);
        EXPECT_EQ((std::array{got.r, got.g, got.b, got.a}), (std::array{want.r, want.g, want.b, want.a}));
    }
    WriteBytes(PathOf("atlas.png"), good.substr(0, good.size() * 2 / 3)); // header intact, pixels cut
    // Shows that the header alone still reads well, so the failure below comes from the pixels.
    ASSERT_TRUE(PngFile::ReadSize(PathOf("atlas.png"), w, h));
    {
        SdlPictureAtlas atlas(dir.string());
        EXPECT_FALSE(atlas.Prepare(renderer));
        EXPECT_EQ(atlas.Texture(), nullptr);
        EXPECT_EQ(atlas.Problems().size(), 1U);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

} // namespace
