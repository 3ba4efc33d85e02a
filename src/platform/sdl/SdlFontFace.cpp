/*
 * Measures and renders single lines of text with one font file, opened on demand at each pixel
 * size. The constructor maps the file and tries one size; only if that works does AtSize hand out
 * fonts. Measure, LineHeight and Render all go through AtSize, so an unloaded face yields zeros
 * and null instead of errors.
 */
#include "platform/sdl/SdlFontFace.h"

#include <cmath>
#include <limits>

SdlFontFace::SdlFontFace(std::string path) : path_(std::move(path)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        problem_ = std::string("text font unavailable: ") + TTF_GetError() + "; texts are not drawn";
        return;
    }
    try {
        file_ = std::make_unique<MappedFile>(path_);
    } catch (const std::exception& e) {
        problem_ = "text font " + path_ + " cannot be opened (" + e.what() + "); texts are not drawn";
        return;
    }
    // Opening one size proves the file is a usable font.
    TTF_Font* probe = Open(32);
    if (probe == nullptr) {
        problem_ = "text font " + path_ + " cannot be opened (" + TTF_GetError() + "); texts are not drawn";
        return;
    }
    loaded_ = true;
    // The probe is kept as the first open size; each entry costs 1, so the cache's bound counts
    // sizes.
    sizes_.Insert(32, FontPtr(probe), 1);
}

// Clamps before rounding, so std::lround never sees a value out of range: 0.2 gives 1, 17.5 gives
// 18, 5000 gives 1024. NaN and infinities give the minimum.
int SdlFontFace::ClampSize(float pixelSize) {
    if (!std::isfinite(pixelSize)) {
        return MinPixelSize;
    }
    const long rounded = std::lround(std::fmin(std::fmax(pixelSize, MinPixelSize), MaxPixelSize));
    return static_cast<int>(rounded);
}

// The cache keeps ownership of the returned font, so callers use it at once and never close it.
TTF_Font* SdlFontFace::AtSize(int pixelSize) {
    if (!loaded_) {
        return nullptr;
    }
    if (FontPtr* open = sizes_.Find(pixelSize)) {
        return open->get();
    }
    TTF_Font* font = Open(pixelSize);
    if (font == nullptr) {
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return sizes_.Insert(pixelSize, FontPtr(font), 1).get();
}

TTF_Font* SdlFontFace::Open(int pixelSize) const {
    // SDL takes the length as an int, so a larger file is refused before the cast could change its
    // size.
    if (file_->Size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return nullptr;
    }
    SDL_RWops* bytes = SDL_RWFromConstMem(file_->Data(), static_cast<int>(file_->Size()));
    return bytes != nullptr ? TTF_OpenFontRW(bytes, 1, pixelSize) : nullptr; // the face closes `bytes`
}

int SdlFontFace::Measure(std::string_view utf8, int pixelSize) {
    TTF_Font* font = AtSize(pixelSize);
    if (font == nullptr || utf8.empty()) {
        return 0;
    }
    int w = 0;
    int h = 0;
    // The copy supplies the terminating null that the C function needs and a string_view may lack.
    if (TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

int SdlFontFace::LineHeight(int pixelSize) {
    TTF_Font* font = AtSize(pixelSize);
    return font == nullptr ? 0 : TTF_FontHeight(font);
}

// The caller owns the returned surface and must free it. The alpha passed in is ignored, so
// translucency has to be applied when the line is drawn.
SDL_Surface* SdlFontFace::Render(std::string_view utf8, int pixelSize, SDL_Color color) {
    TTF_Font* font = AtSize(pixelSize);
    if (font == nullptr || utf8.empty()) {
        return nullptr;
    }
    color.a = 255;
    return TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), color);
}
