// The back-end's pure parts: canvas <-> pixel mapping, the bounded cache, the atlas index,
// the mixer and the frame clock.

#include "platform/sdl/AtlasIndex.h"
#include "platform/sdl/AudioMixer.h"
#include "platform/sdl/CanvasTransform.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The canvas has its origin in the centre with y up, the target at the top left with y down. So x
// = (cx + width / 2) * scale and y = (height / 2 - cy) * scale: (100, 200) gives 720 + 100 = 820
// and 1280 - 200 = 1080, and half of each on the half-size target.
TEST(CanvasTransform, MapsCanvasPointsToTargetPixelsAndBack) {
    struct Case {
        Vec2 canvas;
        Vec2 target;
        Vec2 point;
        Vec2 pixel;
    };
    const std::vector<Case> cases{
        {{1440, 2560}, {1440, 2560}, {0, 0}, {720, 1280}},        // centre
        {{1440, 2560}, {1440, 2560}, {-720, 1280}, {0, 0}},       // top-left corner
        {{1440, 2560}, {1440, 2560}, {720, -1280}, {1440, 2560}}, // bottom-right corner
        {{1440, 2560}, {1440, 2560}, {100, 200}, {820, 1080}},    // y up becomes y down
        {{1440, 2560}, {720, 1280}, {100, 200}, {410, 540}},      // half-size target
        {{1080, 1920}, {1080, 1920}, {-540, 0}, {0, 960}},
    };
    for (const Case& c : cases) {
        // The scales are 1 or 0.5, which floats hold exactly, so the way back returns the very
        // same point.
        const CanvasTransform t(c.canvas, c.target);
        EXPECT_EQ(t.ToPixels(c.point), c.pixel) << c.point.x << "," << c.point.y;
        EXPECT_EQ(t.ToCanvas(c.pixel), c.point) << c.pixel.x << "," << c.pixel.y;
    }
}

TEST(CanvasTransform, RectanglesKeepTheirSizeAndGetTheirTopLeftCorner) {
    const CanvasTransform same({1440, 2560}, {1440, 2560});
    // The input is a centre and a size, the output a top-left corner and a size. The centre lands
    // on (720, 1280); taking off half of 200 x 100 leaves (620, 1230).
    EXPECT_EQ(same.RectToPixels({{0, 0}, {200, 100}}), (PixelRect{620, 1230, 200, 100}));
    EXPECT_EQ(same.RectToPixels({{-620, 1230}, {200, 100}}), (PixelRect{0, 0, 200, 100}));
    const CanvasTransform half({1440, 2560}, {720, 1280});
    EXPECT_EQ(half.RectToPixels({{0, 0}, {200, 100}}), (PixelRect{310, 615, 100, 50}));
    EXPECT_FLOAT_EQ(half.LengthToPixels(48), 24);
}

TEST(LruCache, DropsTheLeastRecentlyUsedEntriesOverTheBudget) {
    LruCache<std::string, int> cache(10);
    cache.Insert("a", 1, 4);
    cache.Insert("b", 2, 4);
    // A lookup counts as a use. Without this one, a would be the oldest entry and would go instead
    // of b.
    ASSERT_NE(cache.Find("a"), nullptr); // a is now the most recent
    cache.Insert("c", 3, 4);             // 12 > 10: b goes
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_EQ(*cache.Find("a"), 1);
    EXPECT_EQ(*cache.Find("c"), 3);
    EXPECT_EQ(cache.TotalCost(), 8u);
    // 8 - 4 + 6 = 10, which is just at the budget, so c stays. Adding the new cost without
    // removing the old would give 14 and push c out.
    cache.Insert("a", 10, 6); // replacing an entry replaces its cost
    EXPECT_EQ(cache.TotalCost(), 10u);
    EXPECT_EQ(*cache.Find("a"), 10);
    // The entry just inserted is not dropped for its own cost; otherwise the caller could not find
    // what it had just stored.
    cache.Insert("huge", 4, 50); // alone over the budget: kept, everything else goes
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(*cache.Find("huge"), 4);
}

