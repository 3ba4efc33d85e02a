// The SDL audio output: a clip really reaches the device (recorded through SDL's disk
// driver), a bogus driver falls back to the silent dummy driver with one line, and a missing
// clip costs one line and plays nothing.

#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// SdlAudio is run on a driver chosen through environment variables, and judged by the samples it
// wrote to a file or by the report lines it sent to a sink. Record carries the sample tests: it
// sets the variables, opens the output, plays, waits in real time, closes the output and reads the
// file back. The variables must be in place before the device is opened, which happens in the
// constructor or, if so asked, at the first play. Peaks are compared rather than whole streams, so
// the moment a clip starts does not matter.
const std::string Sounds = std::string(ZOODROP_TEST_ASSET_DIR) + "/sounds";

// Sets environment variables for one test and removes them afterwards.
class ScopedEnv {
public:
    // Replaces a value already set. The system copies the value, but the name is kept as a pointer
    // for the destructor and must outlive this object; string literals do.
    ScopedEnv(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
    ~ScopedEnv() { unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
};

struct AudioTest : ::testing::Test {
    // Starts no subsystem, so audio is left to the object under test. SDL_Quit afterwards lets the
    // next test choose its driver afresh.
    void SetUp() override { ASSERT_EQ(SDL_Init(0), 0); }
    void TearDown() override { SDL_Quit(); }

    std::vector<std::string> reports;
    DebugSink Sink() {
        // The line is copied into a string, as a view may not outlive the call.
        return [this](std::string_view line) { reports.emplace_back(line); };
    }
};

// Peak of a 16-bit sample stream.
int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) {
        // Widened to int first, because -32768 has no positive counterpart in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

std::vector<std::int16_t> ReadSamples(const std::string& path, std::size_t skipBytes = 0) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the unsigned subtraction below from wrapping. A file that can't be opened reads as
    // zero bytes and gives no samples; an odd last byte is dropped, so 101 bytes less 44 make 28
    // samples.
    if (bytes.size() < skipBytes) {
        return {};
    }
    std::vector<std::int16_t> samples((bytes.size() - skipBytes) / 2);
    std::memcpy(samples.data(), bytes.data() + skipBytes, samples.size() * 2);
    return samples;
}

// Records what the output plays during `seconds` after `play` through the disk driver.
template <class Play> std::vector<std::int16_t> Record(AudioTest& test, double seconds, Play play) {
    // CTest runs the cases at the same time: one recording file per process.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("zoodrop-disk-audio-" + std::to_string(getpid()) + ".raw")).string();
    std::filesystem::remove(file);
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv output("SDL_DISKAUDIOFILE", file);
        // Declared after the variables and so destroyed before them: the output closes while they
        // are still set, and the file is read only after that.
        SdlAudio audio(Sounds, test.Sink());
        EXPECT_EQ(audio.DriverName(), "disk");
        play(audio);
        // The audio thread writes the file while this one sleeps, so the wait decides how much is
        // recorded.
        SDL_Delay(static_cast<Uint32>(seconds * 1000));
    }
    std::vector<std::int16_t> samples = ReadSamples(file);
    std::filesystem::remove(file);
    return samples;
}

