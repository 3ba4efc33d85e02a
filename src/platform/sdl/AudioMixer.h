#pragma once
// The software mixer behind the SDL audio output: any number of one-shot effects that overlap
// (the oldest is dropped past MaxEffects) and one music track with loop and volume, mixed into
// interleaved 16-bit frames. Clips are mono 16-bit samples at the output's rate. It knows no SDL
// and no threads: the owner serialises calls (the SDL output holds the device lock).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class AudioMixer {
public:
    using Samples = std::vector<std::int16_t>;
    using Clip = std::shared_ptr<const Samples>;

    static constexpr std::size_t MaxEffects = 16;

    explicit AudioMixer(int channels) : channels_(channels < 1 ? 1 : channels) {}

    void PlayEffect(Clip clip, float volume);
    void PlayMusic(Clip clip, bool loop);
    void StopMusic();
    void SetMusicVolume(float volume) { musicVolume_ = ClampVolume(volume); }
    bool IsMusicPlaying() const { return music_.clip != nullptr; }
    std::size_t ActiveEffects() const { return effects_.size(); }

    // Fills `out` (interleaved, `channels` samples per frame) with the next frames of the mix.
    void Mix(std::span<std::int16_t> out);

    // Volumes run 0..1; above 1 is full volume, anything not a number is silence.
    static float ClampVolume(float volume);

private:
    struct Voice {
        Clip clip;
        std::size_t position = 0;
        float volume = 1;
        bool loop = false;
    };

    // Adds the voice's next `frames` samples into the mono accumulator; false once it ended.
    static bool AddVoice(Voice& voice, std::span<float> mono);

    int channels_;
    std::vector<Voice> effects_;
    Voice music_;
    float musicVolume_ = 1;
    std::vector<float> scratch_;
};