TEST(AtlasIndex, ReadsGoodLinesAndReportsEachBadOne) {
    // The comment and the blank line are skipped silently, and paw's carriage return is tolerated.
    // The six lines from short to words each give one problem; outside fails because 200 + 136 =
    // 336 exceeds the width of 300.
    const std::string text = "# name x y w h\n"
                             "animal01 2 2 136 128\n"
                             "paw 142 2 136 128\r\n"
                             "\n"
                             "short 1 2 3\n"
                             "negative -1 0 10 10\n"
                             "empty 0 0 0 10\n"
                             "outside 200 0 136 128\n"
                             "extra 0 0 10 10 junk\n"
                             "words a b c d\n";
    std::vector<std::string> problems;
    const AtlasIndex index = AtlasIndex::Parse(text, 300, 200, problems);
    EXPECT_EQ(index.Size(), 2u);
    EXPECT_EQ(index.Find("animal01"), (AtlasIndex::Entry{2, 2, 136, 128}));
    EXPECT_EQ(index.Find("paw"), (AtlasIndex::Entry{142, 2, 136, 128}));
    EXPECT_FALSE(index.Find("outside").has_value());
    EXPECT_EQ(problems.size(), 6u);
}

// Clips are shared, constant, single-channel samples, so several playing effects can use one
// buffer without copying it.
AudioMixer::Clip ClipOf(std::vector<std::int16_t> samples) {
    return std::make_shared<const AudioMixer::Samples>(std::move(samples));
}

TEST(AudioMixer, EffectsOverlapAndClipAtFullScale) {
    AudioMixer mixer(2);
    mixer.PlayEffect(ClipOf({1000, 1000, 1000}), 1);
    mixer.PlayEffect(ClipOf({500, 500}), 0.5f);
    // Filled with -1 to show that Mix overwrites the buffer, silence included. With two channels,
    // 8 values are 4 frames.
    std::vector<std::int16_t> out(8, -1);
    mixer.Mix(out);
    // frame 0 and 1: 1000 + 250 on both channels; frame 2: 1000; frame 3: nothing left.
    EXPECT_EQ(out, (std::vector<std::int16_t>{1250, 1250, 1250, 1250, 1000, 1000, 0, 0}));
    EXPECT_EQ(mixer.ActiveEffects(), 0u);

    mixer.PlayEffect(ClipOf({30000}), 1);
    mixer.PlayEffect(ClipOf({30000}), 1);
    // The sum must be clamped after all effects are added: 60000 - 30000 = 30000. Clamping along
    // the way would give 32767 - 30000 = 2767.
    mixer.PlayEffect(ClipOf({-30000, -30000}), 3); // above 1 is full volume
    // Two values are one frame, so the second sample of the negative clip is left for the next
    // call. Each effect keeps its position between calls.
    std::vector<std::int16_t> loud(2);
    mixer.Mix(loud);
    EXPECT_EQ(loud[0], 30000); // 30000 + 30000 - 30000
    std::vector<std::int16_t> quiet(2);
    mixer.Mix(quiet);
    EXPECT_EQ(quiet[0], -30000);

    // The sums are 60000 and -60000, beyond 16 bits. They stop at the limits; wrapping round would
    // turn a loud peak into a crack of the opposite sign.
    mixer.PlayEffect(ClipOf({30000, -30000}), 1);
    mixer.PlayEffect(ClipOf({30000, -30000}), 1);
    std::vector<std::int16_t> clipped(4);
    mixer.Mix(clipped);
    EXPECT_EQ(clipped, (std::vector<std::int16_t>{32767, 32767, -32768, -32768}));
}

TEST(AudioMixer, MusicLoopsOrEndsAndFollowsItsVolume) {
    AudioMixer mixer(1);
    mixer.PlayMusic(ClipOf({100, 200}), true);
    // Five frames run through a two-sample loop two and a half times within a single Mix, each
    // sample halved.
    mixer.SetMusicVolume(0.5f);
    std::vector<std::int16_t> out(5);
    mixer.Mix(out);
    EXPECT_EQ(out, (std::vector<std::int16_t>{50, 100, 50, 100, 50}));
    EXPECT_TRUE(mixer.IsMusicPlaying());

    mixer.PlayMusic(ClipOf({100, 200}), false); // replaces the track, from its start
    mixer.SetMusicVolume(1);
    mixer.Mix(out);
    EXPECT_EQ(out, (std::vector<std::int16_t>{100, 200, 0, 0, 0}));
    EXPECT_FALSE(mixer.IsMusicPlaying());

    mixer.PlayMusic(ClipOf({100}), true);
    mixer.StopMusic();
    // out still holds the last result, so the zeros below show that Mix writes silence when
    // nothing plays.
    mixer.Mix(out);
    EXPECT_EQ(out, (std::vector<std::int16_t>(5, 0)));
}

