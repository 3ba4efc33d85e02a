// The menu's sound through the real SDL audio output, recorded by SDL's disk driver: the menu
// start plays the music only while music is on, and an effect reaches the output only while
// effects are on.

#include "app/GameScenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessEnvironment.h"
#include "platform/sdl/SdlAudio.h"
#include "state/ClsSoundManager.h"
#include "state/GameState.h"
#include "state/LogMgr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

const std::string Sounds = std::string(ZOODROP_TEST_ASSET_DIR) + "/sounds";

int Peak(const std::string& rawFile) {
    std::ifstream in(rawFile, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    int peak = 0;
    for (std::int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

// Starts the menu on the real audio output with the given switches, optionally plays an
// effect, and returns the peak of what the output played during half a second.
int RecordMenu(bool effects, bool music, bool playEffect) {
    const auto dir = std::filesystem::temp_directory_path() / ("zoodrop-menu-audio-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string raw = (dir / "out.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    {
        LogMgr::Reset();
        GameState gameState;
        gameState.SoundSetting = {effects, music, 100, 100, 2};
        SdlAudio audio(Sounds, [](std::string_view) {});
        EXPECT_EQ(audio.DriverName(), "disk");
        HeadlessEnvironment environment(dir.string());
        Engine engine(audio, environment, {1440, 2560});
        GameScenes::RegisterAll(engine, gameState);
        engine.StartScene(GameScenes::Menu);
        engine.RunFrame(1.0 / 60);
        if (playEffect) {
            ClsSoundManager::instance->PlaySound("AClipCellMerge");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    const int peak = Peak(raw);
    std::filesystem::remove_all(dir);
    LogMgr::Reset();
    return peak;
}

TEST(MenuAudio, TheSwitchesDecideWhatReachesTheRealOutput) {
    EXPECT_EQ(RecordMenu(false, false, true), 0) << "both off: silence";
    EXPECT_GT(RecordMenu(false, true, false), 1000) << "the menu starts the music";
    EXPECT_GT(RecordMenu(true, false, true), 10000) << "an effect plays";
}

} // namespace
