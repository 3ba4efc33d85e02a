// The offscreen back-end draws a scene where the canvas says: colours at known points of a
// screenshot, rounded corners, pictures from the atlas with tint and fill, text with the Nanum
// font, PNG files; and missing assets cost one line each, never a crash.

#include "platform/sdl/SdlOffscreen.h"

#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Panel.h"
#include "platform/sdl/PngFile.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr Color Background{20, 30, 40, 255};
constexpr Color Red{220, 0, 0, 255};
constexpr Color Blue{0, 0, 230, 255};

struct OffscreenTest : ::testing::Test {
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
    void TearDown() override { TTF_Quit(); }

    std::vector<std::string> reports;
    DebugSink Sink() {
        return [this](std::string_view line) { reports.emplace_back(line); };
    }
};

void ExpectColor(const SdlOffscreen& o, int x, int y, Color expected) {
    const Color c = o.PixelAt(x, y);
    EXPECT_EQ(c.r, expected.r) << "at " << x << "," << y;
    EXPECT_EQ(c.g, expected.g) << "at " << x << "," << y;
    EXPECT_EQ(c.b, expected.b) << "at " << x << "," << y;
}

TEST_F(OffscreenTest, AScreenshotOfASimpleSceneHasTheExpectedColoursAtKnownPoints) {
    HeadlessHarness harness({400, 800});
    harness.GetEngine().RegisterScene("S", [](SceneObject& root) {
        SceneObject& top = root.AddChild("Top"); // upper quarter of the screen: y is up
        top.SetLocalPosition({0, 300});
        Panel& topPanel = top.AddComponent<Panel>();
        topPanel.size = {400, 200};
        topPanel.color = Red;
        SceneObject& card = root.AddChild("Card"); // rounded, centred
        card.SetLocalPosition({0, -100});
        Panel& cardPanel = card.AddComponent<Panel>();
        cardPanel.size = {200, 200};
        cardPanel.color = Blue;
        cardPanel.cornerRadius = 60;
    });
    harness.GetEngine().StartScene("S");
    SdlOffscreen offscreen({400, 800}, ZOODROP_TEST_ASSET_DIR, Sink());
    offscreen.GetCanvas().Clear(Background);
    harness.Draw(offscreen.GetCanvas());
    offscreen.Present();

    ExpectColor(offscreen, 200, 20, Red);         // canvas (0, 380)
    ExpectColor(offscreen, 5, 195, Red);          // canvas (-195, 205)
    ExpectColor(offscreen, 200, 210, Background); // just below the red band
    ExpectColor(offscreen, 200, 500, Blue);       // the card's centre, canvas (0, -100)
    ExpectColor(offscreen, 105, 500, Blue);       // left edge, middle
    ExpectColor(offscreen, 102, 402, Background); // the rounded corner is cut off
    ExpectColor(offscreen, 200, 700, Background);

    const std::string path =
        (std::filesystem::temp_directory_path() / ("zoodrop-offscreen-" + std::to_string(getpid()) + ".png")).string();
    offscreen.SavePng(path);
    std::string problem;
    SDL_Surface* back = PngFile::Load(path, SDL_PIXELFORMAT_ARGB8888, problem);
    ASSERT_NE(back, nullptr) << problem;
    EXPECT_EQ(back->w, 400);
    EXPECT_EQ(back->h, 800);
    SDL_FreeSurface(back);
    std::filesystem::remove(path);
    EXPECT_TRUE(reports.empty()) << reports.front();
}

// Scaled widgets land between pixels; a translucent rounded panel must still blend once on
// every row, with no seam where the corners meet the middle block.
TEST_F(OffscreenTest, ATranslucentRoundedPanelBetweenPixelsBlendsOnceOnEveryRow) {
    SdlOffscreen offscreen({400, 400}, ZOODROP_TEST_ASSET_DIR, Sink());
    SdlCanvas& canvas = offscreen.GetCanvas();
    for (const float offset : {0.0f, 0.3f, 0.5f, 0.7f}) {
        canvas.Clear({0, 0, 0, 255});
        // Pixel rows about 125.x to 274.x; corners of 25.7 pixels.
        canvas.FillRect({{offset, offset}, {200.6f, 149.4f}}, {255, 255, 255, 120}, 25.7f);
        offscreen.Present();
        const Color inside = offscreen.PixelAt(200, 200);
        ASSERT_GT(inside.r, 100) << "offset " << offset;
        for (int y = 128; y <= 272; ++y) {
            EXPECT_EQ(offscreen.PixelAt(200, y).r, inside.r) << "row " << y << ", offset " << offset;
        }
        for (int y = 155; y <= 245; ++y) { // below and above the corners, near the left edge
            EXPECT_EQ(offscreen.PixelAt(102, y).r, inside.r) << "row " << y << ", offset " << offset;
        }
    }
}

