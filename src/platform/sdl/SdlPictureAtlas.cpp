#include "platform/sdl/SdlPictureAtlas.h"

#include "platform/sdl/PngFile.h"

#include <fstream>
#include <sstream>

SdlPictureAtlas::SdlPictureAtlas(const std::string& directory) : directory_(directory) {
    if (!PngFile::ReadSize(directory_ + "/atlas.png", width_, height_)) {
        width_ = height_ = 0; // the decoding reports what is wrong
    }
    for (Uint32 format :
         {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB24}) {
        if (SDL_PixelFormat* held = SDL_AllocFormat(format)) {
            heldFormats_.push_back(held);
        }
    }
    // Without a thread to spare the atlas is decoded when it is first needed.
    thread_ = SDL_CreateThread(&SdlPictureAtlas::DecodeThread, "atlas", this);
}

int SdlPictureAtlas::DecodeThread(void* self) {
    auto* atlas = static_cast<SdlPictureAtlas*>(self);
    atlas->decoded_ = Decode(atlas->directory_, atlas->width_, atlas->height_);
    return 0;
}

SdlPictureAtlas::~SdlPictureAtlas() {
    Join();
    SDL_FreeSurface(surface_);
}

void SdlPictureAtlas::ReleaseFormats() {
    for (SDL_PixelFormat* held : heldFormats_) {
        SDL_FreeFormat(held);
    }
    heldFormats_.clear();
}

// The size is known from the header: the pixels go straight into memory mapped with its pages
// present, without the image's checksums (the atlas is the build's own output, read at every
// start, and the checksums were a good part of the decoding).
SDL_Surface* SdlPictureAtlas::DecodeAtKnownSize(const std::string& path, int width, int height, Decoded& out,
                                                std::string& problem) {
    out.pixels = std::make_unique<PixelMemory>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (!PngFile::DecodeArgb(path, width, height, out.pixels->Data(), width * 4, PngFile::Checksums::Skip, problem)) {
        out.pixels.reset();
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(out.pixels->Data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        problem = std::string("cannot hold ") + path + ": " + SDL_GetError();
        out.pixels.reset();
    }
    return surface;
}

SdlPictureAtlas::Decoded SdlPictureAtlas::Decode(const std::string& directory, int width, int height) {
    Decoded out;
    const std::string imagePath = directory + "/atlas.png";
    const std::string indexPath = directory + "/atlas.txt";
    // Decoded straight into the renderers' own pixel format, so that making the texture is a
    // plain copy.
    std::string problem;
    out.surface = width > 0 ? DecodeAtKnownSize(imagePath, width, height, out, problem)
                            : PngFile::Load(imagePath, SDL_PIXELFORMAT_ARGB8888, problem);
    if (out.surface == nullptr) {
        out.problems.push_back("picture atlas " + imagePath + " cannot be read (" + problem +
                               "); pictures are not drawn");
        return out;
    }
    std::ifstream in(indexPath);
    if (!in) {
        out.problems.push_back("picture atlas index " + indexPath + " cannot be read; pictures are not drawn");
        SDL_FreeSurface(out.surface);
        out.surface = nullptr;
        out.pixels.reset();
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
    if (thread_ != nullptr) {
        SDL_WaitThread(thread_, nullptr);
        thread_ = nullptr;
    } else {
        decoded_ = Decode(directory_, width_, height_);
    }
    ReleaseFormats();
    Decoded decoded = std::move(decoded_);
    surface_ = decoded.surface;
    pixels_ = std::move(decoded.pixels);
    index_ = std::move(decoded.index);
    problems_ = std::move(decoded.problems);
}

void SdlPictureAtlas::SetDrawModes(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

void SdlPictureAtlas::MakeEmptyTexture(SDL_Renderer* renderer) {
    if (texture_ || renderer == nullptr || width_ == 0) {
        return;
    }
    texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width_, height_));
    if (texture_) {
        SetDrawModes(texture_.get());
    } // else it is made from the decoded surface
}

// The decoded pixels into the texture made from the header; false when they do not fit it.
bool SdlPictureAtlas::FillEmptyTexture() {
    if (!texture_ || surface_->w != width_ || surface_->h != height_ ||
        surface_->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    return SDL_UpdateTexture(texture_.get(), nullptr, surface_->pixels, surface_->pitch) == 0;
}

bool SdlPictureAtlas::Prepare(SDL_Renderer* renderer) {
    if (prepared_) {
        return texture_ != nullptr;
    }
    MakeEmptyTexture(renderer);
    Join();
    prepared_ = true;
    if (surface_ == nullptr) {
        texture_.reset();
        return false;
    }
    if (!FillEmptyTexture()) {
        texture_.reset(SDL_CreateTextureFromSurface(renderer, surface_));
        if (texture_) {
            SetDrawModes(texture_.get());
        }
    }
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    pixels_.reset();
    if (!texture_) {
        problems_.push_back(std::string("picture atlas texture cannot be created (") + SDL_GetError() +
                            "); pictures are not drawn");
        return false;
    }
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
