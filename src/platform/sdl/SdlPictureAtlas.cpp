#include "platform/sdl/SdlPictureAtlas.h"

#include <SDL_image.h>

#include <fstream>
#include <system_error>
#include <sstream>

SdlPictureAtlas::SdlPictureAtlas(const std::string& directory) {
    try {
        pending_ = std::async(std::launch::async, &SdlPictureAtlas::Decode, directory);
    } catch (const std::system_error&) {
        // No thread to spare: decode when the atlas is first needed.
        pending_ = std::async(std::launch::deferred, &SdlPictureAtlas::Decode, directory);
    }
}

SdlPictureAtlas::~SdlPictureAtlas() {
    Join();
    SDL_FreeSurface(surface_);
}

SdlPictureAtlas::Decoded SdlPictureAtlas::Decode(const std::string& directory) {
    Decoded out;
    const std::string imagePath = directory + "/atlas.png";
    const std::string indexPath = directory + "/atlas.txt";
    SDL_Surface* loaded = IMG_Load(imagePath.c_str());
    if (loaded == nullptr) {
        out.problems.push_back("picture atlas " + imagePath + " cannot be read (" + IMG_GetError() +
                               "); pictures are not drawn");
        return out;
    }
    // The renderers' own pixel format, so that making the texture is a plain copy.
    out.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (out.surface == nullptr) {
        out.problems.push_back(std::string("picture atlas cannot be converted (") + SDL_GetError() +
                               "); pictures are not drawn");
        return out;
    }
    std::ifstream in(indexPath);
    if (!in) {
        out.problems.push_back("picture atlas index " + indexPath + " cannot be read; pictures are not drawn");
        SDL_FreeSurface(out.surface);
        out.surface = nullptr;
        return out;
    }
    std::stringstream text;
    text << in.rdbuf();
    out.index = AtlasIndex::Parse(text.str(), out.surface->w, out.surface->h, out.problems);
    return out;
}

void SdlPictureAtlas::Join() {
    if (joined_) {
        return;
    }
    joined_ = true;
    Decoded decoded = pending_.get();
    surface_ = decoded.surface;
    index_ = std::move(decoded.index);
    problems_ = std::move(decoded.problems);
}

bool SdlPictureAtlas::Prepare(SDL_Renderer* renderer) {
    if (prepared_) {
        return texture_ != nullptr;
    }
    Join();
    prepared_ = true;
    if (surface_ == nullptr) {
        return false;
    }
    texture_.reset(SDL_CreateTextureFromSurface(renderer, surface_));
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (!texture_) {
        problems_.push_back(std::string("picture atlas texture cannot be created (") + SDL_GetError() +
                            "); pictures are not drawn");
        return false;
    }
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    return true;
}

const AtlasIndex& SdlPictureAtlas::Index() {
    Join();
    return index_;
}

const std::vector<std::string>& SdlPictureAtlas::Problems() {
    Join();
    return problems_;
}
