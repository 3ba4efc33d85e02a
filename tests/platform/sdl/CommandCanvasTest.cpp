// The command canvas hands the page what it must draw: fills on the pixels the other canvas
// fills, pictures as atlas rectangles, text lines defined once and forgotten when the cache drops
// them (a page that kept drawing a forgotten number would show a stale line, one that was never
// told would hold every line ever drawn), and clips.

#include "platform/sdl/CommandCanvas.h"

#include "platform/sdl/SdlOffscreen.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Op = CommandCanvas::Op;

// One command as the page reads it: its operation and operand words.
struct Command {
    Op op;
    std::vector<std::uint32_t> words;
    float Float(std::size_t i) const { return std::bit_cast<float>(words[i]); }
};

std::vector<Command> Read(const std::vector<std::uint32_t>& words) {
    std::vector<Command> commands;
    std::size_t i = 0;
    while (i < words.size()) {
        const auto op = static_cast<Op>(words[i++]);
        std::size_t operands = 0;
        switch (op) {
        case Op::Clear:
            operands = 1;
            break;
        case Op::Fill:
            operands = 2 + 4 * static_cast<std::size_t>(words.at(i + 1));
            break;
        case Op::Picture:
            operands = 10;
            break;
        case Op::DefineLine:
            operands = 4;
            break;
        case Op::DrawLine:
            operands = 3;
            break;
        case Op::ForgetLine:
            operands = 1;
            break;
        case Op::Clip:
            operands = 4;
            break;
        case Op::Unclip:
            operands = 0;
            break;
        default:
            ADD_FAILURE() << "unknown operation " << static_cast<std::uint32_t>(op);
            return commands;
        }
        EXPECT_LE(i + operands, words.size());
        commands.push_back({op,
                            {words.begin() + static_cast<std::ptrdiff_t>(i),
                             words.begin() + static_cast<std::ptrdiff_t>(std::min(i + operands, words.size()))}});
        i += operands;
    }
    return commands;
}

std::vector<Command> OfKind(const std::vector<Command>& commands, Op op) {
    std::vector<Command> kept;
    for (const Command& c : commands) {
        if (c.op == op) {
            kept.push_back(c);
        }
    }
    return kept;
}

// Which pixels of a w x h target the fills' bands cover (bands must be whole pixels).
std::vector<bool> Covered(const std::vector<Command>& commands, int w, int h) {
    std::vector<bool> covered(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (const Command& fill : OfKind(commands, Op::Fill)) {
        for (std::size_t b = 0; b < fill.words[1]; ++b) {
            const float x = fill.Float(2 + 4 * b);
            const float y = fill.Float(3 + 4 * b);
            const float bw = fill.Float(4 + 4 * b);
            const float bh = fill.Float(5 + 4 * b);
            EXPECT_TRUE(x == std::floor(x) && y == std::floor(y) && bw == std::floor(bw) && bh == std::floor(bh))
                << "a band off whole pixels: " << x << "," << y << " " << bw << "x" << bh;
            for (int py = std::max(0, static_cast<int>(y)); py < std::min(h, static_cast<int>(y + bh)); ++py) {
                for (int px = std::max(0, static_cast<int>(x)); px < std::min(w, static_cast<int>(x + bw)); ++px) {
                    const auto at = static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + px;
                    EXPECT_FALSE(covered[at]) << "bands overlap at " << px << "," << py;
                    covered[at] = true;
                }
            }
        }
    }
    return covered;
}

struct CommandCanvasTest : ::testing::Test {
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
    void TearDown() override { TTF_Quit(); }

    std::vector<std::string> reports;
    DebugSink Sink() {
        return [this](std::string_view line) { reports.emplace_back(line); };
    }
};

// Rounded fills are bands of whole pixels on both canvases: the page's 2D drawing of them must
// colour exactly the pixels the renderer colours, or a partial redraw beside a whole one shows.
TEST_F(CommandCanvasTest, RoundedFillsCoverThePixelsTheRendererFills) {
    constexpr int W = 200;
    constexpr int H = 160;
    struct Case {
        Rect rect;
        float radius;
    };
    const Case cases[] = {
        {{{0, 0}, {150, 100}}, 30},                // centred
        {{{-70.4f, 40.3f}, {47.7f, 31.2f}}, 8.6f}, // between pixels
        {{{60, -50}, {20, 90}}, 40},               // a radius larger than half the width
        {{{-90, -70}, {5, 5}}, 2},                 // tiny
    };
    SdlOffscreen offscreen({W, H}, ZOODROP_TEST_ASSET_DIR, Sink(), SdlOffscreen::Shortcuts::Off);
    for (const Case& c : cases) {
        CommandCanvas commands({W, H}, {W, H}, ZOODROP_TEST_ASSET_DIR, Sink());
        commands.FillRect(c.rect, {255, 255, 255, 255}, c.radius);
        const std::vector<bool> covered = Covered(Read(commands.Commands()), W, H);
        SdlCanvas& canvas = offscreen.GetCanvas();
        canvas.Clear({0, 0, 0, 255});
        canvas.FillRect(c.rect, {255, 255, 255, 255}, c.radius);
        offscreen.Present();
        int differ = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                differ += covered[static_cast<std::size_t>(y) * W + x] != (offscreen.PixelAt(x, y).r == 255) ? 1 : 0;
            }
        }
        EXPECT_EQ(differ, 0) << "radius " << c.radius << " at " << c.rect.centre.x << "," << c.rect.centre.y;
    }
    EXPECT_TRUE(reports.empty());
}

