#pragma once
// Atlas pictures scaled as SDL's software renderer scales them, kept as textures of their final
// size: drawing one is then a plain copy (or a turn without the scaling). The renderer itself
// scales a picture into a fresh surface on every copy, which costs more than blending the result;
// made here by the same renderer from the same atlas, the kept pictures give the same pixels.
// SdlCanvas keeps one per software renderer, bounded by its bytes.

#include "platform/sdl/LruCache.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class PictureCache {
public:
    static constexpr std::size_t Bytes = 48u << 20;

    // A picture ready to be copied at its drawing's own integer rectangle, `w` x `h`; with its
    // pixels (ARGB, row by row) when asked to keep them.
    struct Prepared {
        std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> texture{nullptr, SDL_DestroyTexture};
        std::vector<std::uint32_t> pixels;
        int w = 0;
        int h = 0;
    };

    PictureCache(SDL_Renderer* renderer, bool keepPixels) : renderer_(renderer), keepPixels_(keepPixels) {}

    // `source` of `atlas` scaled to `w` x `h`; nullptr when it cannot be made (then draw directly).
    const Prepared* Scaled(SDL_Texture* atlas, const SDL_Rect& source, int w, int h);
    std::size_t Size() const { return kept_.Size(); }

private:
    struct Key {
        SDL_Rect source;
        int w = 0;
        int h = 0;
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    // An empty (transparent) target texture, made the renderer's target; nullptr on failure.
    SDL_Texture* BeginTarget(int w, int h);

    SDL_Renderer* renderer_;
    bool keepPixels_;
    LruCache<Key, Prepared, KeyHash> kept_{Bytes};
};
