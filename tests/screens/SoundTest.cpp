// The sound player (effects by name, overlapping; the music restarting at each menu start) and
// the two switches of the settings popup, against the recording audio output.

#include "platform/engine/Image.h"
#include "platform/engine/Slider.h"
#include "screens/ClsPlayMenu.h"
#include "screens/MenuHarness.h"
#include "state/ClsSoundManager.h"
#include "state/GameState.h"

#include <gtest/gtest.h>

namespace {

// The list holds the seven clip names and near misses such as a lowercase spelling and a trailing
// space. PlaySound returns quietly on a name it doesn't know, so the recorded effects must equal
// the seven in call order, with no gap or extra entry.
TEST(SoundEffects, OnlyTheSevenExactNamesPlayAndTheyOverlap) {
    MenuHarness menu;
    menu.StartMenu();
    ClsSoundManager& player = *ClsSoundManager::instance;
    for (const char* name : {"AClipBtn", "AClipClose", "AClipPop", "AClipLose", "AClipCellDown", "AClipCellMerge",
                             "AClipCellHide", "aclipbtn", "AClipBtn ", "Bgm", ""}) {
        player.PlaySound(name);
    }
    EXPECT_EQ(menu.EffectsPlayed(), (std::vector<std::string>{"AClipBtn", "AClipClose", "AClipPop", "AClipLose",
                                                              "AClipCellDown", "AClipCellMerge", "AClipCellHide"}));
    EXPECT_EQ(menu.Audio().effects.front().volume, 100) << "100 means full volume to the output";

    // Emptying the record lets the last comparison start with the popup's own sounds.
    menu.Audio().effects.clear();
    // Opening the quit popup plays AClipPop and cancelling it plays AClipClose, so two entries
    // come from the taps before the direct calls. The same clip requested twice in a row is
    // recorded twice: a second request neither replaces nor swallows the first.
    ASSERT_TRUE(menu.Tap("BtnQuitPopup"));
    ASSERT_TRUE(menu.Tap("BtnQuitCancel"));
    ClsSoundManager::instance->PlaySound("AClipBtn");
    ClsSoundManager::instance->PlaySound("AClipBtn");
    EXPECT_EQ(menu.EffectsPlayed(), (std::vector<std::string>{"AClipPop", "AClipClose", "AClipBtn", "AClipBtn"}));
}

TEST(SoundEffects, NothingPlaysWithEffectsOffOrAnUnassignedClip) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    menu.StartMenu();
    gameState.SoundSetting.SoundEffect = false;
    ClsSoundManager::instance->PlaySound("AClipPop");
    // Effects go back on before the clip is cleared, so the second call can be stopped by the
    // missing clip alone. The one check at the end covers both calls, and also shows that starting
    // the menu plays no effect.
    gameState.SoundSetting.SoundEffect = true;
    ClsSoundManager::instance->AClipPop.clear();
    ClsSoundManager::instance->PlaySound("AClipPop");
    EXPECT_TRUE(menu.Audio().effects.empty());
}

TEST(SoundMusic, FollowsTheSettingAndRestartsFromTheTopAtEachMenuStart) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    menu.StartMenu();
    EXPECT_EQ(menu.Audio().musicStarts, 1);
    EXPECT_EQ(menu.Audio().musicVolume, 100);

    ASSERT_TRUE(menu.Tap("BtnPlayStart"));
    EXPECT_TRUE(menu.Audio().musicPlaying) << "the music plays on in the play scene";
    // Entering the play scene leaves the music running, so the count goes from 1 to 2 through this
    // second menu start.
    menu.StartMenu();
    EXPECT_EQ(menu.Audio().musicStarts, 2) << "back in the menu it starts from the top";

    // Changing the setting does nothing to the output by itself; StartMusic reads it, stops what
    // is playing and counts no new start, so the total stays at 2.
    gameState.SoundSetting.BgmEffect = false;
    ClsSoundManager::instance->StartMusic(0);
    EXPECT_FALSE(menu.Audio().musicPlaying);
    EXPECT_EQ(menu.Audio().musicStarts, 2);
}

