/*
 * Scaled looks a picture up by source rectangle and final size; on a miss it renders the picture
 * once into a texture of its own, reads the pixels back if wanted, and stores both with their byte
 * cost. The atlas is not part of the key, so one cache must serve a single atlas. A returned
 * pointer refers to the cache's own entry and is good only until a later call evicts it.
 */
#include "platform/sdl/PictureCache.h"

#include <functional>

bool PictureCache::Key::operator==(const Key& o) const {
    return source.x == o.source.x && source.y == o.source.y && source.w == o.source.w && source.h == o.source.h &&
           w == o.w && h == o.h;
}

std::size_t PictureCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = 0;
    // Multiplying before the xor makes the order of the fields count, so 32 x 64 and 64 x 32
    // normally hash differently.
    auto mix = [&h](std::size_t v) { h = h * 1000003u ^ v; };
    for (int v : {k.source.x, k.source.y, k.source.w, k.source.h, k.w, k.h}) {
        mix(std::hash<int>{}(v));
    }
    return h;
}

SDL_Texture* PictureCache::BeginTarget(int w, int h) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (texture == nullptr) {
        return nullptr;
    }
    if (SDL_SetRenderTarget(renderer_, texture) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    // A new target texture has undefined contents, so it is cleared to transparent before use.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    return texture;
}

const PictureCache::Prepared* PictureCache::Scaled(SDL_Texture* atlas, const SDL_Rect& source, int w, int h) {
    const Key key{source, w, h};
    if (const Prepared* known = kept_.Find(key)) {
        return known;
    }
    Prepared made;
    made.texture.reset(BeginTarget(w, h));
    made.w = w;
    made.h = h;
    if (made.texture) {
        // Copied without blending or tint, the renderer scales the picture just as it does into
        // its own intermediate surface before blending that.
        SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(atlas, 255, 255, 255);
        SDL_SetTextureAlphaMod(atlas, 255);
        const SDL_Rect whole{0, 0, w, h};
        if (SDL_RenderCopy(renderer_, atlas, &source, &whole) != 0) {
            made.texture.reset();
        } else if (keepPixels_) {
            made.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            // Reads the current target, so it must run before the target is reset below. If it
            // fails, the texture is still kept, with an empty pixel list.
            if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, made.pixels.data(), w * 4) != 0) {
                made.pixels.clear();
            }
        }
        SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    }
    // Runs on failure too, so later drawing goes to the default target.
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!made.texture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.texture.get(), SDL_ScaleModeLinear);
    // Computed before made is moved away: a 100 x 50 picture costs 20000 bytes, or 40000 with its
    // pixels.
    const auto bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 + made.pixels.size() * 4;
    return &kept_.Insert(key, std::move(made), bytes);
}