TEST(AudioMixer, VolumesOutsideTheRangeAreClamped) {
    EXPECT_EQ(AudioMixer::ClampVolume(-1), 0);
    EXPECT_EQ(AudioMixer::ClampVolume(0.25f), 0.25f);
    EXPECT_EQ(AudioMixer::ClampVolume(100), 1);
    // NaN fails every comparison, so a plain min and max could let it through into the samples; it
    // has to come out as silence.
    EXPECT_EQ(AudioMixer::ClampVolume(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(AudioMixer::ClampVolume(std::numeric_limits<float>::infinity()), 1);
}

TEST(AudioMixer, KeepsAtMostMaxEffectsDroppingTheOldest) {
    AudioMixer mixer(1);
    mixer.PlayEffect(ClipOf({1000, 1000}), 1);
    // This starts one effect more than the limit allows. Had a newer one been dropped, the mixed
    // sample would be 1000 + MaxEffects - 1.
    for (std::size_t i = 0; i < AudioMixer::MaxEffects; ++i) {
        mixer.PlayEffect(ClipOf({1}), 1);
    }
    EXPECT_EQ(mixer.ActiveEffects(), AudioMixer::MaxEffects);
    std::vector<std::int16_t> out(1);
    mixer.Mix(out);
    EXPECT_EQ(out[0], static_cast<std::int16_t>(AudioMixer::MaxEffects)); // the 1000 went first
}

TEST(FrameClock, CapsLongFramesAndRestartsAfterAPause) {
    FrameClock clock(10.0);
    // The long literal is 10.016 - 10.0 as doubles give it; plain 0.016 is further off than
    // EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(clock.Tick(10.016), 0.016000000000000014);
    EXPECT_DOUBLE_EQ(clock.Tick(12.0), FrameClock::MaxFrameSeconds); // a stall
    EXPECT_DOUBLE_EQ(clock.Tick(11.0), 0);                           // a counter that went back
    // Restart moves the starting point, so the 89 seconds since the last tick don't show up as a
    // frame.
    clock.Restart(100.0);                                            // back from the background
    EXPECT_NEAR(clock.Tick(100.02), 0.02, 1e-9);
    // A frame at 60 per second lasts about 16.7 ms; 4 ms are used, so about 12.7 ms remain. The
    // next case has used 50 ms and must give 0, not a negative wait.
    EXPECT_NEAR(FrameClock::WaitSeconds(0, 0.004, 60), 1.0 / 60 - 0.004, 1e-12);
    EXPECT_EQ(FrameClock::WaitSeconds(0, 0.05, 60), 0);
}

TEST(FrameClock, TimeTheLoopSleptThroughCountsInFullAndTheSleepEndsAtTheWakeUp) {
    FrameClock clock(0.0);
    EXPECT_NEAR(clock.Tick(2.0, 1.98), 2.0, 1e-12); // an idle wait of the game ends on time
    // 2.5 seconds passed, of which 1.0 was sleep. The sleep counts in full, and the cap applies to
    // the other 1.5 seconds alone.
    EXPECT_NEAR(clock.Tick(4.5, 1.0), 1.0 + FrameClock::MaxFrameSeconds, 1e-12); // a stall beyond it is still capped
    // At least the frame rate's pause, on to the wake-up, never beyond the longest sleep.
    EXPECT_NEAR(FrameClock::SleepSeconds(0, 0.004, 60, 0, 0.5), 1.0 / 60 - 0.004, 1e-12);
    // The wake-up at 0.3 is later than the 12.7 ms pause, so it decides. In the next case no
    // wake-up is planned, and the limit of 0.5 keeps the loop from sleeping for ever.
    EXPECT_NEAR(FrameClock::SleepSeconds(0, 0.004, 60, 0.3, 0.5), 0.3, 1e-12);
    EXPECT_NEAR(FrameClock::SleepSeconds(0, 0.004, 60, INFINITY, 0.5), 0.5, 1e-12);
}

TEST(SdlWindow, FitScaleKeepsThePortraitScreenInsideTheMonitor) {
    // Height is the tighter side: 1040 * 0.92 / 2560 is about 0.374, which makes the window about
    // 538 wide on a 1920 monitor.
    EXPECT_NEAR(SdlWindow::FitScale({1440, 2560}, 1920, 1040), 1040 * 0.92 / 2560, 1e-6);
    EXPECT_NEAR(SdlWindow::FitScale({1440, 2560}, 3840, 2100), 2100 * 0.92 / 2560, 1e-6);
    EXPECT_EQ(SdlWindow::FitScale({400, 600}, 3840, 2160), 1); // never larger than 1:1
    // A monitor reported as 0 x 0 must still give a scale above zero, or the window would have no
    // size.
    EXPECT_GT(SdlWindow::FitScale({1440, 2560}, 0, 0), 0);
}

} // namespace