// A window scales the virtual screen (0.43 on a 1600x1200 monitor, 0.81 for a 390-wide phone at
// device-pixel ratio 3). Cards drawn there must have no line of what lies below across them, and a
// translucent one must blend once on every row and column of the target, not twice where two
// logical rows meet in one pixel.
TEST_F(OffscreenTest, OnAScaledTargetFillsHaveNoSeamAndBlendOnce) {
    const Color card{250, 240, 200, 255};
    const Color shade{255, 255, 255, 120};
    for (const float scale : {0.25f, 0.3f, 0.43f, 0.5f, 0.62f, 0.75f, 0.8125f, 0.9f, 1.5f, 3.0f}) {
        SdlOffscreen offscreen({400, 400}, ZOODROP_TEST_ASSET_DIR, Sink(), SdlOffscreen::Shortcuts::Off, scale);
        SdlCanvas& canvas = offscreen.GetCanvas();
        for (const float offset : {0.0f, 0.3f, 0.7f}) {
            for (const bool translucent : {false, true}) {
                canvas.Clear({0, 0, 0, 255});
                // Canvas x and y about 100 to 300; corners of 25.7.
                canvas.FillRect({{offset, offset}, {200.6f, 199.4f}}, translucent ? shade : card, 25.7f);
                offscreen.Present();
                const int centre = offscreen.Width() / 2;
                const auto first = static_cast<int>(std::ceil((100.0f + 1) * scale));
                const auto last = static_cast<int>(std::floor((300.0f - 1) * scale)) - 1;
                const Color inside = offscreen.PixelAt(centre, centre);
                ASSERT_GT(inside.r, 100) << "scale " << scale;
                const std::string where = "scale " + std::to_string(scale) + ", offset " + std::to_string(offset) +
                                          (translucent ? ", translucent" : ", opaque");
                int seams = 0;
                for (int i = first; i <= last; ++i) {
                    seams += offscreen.PixelAt(centre, i).r != inside.r ? 1 : 0; // down the middle
                    seams += offscreen.PixelAt(i, centre).r != inside.r ? 1 : 0; // across it
                }
                EXPECT_EQ(seams, 0) << where;
            }
        }
    }
}

// The canvas blends translucent fills, scaled pictures and text lines into the surface itself: on
// random pixels, for every alpha, at awkward positions (between pixels, off the edges, clipped),
// the result is the renderer's own to the bit.
TEST_F(OffscreenTest, ShortcutsOnTheSurfaceDrawWhatTheRendererDraws) {
    const Vec2 screen{203, 157}; // odd widths leave a remainder after four pixels at a time
    SdlOffscreen fast(screen, ZOODROP_TEST_ASSET_DIR, Sink(), SdlOffscreen::Shortcuts::On);
    SdlOffscreen plain(screen, ZOODROP_TEST_ASSET_DIR, Sink(), SdlOffscreen::Shortcuts::Off);
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(seed >> 24);
    };
    const Rect clip{{-10.4f, 7.6f}, {120.2f, 90.5f}};
    struct Case {
        Rect rect;
        float radius;
        bool clipped;
    };
    const Case cases[] = {
        {{{0, 0}, {203, 157}}, 0, false},            // the whole surface
        {{{0.3f, -0.6f}, {61.7f, 40.2f}}, 0, false}, // between pixels
        {{{-95, 70}, {60, 50}}, 8.4f, false},        // rounded, off the top-left corner
        {{{20.5f, 3.5f}, {0.4f, 0.6f}}, 0, false},   // less than a pixel: one pixel
        {{{0, 0}, {180, 140}}, 30, true},            // rounded and clipped
    };
    for (int alpha = 1; alpha < 255; ++alpha) {
        const Color color{next(), next(), next(), static_cast<std::uint8_t>(alpha)};
        const Color below{next(), next(), next(), next()};
        const Case& c = cases[static_cast<std::size_t>(alpha) % std::size(cases)];
        for (SdlOffscreen* o : {&fast, &plain}) {
            SdlCanvas& canvas = o->GetCanvas();
            canvas.Clear(below);
            canvas.DrawPicture("animal01", {{3.3f, -2.6f}, {97.4f, 83.1f}}, 0, {200, 255, 90, 180},
                               {{0.5f, 0.5f}, {1, 1}});
            canvas.SetClip(c.clipped ? &clip : nullptr);
            canvas.FillRect(c.rect, color, c.radius);
            canvas.DrawPicture("animal02", {{-80.6f, -60.2f}, {71.3f, 66.9f}}, 0, {}, {{0.5f, 0.5f}, {1, 1}});
            canvas.DrawText("Zoo 12,840", {-60.7f, 20.2f}, 31,
                            {40, 50, 60, static_cast<std::uint8_t>(255 - alpha / 2)});
            canvas.SetClip(nullptr);
            o->Present();
        }
        ASSERT_EQ(fast.Pixels(), plain.Pixels()) << "alpha " << alpha;
    }
    EXPECT_TRUE(reports.empty());
}

