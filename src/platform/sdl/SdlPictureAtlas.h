#pragma once
// The picture atlas on one renderer: the atlas image as a texture with linear filtering, and
// its index. Decoding the image is the slowest step of start-up, so it runs on a worker thread
// from construction (before the renderer even exists) and is joined the first time a picture
// is asked for. The texture is made from the image's size before that wait, so that its memory
// is set up while the last rows are still decoding. A missing or unreadable atlas leaves it empty with one problem
// line, so pictures are simply not drawn.

#include "platform/sdl/AtlasIndex.h"
#include "platform/sdl/PixelMemory.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

class SdlPictureAtlas {
public:
    // Starts reading "<dir>/atlas.png" and "<dir>/atlas.txt".
    explicit SdlPictureAtlas(const std::string& directory);
    ~SdlPictureAtlas();
    SdlPictureAtlas(const SdlPictureAtlas&) = delete;
    SdlPictureAtlas& operator=(const SdlPictureAtlas&) = delete;

    // Makes the texture on `renderer` (once), then waits for the image and copies it in. False
    // when there is none.
    bool Prepare(SDL_Renderer* renderer);
    // After Prepare: the texture, or nullptr.
    SDL_Texture* Texture() const { return texture_.get(); }
    // Waits for the index.
    const AtlasIndex& Index();
    // What went wrong while loading (waits for the loading to end).
    const std::vector<std::string>& Problems();

private:
    struct Decoded {
        std::unique_ptr<PixelMemory> pixels; // the surface's pixels when decoded at the known size
        SDL_Surface* surface = nullptr;
        AtlasIndex index;
        std::vector<std::string> problems;
    };
    struct TextureDestroyer {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };

    static Decoded Decode(const std::string& directory, int width, int height);
    static SDL_Surface* DecodeAtKnownSize(const std::string& path, int width, int height, Decoded& out,
                                          std::string& problem);
    // An SDL thread rather than a std::thread: SDL frees its per-thread error text only for
    // threads it started.
    static int DecodeThread(void* self);
    void Join();
    void ReleaseFormats();
    void MakeEmptyTexture(SDL_Renderer* renderer);
    bool FillEmptyTexture();
    static void SetDrawModes(SDL_Texture* texture);

    std::string directory_;
    int width_ = 0; // of the image, from its header; 0 when unknown
    int height_ = 0;
    // The pixel formats the decoding uses, held for its duration: SDL keeps formats in one
    // process-wide list, and holding them means neither thread creates or frees one meanwhile.
    std::vector<SDL_PixelFormat*> heldFormats_;
    SDL_Thread* thread_ = nullptr;
    Decoded decoded_;
    bool joined_ = false;
    bool prepared_ = false;
    std::unique_ptr<PixelMemory> pixels_; // under surface_, when it has its own memory
    SDL_Surface* surface_ = nullptr;
    AtlasIndex index_;
    std::vector<std::string> problems_;
    std::unique_ptr<SDL_Texture, TextureDestroyer> texture_;
};
