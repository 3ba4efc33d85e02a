#include "state/ClsSoundManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "state/GameState.h"

#include <stdexcept>

void ClsSoundManager::OnCreate() {
    // The first copy of the run is in charge; later copies (one per scene) leave it alone and
    // do not destroy themselves.
    if (!instance) {
        instance = Self<ClsSoundManager>();
    }
}

void ClsSoundManager::Start() {
    // Only the copy in charge survives scene changes; an idle copy goes with its scene, so
    // copies do not pile up in the surviving layer with every menu start.
    if (instance.Is(this)) {
        Owner().KeepAcrossScenes();
    }
}

const std::string* ClsSoundManager::ClipFor(const std::string& sound) const {
    // Exact, case-sensitive names only.
    if (sound == "AClipBtn") {
        return &AClipBtn;
    }
    if (sound == "AClipClose") {
        return &AClipClose;
    }
    if (sound == "AClipPop") {
        return &AClipPop;
    }
    if (sound == "AClipLose") {
        return &AClipLose;
    }
    if (sound == "AClipCellDown") {
        return &AClipCellDown;
    }
    if (sound == "AClipCellMerge") {
        return &AClipCellMerge;
    }
    if (sound == "AClipCellHide") {
        return &AClipCellHide;
    }
    return nullptr;
}

void ClsSoundManager::PlaySound(const std::string& sound) {
    if (!gameState.SoundSetting.SoundEffect) {
        return;
    }
    effectVolume_ = gameState.SoundSetting.SoundVolume;
    const std::string* clip = ClipFor(sound);
    if (clip == nullptr || clip->empty()) {
        return;
    }
    // Effects overlap: nothing that is still playing is stopped.
    GetEngine().Audio().PlayEffect(*clip, effectVolume_);
}

void ClsSoundManager::StartMusic(int /*kind_*/) {
    if (!gameState.SoundSetting.BgmEffect) {
        StopMusic();
        return;
    }
    const std::string& loop = backgroundMusic.at(0);
    if (musicClip_ != loop) {
        musicClip_ = loop;
    }
    // From the top, also when it is already playing.
    AudioOutput& audio = GetEngine().Audio();
    audio.PlayMusic(musicClip_, true);
    audio.SetMusicVolume(gameState.SoundSetting.BgmVolume);
}

void ClsSoundManager::StopMusic() { GetEngine().Audio().StopMusic(); }