// The parts drawn on are what the browser's page copies to the screen: a part missed there
// would leave the page showing an older frame.
TEST_F(OffscreenTest, TheCanvasKeepsWhereItDrewSinceItWasLastAsked) {
    SdlOffscreen offscreen({200, 100}, ZOODROP_TEST_ASSET_DIR, Sink());
    SdlCanvas& canvas = offscreen.GetCanvas();
    using Box = SdlCanvas::PixelBox;
    const std::vector<Box> whole{{0, 0, 200, 100}};
    EXPECT_TRUE(canvas.TakeDrawnParts().empty());

    canvas.Clear(Background); // a clear ignores any clip
    EXPECT_EQ(canvas.TakeDrawnParts(), whole);
    EXPECT_TRUE(canvas.TakeDrawnParts().empty()) << "taken once";

    const Rect left{{-70.5f, 10}, {40, 30.2f}}; // between pixels: rounded outwards
    const Rect offTheCorner{{95, 45}, {20, 20}};
    const Rect unused{{0, 0}, {10, 10}};
    canvas.SetClip(&left);
    canvas.FillRect({{0, 0}, {200, 100}}, Red, 0);
    canvas.DrawText("Zoo", {-90, 30}, 20, Blue);
    canvas.SetClip(&unused); // nothing drawn in it
    canvas.SetClip(&offTheCorner);
    canvas.DrawPicture("animal01", {{90, 40}, {30, 30}}, 0, {}, {{0.5f, 0.5f}, {1, 1}});
    canvas.SetClip(nullptr);
    EXPECT_EQ(canvas.TakeDrawnParts(), (std::vector<Box>{{9, 24, 41, 32}, {185, 0, 15, 15}}));

    canvas.SetClip(&left);
    canvas.FillRect(left, Red, 0);
    canvas.SetClip(nullptr);
    canvas.FillRect({{0, 0}, {4, 4}}, Blue, 0); // no clip: anywhere
    EXPECT_EQ(canvas.TakeDrawnParts(), whole);

    for (int i = 0; i < 100; ++i) { // too many parts to keep apart
        const Rect spot{{static_cast<float>(i) - 50, 0}, {1, 1}};
        canvas.SetClip(&spot);
        canvas.FillRect(spot, Red, 0);
    }
    canvas.SetClip(nullptr);
    EXPECT_EQ(canvas.TakeDrawnParts(), whole);
    EXPECT_TRUE(reports.empty());
}

TEST_F(OffscreenTest, PicturesComeFromTheAtlasTintedAndCutByTheirFillAmount) {
    SdlOffscreen offscreen({400, 400}, ZOODROP_TEST_ASSET_DIR, Sink());
    SdlCanvas& canvas = offscreen.GetCanvas();
    ASSERT_TRUE(canvas.HasAtlas());
    EXPECT_EQ(canvas.PictureSize("animal01"), (Vec2{136, 128}));
    EXPECT_EQ(canvas.PictureSize("no_such_picture"), (Vec2{}));

    // The heart is a red picture: white tint keeps it red, a black tint makes it black.
    canvas.Clear(Background);
    const Rect whole{{0.5f, 0.5f}, {1, 1}};
    canvas.DrawPicture("heart", {{-100, 0}, {136, 128}}, 0, {255, 255, 255, 255}, whole);
    canvas.DrawPicture("heart", {{100, 0}, {136, 128}}, 0, {0, 0, 0, 255}, whole);
    // Only the bottom half of a third heart (fill bottom to top, amount 0.5).
    canvas.DrawPicture("heart", {{0, -140}, {136, 64}}, 0, {255, 255, 255, 255}, {{0.5f, 0.25f}, {1, 0.5f}});
    offscreen.Present();
    const Color left = offscreen.PixelAt(100, 200);
    EXPECT_GT(left.r, 180);
    EXPECT_LT(left.g, 100);
    const Color right = offscreen.PixelAt(300, 200);
    EXPECT_LT(right.r, 40);
    // The lower half of the heart is its point: red near the middle of the drawn strip.
    const Color cut = offscreen.PixelAt(200, 340);
    EXPECT_GT(cut.r, 150);
    EXPECT_LT(cut.g, 100);

    canvas.DrawPicture("no_such_picture", {{0, 0}, {100, 100}}, 0, {255, 255, 255, 255}, whole);
    canvas.DrawPicture("no_such_picture", {{0, 0}, {100, 100}}, 0, {255, 255, 255, 255}, whole);
    ASSERT_EQ(reports.size(), 1u); // one line per unknown name
    EXPECT_NE(reports[0].find("no_such_picture"), std::string::npos);
}