// A plain fill between pixels covers the pixels whose centres it holds (a graphics processor's
// rule, which the browser's WebGL drawing follows), never a partly covered, blended edge.
TEST_F(CommandCanvasTest, PlainFillsSnapToThePixelsWhoseCentresTheyHold) {
    struct Case {
        PixelRect target; // wanted, y down
        PixelRect covered;
    };
    const Case cases[] = {
        {{10.2f, 20.6f, 5.0f, 3.0f}, {10, 21, 5, 3}},
        {{10.5f, 20.5f, 0.9f, 0.9f}, {10, 20, 1, 1}}, // a centre on the left or top edge is inside
        {{3.0f, 4.0f, 0.4f, 0.4f}, {3, 4, 0, 0}},     // no centre inside: nothing
    };
    for (const Case& c : cases) {
        CommandCanvas canvas({100, 100}, {100, 100}, ZOODROP_TEST_ASSET_DIR, Sink());
        // Canvas coordinates: the centre as origin, y up.
        const Rect rect{{c.target.x + c.target.w / 2 - 50, 50 - (c.target.y + c.target.h / 2)},
                        {c.target.w, c.target.h}};
        canvas.FillRect(rect, {1, 2, 3, 128}, 0);
        const auto fills = OfKind(Read(canvas.Commands()), Op::Fill);
        if (c.covered.w == 0) {
            EXPECT_TRUE(fills.empty());
            continue;
        }
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].words[0], 0x01020380u);
        ASSERT_EQ(fills[0].words[1], 1u);
        EXPECT_EQ((PixelRect{fills[0].Float(2), fills[0].Float(3), fills[0].Float(4), fills[0].Float(5)}), c.covered);
    }
}

TEST_F(CommandCanvasTest, TextLinesAreDefinedOnceAndForgottenWhenTheCacheDropsThem) {
    // Room for about one line: the second drops the first.
    CommandCanvas canvas({400, 200}, {400, 200}, ZOODROP_TEST_ASSET_DIR, Sink(), std::size_t{40} * 1024);
    const Color ink{10, 20, 30, 255};
    canvas.DrawText("Zoo 12,840", {-150, 50}, 40, ink);
    canvas.DrawText("Zoo 12,840", {-150, 0}, 40, ink);
    auto frame = Read(canvas.Commands());
    auto defined = OfKind(frame, Op::DefineLine);
    ASSERT_EQ(defined.size(), 1u);
    const std::uint32_t first = defined[0].words[0];
    const std::uint32_t w = defined[0].words[1];
    const std::uint32_t h = defined[0].words[2];
    EXPECT_EQ(canvas.LinePixels().size(), std::size_t{w} * h * 4);
    const auto drawn = OfKind(frame, Op::DrawLine);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].words[0], first);
    EXPECT_EQ(drawn[1].words[0], first);
    EXPECT_FLOAT_EQ(drawn[1].Float(1), 50);  // 200 / 2 - 150
    EXPECT_FLOAT_EQ(drawn[1].Float(2), 100); // 200 / 2 - 0
    std::uint32_t opaque = 0;
    for (std::size_t i = 0; i < canvas.LinePixels().size(); i += 4) {
        opaque += canvas.LinePixels()[i + 3] == 255 ? 1 : 0;
    }
    EXPECT_GT(opaque, 0u);
    canvas.ClearCommands();
    EXPECT_TRUE(canvas.LinePixels().empty());

    // The same text at half alpha is another line, its coverage halved; the first is dropped.
    canvas.DrawText("Zoo 12,840", {-150, 50}, 40, {10, 20, 30, 128});
    frame = Read(canvas.Commands());
    defined = OfKind(frame, Op::DefineLine);
    ASSERT_EQ(defined.size(), 1u);
    EXPECT_NE(defined[0].words[0], first);
    std::uint8_t strongest = 0;
    for (std::size_t i = 0; i < canvas.LinePixels().size(); i += 4) {
        strongest = std::max(strongest, canvas.LinePixels()[i + 3]);
    }
    EXPECT_EQ(strongest, 128);
    const auto forgotten = OfKind(frame, Op::ForgetLine);
    ASSERT_EQ(forgotten.size(), 1u);
    EXPECT_EQ(forgotten[0].words[0], first);
    // The forgotten line, drawn again, is defined again under a number of its own.
    canvas.ClearCommands();
    canvas.DrawText("Zoo 12,840", {-150, 50}, 40, ink);
    defined = OfKind(Read(canvas.Commands()), Op::DefineLine);
    ASSERT_EQ(defined.size(), 1u);
    EXPECT_NE(defined[0].words[0], first);
    EXPECT_TRUE(reports.empty());
}