TEST(SoundMusic, OneSoundPlayerServesTheWholeRun) {
    MenuHarness menu;
    menu.StartMenu();
    // The address is kept for comparison after three rounds of play and menu. A later scene's copy
    // taking over would change the pointer, and a copy kept beside the first would raise the count
    // under the survivor root above 1.
    const ClsSoundManager* first = ClsSoundManager::instance.TryGet();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(menu.Tap("BtnPlayStart"));
        menu.StartMenu();
    }
    EXPECT_EQ(ClsSoundManager::instance.TryGet(), first);
    int survivors = 0;
    menu.GetEngine().SurvivorRoot().Visit(
        [&survivors](SceneObject& o) { survivors += o.GetComponent<ClsSoundManager>() != nullptr ? 1 : 0; });
    EXPECT_EQ(survivors, 1) << "the idle copies of later scenes end with their scenes";
}

TEST(SoundSwitches, ShowTheStoredStateAndRewriteTheVolume) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    // The volumes 100 and 37 disagree with the switches on purpose: once the popup has opened, the
    // effects switch that is off gives volume 0 and the music switch that is on gives 100.
    gameState.SoundSetting = {false, true, 100, 37, 1};
    menu.StartMenu();
    ASSERT_TRUE(menu.Tap("BtnSetting"));
    menu.Harness().StepFrames(1);

    EXPECT_EQ(menu.Find("SliderSound").GetComponent<Slider>()->Value(), 0);
    EXPECT_EQ(gameState.SoundSetting.SoundVolume, 0);
    // This lookup relies on the Image being the last component of Btn; a component added after it
    // would make the cast yield null.
    EXPECT_EQ(
        dynamic_cast<const Image*>(menu.Find("SliderSound").FindOrThrow("Btn").Components().back().get())->picture,
        "mute");
    EXPECT_EQ(menu.Find("SliderMusic").GetComponent<Slider>()->Value(), 1);
    EXPECT_EQ(gameState.SoundSetting.BgmVolume, 100);
    EXPECT_EQ(
        dynamic_cast<const Image*>(menu.Find("SliderMusic").FindOrThrow("Btn").Components().back().get())->picture,
        "music");
}

TEST(SoundSwitches, EffectsActAtOnceMusicOnlyWhenSaved) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    menu.StartMenu();
    ASSERT_TRUE(menu.Tap("BtnSetting"));
    menu.Harness().StepFrames(1);

    ASSERT_TRUE(menu.Tap("SliderSound")); // effects off
    EXPECT_FALSE(gameState.SoundSetting.SoundEffect);
    // Sounds recorded by the taps so far are dropped, so the empty list speaks for PlaySound
    // alone.
    menu.Audio().effects.clear();
    ClsSoundManager::instance->PlaySound("AClipBtn");
    EXPECT_TRUE(menu.Audio().effects.empty());
    ASSERT_TRUE(menu.Tap("SliderSound")); // on again
    EXPECT_EQ(gameState.SoundSetting.SoundVolume, 100);

    // The tap changes the setting in memory at once, but the output plays on until StartMenu reads
    // the setting again.
    ASSERT_TRUE(menu.Tap("SliderMusic")); // music off, then closed without saving
    EXPECT_FALSE(gameState.SoundSetting.BgmEffect);
    ASSERT_TRUE(menu.Tap("BtnSettingClose"));
    EXPECT_TRUE(menu.Audio().musicPlaying);
    menu.StartMenu();
    EXPECT_FALSE(menu.Audio().musicPlaying) << "the next menu start follows the setting";
    EXPECT_NE(menu.Files().ReadSoundSetting().outcome, SaveFiles::Outcome::Loaded) << "no switch writes the file";
}

} // namespace