TEST_F(AudioTest, APlayedClipIsMixedIntoTheRealOutput) {
    // The control run: a file with samples, all zero, shows that the recording works and that
    // later peaks come from the clip.
    const std::vector<std::int16_t> silence = Record(*this, 0.3, [](SdlAudio&) {});
    ASSERT_FALSE(silence.empty());
    EXPECT_EQ(Peak(silence), 0);

    const std::vector<std::int16_t> played =
        Record(*this, 0.8, [](SdlAudio& audio) { audio.PlayEffect("AClipCellMerge", 1.0f); });
    // The WAV file's own peak (44-byte header); mono clip, so both channels carry it.
    const int clipPeak = Peak(ReadSamples(Sounds + "/AClipCellMerge.wav", 44));
    ASSERT_GT(clipPeak, 10000);
    EXPECT_NEAR(Peak(played), clipPeak, clipPeak * 0.02);

    const std::vector<std::int16_t> half =
        Record(*this, 0.8, [](SdlAudio& audio) { audio.PlayEffect("AClipCellMerge", 0.5f); });
    EXPECT_NEAR(Peak(half), clipPeak / 2.0, clipPeak * 0.02);
    // The message is evaluated only on failure, when there is a front line to show.
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(AudioTest, MusicPlaysUntilStoppedAndLoops) {
    const std::vector<std::int16_t> music = Record(*this, 0.5, [](SdlAudio& audio) {
        audio.SetMusicVolume(1);
        audio.PlayMusic("Bgm", true);
        EXPECT_TRUE(audio.IsMusicPlaying());
    });
    EXPECT_GT(Peak(music), 1000);
    const std::vector<std::int16_t> stopped = Record(*this, 0.3, [](SdlAudio& audio) {
        audio.PlayMusic("Bgm", true);
        audio.StopMusic();
        EXPECT_FALSE(audio.IsMusicPlaying());
    });
    EXPECT_EQ(Peak(stopped), 0);
}

TEST_F(AudioTest, ABogusDriverFallsBackToTheSilentDummyDriverWithOneLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    SdlAudio audio(Sounds, Sink());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("silently"), std::string::npos);
    EXPECT_TRUE(audio.HasDevice());
    EXPECT_EQ(audio.DriverName(), "dummy");
    audio.PlayEffect("AClipBtn", 1);
    audio.PlayMusic("Bgm", true);
    EXPECT_TRUE(audio.IsMusicPlaying());
    // Gives the audio thread time to run, so a line reported late would be counted too.
    SDL_Delay(50);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(AudioTest, AnOutputOpenedOnFirstPlayStaysQuietUntilThen) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    SdlAudio audio(Sounds, Sink(), SdlAudio::Opening::OnFirstPlay);
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_TRUE(reports.empty());
    // The variable is still set here, at the moment the device opens, so the fallback and its one
    // line come now.
    audio.PlayEffect("AClipBtn", 1);
    EXPECT_EQ(audio.DriverName(), "dummy");
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(AudioTest, AMissingClipCostsOneLineAndPlaysNothing) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlAudio audio(Sounds, Sink());
    audio.PlayEffect("NoSuchClip", 1);
    audio.PlayEffect("NoSuchClip", 1);
    audio.PlayMusic("NoSuchMusic", true);
    EXPECT_FALSE(audio.IsMusicPlaying());
    // Three plays give two lines: the repeated effect is reported once, and the music has a line
    // of its own.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("NoSuchClip"), std::string::npos);
    EXPECT_NE(reports[1].find("NoSuchMusic"), std::string::npos);
}

// The browser fetches the music after the first tap: music asked for before it arrived starts
// once the clips are announced, unless it was stopped meanwhile; clips that stay missing cost
// one more line each time they are looked for again.
TEST_F(AudioTest, MusicAskedForBeforeItsClipArrivedStartsWhenItDoes) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    for (const bool stoppedMeanwhile : {false, true}) {
        SCOPED_TRACE(stoppedMeanwhile ? "stopped meanwhile" : "still wanted");
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("zoodrop-late-music-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        reports.clear();
        {
            SdlAudio audio(folder.string(), Sink());
            audio.PlayMusic("Bgm", true);
            EXPECT_FALSE(audio.IsMusicPlaying());
            if (stoppedMeanwhile) {
                audio.StopMusic();
            }
            std::filesystem::copy_file(Sounds + "/Bgm.wav", folder / "Bgm.wav");
            audio.ClipsArrived();
            EXPECT_EQ(audio.IsMusicPlaying(), !stoppedMeanwhile);
            audio.PlayEffect("NoSuchClip", 1);
            audio.ClipsArrived();
            audio.PlayEffect("NoSuchClip", 1);
        }
        EXPECT_EQ(reports.size(), 3u) << "the missing music, then the missing effect looked for twice";
        std::filesystem::remove_all(folder);
    }
}

} // namespace
