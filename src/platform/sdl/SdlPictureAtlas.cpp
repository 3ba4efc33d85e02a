#include "platform/sdl/SdlPictureAtlas.h"

#include <SDL_image.h>

#include <fstream>
#include <sstream>

SdlPictureAtlas::SdlPictureAtlas(SDL_Renderer* renderer, const std::string& directory) {
    const std::string imagePath = directory + "/atlas.png";
    const std::string indexPath = directory + "/atlas.txt";
    SDL_Surface* surface = IMG_Load(imagePath.c_str());
    if (surface == nullptr) {
        problems_.push_back("picture atlas " + imagePath + " cannot be read (" + IMG_GetError() +
                            "); pictures are not drawn");
        return;
    }
    const int width = surface->w;
    const int height = surface->h;
    texture_.reset(SDL_CreateTextureFromSurface(renderer, surface));
    SDL_FreeSurface(surface);
    if (!texture_) {
        problems_.push_back(std::string("picture atlas texture cannot be created (") + SDL_GetError() +
                            "); pictures are not drawn");
        return;
    }
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);

    std::ifstream in(indexPath);
    if (!in) {
        problems_.push_back("picture atlas index " + indexPath + " cannot be read; pictures are not drawn");
        texture_.reset();
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    index_ = AtlasIndex::Parse(text.str(), width, height, problems_);
}
