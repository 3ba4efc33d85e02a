#pragma once
// The Canvas as a list of drawing commands, for a page that carries them out itself on a 2D
// canvas context (web/app.js's pageDrawer): the browser then rasterises the frame with its own
// 2D drawing, and a frame's commands cross from the game to the page's script in one call.
// Fills are handed over as bands of whole target pixels (FillBands, plain rectangles snapped as a
// graphics processor's pixel-centre rule snaps them), so that they colour the pixels SdlCanvas's
// do; pictures as atlas rectangles (atlas pixels, y down) with their destination, turn and tint;
// text lines are drawn with the game's own font here, once per text, size and colour, and
// handed over as pixels the first time they are drawn, then named by number (each line the cache
// drops is forgotten by the page too).
//
// Commands are 32-bit words: the operation, then its operands (colours as 0xRRGGBBAA, positions
// and sizes in target pixels as 32-bit floats, y down):
//   Clear colour                                  the whole target, ignoring the clip
//   Fill colour n, n x (x y w h)                   bands that do not overlap
//   Picture tint sx sy sw sh (atlas pixels) x y w h turn (degrees, clockwise on the target)
//   DefineLine id w h offset                       RGBA pixels (not premultiplied) in LinePixels()
//   DrawLine id x y
//   ForgetLine id
//   Clip x y w h (whole pixels) / Unclip
//
// The assets folder holds "fonts/NanumGothic.ttf", "atlas.png" (only its size is read: the page
// decodes the image) and "atlas.txt". What is missing is reported once and then not drawn.

#include "platform/engine/Canvas.h"
#include "platform/sdl/AtlasIndex.h"
#include "platform/sdl/CanvasTransform.h"
#include "platform/sdl/DebugSink.h"
#include "platform/sdl/LruCache.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class SdlFontFace;

class CommandCanvas : public Canvas {
public:
    enum class Op : std::uint32_t { Clear = 1, Fill, Picture, DefineLine, DrawLine, ForgetLine, Clip, Unclip };
    static constexpr std::size_t TextCacheBytes = 24u << 20;

    CommandCanvas(Vec2 canvasSize, Vec2 targetSize, const std::string& assetDirectory, DebugSink debug,
                  std::size_t textCacheBytes = TextCacheBytes);
    ~CommandCanvas() override;
    CommandCanvas(const CommandCanvas&) = delete;
    CommandCanvas& operator=(const CommandCanvas&) = delete;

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
    bool ClipsExactly() const override;
    // The page's 2D context clips as a mask: each pixel of a cut picture or line is sampled as
    // when drawn whole.
    bool CutsPicturesExactly() const override { return true; }

    // The commands since the last TakenBy, and the pixels of the lines they define.
    const std::vector<std::uint32_t>& Commands() const { return commands_; }
    const std::vector<std::uint8_t>& LinePixels() const { return linePixels_; }
    // Both emptied once the page has carried them out.
    void ClearCommands();

    static std::uint32_t PackColor(Color color);

private:
    struct Line {
        std::uint32_t id = 0;
        int w = 0;
        int h = 0;
    };

    void Put(Op op) { commands_.push_back(static_cast<std::uint32_t>(op)); }
    void Put(std::uint32_t word) { commands_.push_back(word); }
    void PutFloat(float value);
    // A line's id, drawn and defined on first use; nullopt when there is nothing to draw.
    std::optional<Line> LineFor(std::string_view utf8, int pixelSize, Color color);
    void Report(std::string_view line) const;

    CanvasTransform transform_;
    DebugSink debug_;
    std::unique_ptr<SdlFontFace> font_; // measuring caches, hence used by the const measures
    std::optional<AtlasIndex> atlas_;   // none when it cannot be read
    std::vector<std::uint32_t> commands_;
    std::vector<std::uint8_t> linePixels_;
    LruCache<std::string, Line> lines_;
    mutable LruCache<std::string, int> widths_{4096}; // labels measure every line every frame
    std::uint32_t nextLineId_ = 1;
    std::optional<PixelRect> clip_;
    std::set<std::string, std::less<>> unknownPictures_;
};