TEST_F(OffscreenTest, TextIsMeasuredAndDrawnWithTheNanumFont) {
    SdlOffscreen offscreen({800, 400}, ZOODROP_TEST_ASSET_DIR, Sink());
    SdlCanvas& canvas = offscreen.GetCanvas();
    ASSERT_TRUE(canvas.HasFont());
    const float latin = canvas.MeasureText("Touch the screen", 48);
    const float korean = canvas.MeasureText("화면을 터치하세요", 48);
    EXPECT_GT(latin, 200);
    EXPECT_GT(korean, 200);
    EXPECT_NEAR(canvas.MeasureText("Touch the screen", 96), 2 * latin, latin * 0.1);
    EXPECT_GT(canvas.LineHeight(48), 48);
    EXPECT_LT(canvas.LineHeight(48), 80);

    canvas.Clear({255, 255, 255, 255});
    canvas.DrawText("화면을 터치하세요", {-380, 100}, 48, {0, 0, 0, 255});
    canvas.DrawText("화면을 터치하세요", {-380, 100}, 48, {0, 0, 0, 255}); // from the cache
    offscreen.Present();
    EXPECT_EQ(canvas.CachedTextLines(), 1u);
    int dark = 0;
    for (int y = 100; y < 100 + 60; ++y) { // canvas y 100 is 100 pixels below the top
        for (int x = 20; x < 20 + static_cast<int>(korean); ++x) {
            dark += offscreen.PixelAt(x, y).r < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 300);
    EXPECT_EQ(offscreen.PixelAt(700, 300).r, 255); // far from the text
}

// A translucent colour is baked into its cached line: each alpha is its own line, and the
// darkest pixel of black text at alpha 128 on white is about half way.
TEST_F(OffscreenTest, TranslucentTextIsDrawnAtItsAlpha) {
    SdlOffscreen offscreen({800, 400}, ZOODROP_TEST_ASSET_DIR, Sink());
    SdlCanvas& canvas = offscreen.GetCanvas();
    ASSERT_TRUE(canvas.HasFont());
    const auto darkest = [&](Color color) {
        canvas.Clear({255, 255, 255, 255});
        canvas.DrawText("ZooDrop", {-380, 100}, 96, color);
        offscreen.Present();
        int least = 255;
        for (int y = 100; y < 220; ++y) {
            for (int x = 20; x < 420; ++x) {
                least = std::min(least, static_cast<int>(offscreen.PixelAt(x, y).r));
            }
        }
        return least;
    };
    EXPECT_LT(darkest({0, 0, 0, 255}), 10);
    EXPECT_NEAR(darkest({0, 0, 0, 128}), 127, 6);
    EXPECT_NEAR(darkest({0, 0, 0, 128}), 127, 6) << "drawn again from the cache";
    EXPECT_EQ(canvas.CachedTextLines(), 2u);
}

TEST_F(OffscreenTest, MissingFontAndAtlasCostOneLineEachAndDrawNothing) {
    const std::string empty =
        (std::filesystem::temp_directory_path() / ("zoodrop-no-assets-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(empty);
    HeadlessHarness harness({400, 400});
    harness.GetEngine().RegisterScene("S", [](SceneObject& root) {
        Label& label = root.AddChild("Text").AddComponent<Label>();
        label.text = "Hello 안녕";
        label.size = {300, 100};
        Image& image = root.AddChild("Picture").AddComponent<Image>();
        image.picture = "animal01";
    });
    harness.GetEngine().StartScene("S");
    SdlOffscreen offscreen({400, 400}, empty, Sink());
    SdlCanvas& canvas = offscreen.GetCanvas();
    EXPECT_FALSE(canvas.HasFont());
    EXPECT_FALSE(canvas.HasAtlas()); // the atlas loads on its own thread: its line comes once it is needed
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("font"), std::string::npos);
    EXPECT_NE(reports[1].find("atlas"), std::string::npos);
    EXPECT_FLOAT_EQ(canvas.MeasureText("abcd", 40), 80); // still lays out
    canvas.Clear(Background);
    harness.Draw(canvas);
    offscreen.Present();
    ExpectColor(offscreen, 200, 200, Background);
    EXPECT_EQ(reports.size(), 2u);
    std::filesystem::remove_all(empty);
}

} // namespace
