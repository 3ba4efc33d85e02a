#pragma once
// One text font (a TrueType file) opened at the pixel sizes the canvas asks for. Each size is
// its own FreeType face, so switching sizes keeps every size's glyph cache; the number of open
// sizes is bounded. The file is mapped once and every size is opened from memory. A font that cannot be opened leaves
// the face unloaded with one problem line.

#include "platform/sdl/LruCache.h"
#include "platform/sdl/MappedFile.h"

#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <string_view>

class SdlFontFace {
public:
    static constexpr int MinPixelSize = 1;
    static constexpr int MaxPixelSize = 1024;
    static constexpr std::size_t MaxOpenSizes = 24;

    explicit SdlFontFace(std::string path);

    bool Loaded() const { return loaded_; }
    const std::string& Problem() const { return problem_; }

    // Width of one line in pixels; 0 when the font is not loaded.
    int Measure(std::string_view utf8, int pixelSize);
    // Height of one line in pixels; 0 when the font is not loaded.
    int LineHeight(int pixelSize);
    // The line drawn in `color` (opaque) on transparent; nullptr when there is nothing to draw.
    SDL_Surface* Render(std::string_view utf8, int pixelSize, SDL_Color color);

    static int ClampSize(float pixelSize);

private:
    struct FontCloser {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

    TTF_Font* AtSize(int pixelSize);
    TTF_Font* Open(int pixelSize) const;

    std::string path_;
    std::unique_ptr<MappedFile> file_; // every size reads from it, so it outlives them
    bool loaded_ = false;
    std::string problem_;
    LruCache<int, FontPtr> sizes_{MaxOpenSizes};
};