TEST_F(CommandCanvasTest, PicturesAreAtlasRectanglesWithTheirPlaceTurnAndTint) {
    // animal01 is at 2,2 and 136 x 128 in the atlas; the canvas is drawn at half size.
    CommandCanvas canvas({400, 200}, {200, 100}, ZOODROP_TEST_ASSET_DIR, Sink());
    EXPECT_EQ(canvas.PictureSize("animal01"), (Vec2{136, 128}));
    canvas.DrawPicture("animal01", {{-100, 50}, {80, 60}}, 30, {255, 128, 0, 200}, {{0.75f, 0.25f}, {0.5f, 0.5f}});
    canvas.DrawPicture("no such picture", {{0, 0}, {10, 10}}, 0, {}, {{0.5f, 0.5f}, {1, 1}});
    canvas.DrawPicture("no such picture", {{0, 0}, {10, 10}}, 0, {}, {{0.5f, 0.5f}, {1, 1}});
    const auto pictures = OfKind(Read(canvas.Commands()), Op::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    const Command& p = pictures[0];
    EXPECT_EQ(p.words[0], 0xFF8000C8u);
    // The right half's lower half: y up in the source fraction, down in the atlas.
    EXPECT_EQ((std::vector<std::uint32_t>{p.words[1], p.words[2], p.words[3], p.words[4]}),
              (std::vector<std::uint32_t>{2 + 68, 2 + 64, 68, 64}));
    EXPECT_EQ((PixelRect{p.Float(5), p.Float(6), p.Float(7), p.Float(8)}), (PixelRect{30, 10, 40, 30}));
    EXPECT_FLOAT_EQ(p.Float(9), -30); // counter-clockwise on the canvas: clockwise with y down
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("no such picture"), std::string::npos);
}

TEST_F(CommandCanvasTest, ClippedFillsLeaveOutTheBandsOutsideTheClip) {
    CommandCanvas canvas({200, 200}, {200, 200}, ZOODROP_TEST_ASSET_DIR, Sink());
    canvas.SetClip(nullptr);                 // nothing to undo
    const Rect clip{{0, 80.5f}, {40.2f, 9}}; // near the top: rows 15 to 23, columns outward to whole pixels
    canvas.SetClip(&clip);
    canvas.FillRect({{0, 0}, {180, 180}}, {200, 0, 0, 255}, 30);
    canvas.FillRect({{0, -80}, {50, 20}}, {0, 200, 0, 255}, 0); // wholly outside
    canvas.SetClip(nullptr);
    const auto frame = Read(canvas.Commands());
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[0].op, Op::Clip);
    EXPECT_EQ(frame[0].words, (std::vector<std::uint32_t>{79, 15, 42, 9}));
    ASSERT_EQ(frame[1].op, Op::Fill);
    const std::vector<bool> covered = Covered(frame, 200, 200);
    for (int y = 0; y < 200; ++y) {
        bool inRow = false;
        for (int x = 0; x < 200; ++x) {
            inRow = inRow || covered[static_cast<std::size_t>(y) * 200 + x];
        }
        // The corner's one-row bands in the clip's rows are kept, whole (the page's clip cuts them).
        EXPECT_EQ(inRow, y >= 15 && y < 24) << "row " << y;
    }
    EXPECT_EQ(frame[2].op, Op::Unclip);
}

} // namespace
