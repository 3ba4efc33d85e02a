#pragma once
// The one sound player of the whole run: effects by name and the music loop. Every scene
// carries a copy; the first one created takes `instance`, marks itself to survive scene
// changes and serves the rest of the run (later copies stay idle and end with their scene).
// Effects play only while the game's SoundSetting.SoundEffect is on, at SoundSetting.SoundVolume;
// the music restarts from its top on every StartMusic while SoundSetting.BgmEffect is on. It
// reads the settings of the game state it is built with, which outlives the engine.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <string>
#include <vector>

class GameState;

class ClsSoundManager : public Component {
public:
    explicit ClsSoundManager(const GameState& game) : gameState(game) {}

    static inline Handle<ClsSoundManager> instance;

    // Clip names as the audio output knows them; empty means "not assigned".
    std::vector<std::string> backgroundMusic{"Bgm"};
    std::string AClipBtn = "AClipBtn";
    std::string AClipClose = "AClipClose";
    std::string AClipPop = "AClipPop";
    std::string AClipLose = "AClipLose";
    std::string AClipCellDown = "AClipCellDown";
    std::string AClipCellMerge = "AClipCellMerge";
    std::string AClipCellHide = "AClipCellHide";

    void OnCreate() override;
    void Start() override;

    void PlaySound(const std::string& sound);
    void StartMusic(int kind_);
    void StopMusic();

private:
    // The clip field of a listed effect name, or nullptr for any other name.
    const std::string* ClipFor(const std::string& sound) const;

    const GameState& gameState;
    float effectVolume_ = 1; // the effect output's volume, set on every PlaySound
    std::string musicClip_;  // the music output's clip
};
