#pragma once
// The Canvas on an SDL renderer, used by both the window and the offscreen back-end. Canvas
// coordinates (centre origin, y up) become renderer pixels through a CanvasTransform. Fills
// are drawn as bands of whole rows of the pixels the renderer draws (after its own scaling, when
// it has one), so that neither seams nor doubled rows appear; pictures come from the atlas with
// linear filtering (tint through the texture's colour and alpha modulation; positive rotation
// turns counter-clockwise, since y is up), and text is drawn with the Nanum font. Each rendered line is kept as a
// texture keyed by text, pixel size and colour, in a cache bounded by its bytes.
//
// The assets folder holds "fonts/NanumGothic.ttf", "atlas.png" and "atlas.txt". What is missing
// is reported once through the debug sink and then not drawn; nothing fails.
//
// On SDL's software renderer, given the surface it draws into, the canvas takes shortcuts that
// give the same picture at a fraction of the cost: translucent fills (and, on processors where the
// renderer's arithmetic for them is known, text lines and untinted pictures) are blended into the
// surface's pixels by the canvas itself, several pixels at a time (PixelBlender); scaled pictures
// are scaled once per size (PictureCache); a clear that the first fill covers is left out.
//
// The canvas also keeps where it drew since it was last asked (TakeDrawnParts): the browser's page
// copies those parts of each frame to where it shows them.

#include "platform/engine/Canvas.h"
#include "platform/sdl/CanvasTransform.h"
#include "platform/sdl/DebugSink.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
class SdlPictureAtlas;

class SdlCanvas : public Canvas {
public:
    static constexpr std::size_t TextCacheBytes = 24u << 20;

    // `targetSize` is the renderer's drawing size in pixels (the logical size for a window).
    // `atlas` was started on the assets folder earlier, so that it loads while the renderer is
    // being made. `drawnSurface`: the ARGB8888 surface a software renderer draws into pixel for
    // pixel, or nullptr (any other renderer, or a scaled one).
    SdlCanvas(SDL_Renderer* renderer, Vec2 canvasSize, Vec2 targetSize, const std::string& assetDirectory,
              std::unique_ptr<SdlPictureAtlas> atlas, DebugSink debug, SDL_Surface* drawnSurface = nullptr);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    Vec2 Size() const override;
    void Clear(Color color) override;
    void FillRect(const Rect& rect, Color color, float cornerRadius) override;
    void DrawPicture(std::string_view picture, const Rect& dest, float rotationDegrees, Color tint,
                     const Rect& source) override;
    Vec2 PictureSize(std::string_view picture) const override;
    float MeasureText(std::string_view utf8, float fontSize) const override;
    float LineHeight(float fontSize) const override;
    void DrawText(std::string_view utf8, Vec2 topLeft, float fontSize, Color color) override;
    void SetClip(const Rect* rect) override;
    // Only at 1:1: a renderer that scales (a window's logical size) rounds clips to its pixels.
    bool ClipsExactly() const override;
    bool CutsPicturesExactly() const override;

    // Draws what the canvas still holds back (a clear of the surface that a fill may yet make
    // needless); call before the surface is presented or read.
    void Finish();

    // A rectangle of the target's pixels, y down.
    struct PixelBox {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        friend bool operator==(const PixelBox&, const PixelBox&) = default;
    };
    // The parts of the target drawn on since the last call, within the target: the clips that
    // were drawn in, or the whole target once anything was drawn without a clip (or the parts grew
    // too many to keep apart).
    std::vector<PixelBox> TakeDrawnParts();

    bool HasFont() const;
    // Waits for the atlas; its problems, if any, are reported then (once).
    bool HasAtlas() const;
    const CanvasTransform& Transform() const;
    std::size_t CachedTextLines() const;

private:
    struct Resources;
    // On the software renderer: a scaled or turned picture copied from the picture cache; false
    // when it is drawn the plain way instead.
    bool DrawPrepared(SDL_Texture* atlas, const SDL_Rect& source, const PixelRect& dest, float rotationDegrees,
                      Color tint);
    std::unique_ptr<Resources> r_;
};
