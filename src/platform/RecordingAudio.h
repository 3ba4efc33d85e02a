#pragma once
// An AudioOutput that plays nothing and remembers what it was asked to play; the headless
// harness and tests use it.

#include "platform/engine/AudioOutput.h"

#include <string>
#include <vector>

class RecordingAudio : public AudioOutput {
public:
    struct Effect {
        std::string clip;
        float volume;
    };

    void PlayEffect(std::string_view clip, float volume) override { effects.push_back({std::string(clip), volume}); }
    void PlayMusic(std::string_view clip, bool loop) override {
        music = std::string(clip);
        musicLoops = loop;
        musicPlaying = true;
        ++musicStarts;
    }
    void StopMusic() override { musicPlaying = false; }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    bool IsMusicPlaying() const override { return musicPlaying; }

    std::vector<Effect> effects;
    std::string music;
    bool musicLoops = false;
    bool musicPlaying = false;
    int musicStarts = 0;
    float musicVolume = 1;
};
