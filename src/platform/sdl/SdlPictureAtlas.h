#pragma once
// The picture atlas on one renderer: the atlas image as a texture with linear filtering, and
// its index. A missing or unreadable atlas leaves it empty with one problem line, so pictures
// are simply not drawn.

#include "platform/sdl/AtlasIndex.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

class SdlPictureAtlas {
public:
    // Reads "<dir>/atlas.png" and "<dir>/atlas.txt".
    SdlPictureAtlas(SDL_Renderer* renderer, const std::string& directory);

    bool Loaded() const { return texture_ != nullptr; }
    // What went wrong while loading (empty when everything loaded).
    const std::vector<std::string>& Problems() const { return problems_; }
    SDL_Texture* Texture() const { return texture_.get(); }
    const AtlasIndex& Index() const { return index_; }

private:
    struct TextureDestroyer {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };

    std::unique_ptr<SDL_Texture, TextureDestroyer> texture_;
    AtlasIndex index_;
    std::vector<std::string> problems_;
};
