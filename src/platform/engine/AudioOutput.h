#pragma once
// The two audio outputs the game uses: one-shot effects that overlap, and one music track.
// Volumes run 0..1; values above 1 play at full volume. Clips are named ("AClipBtn", "Bgm").

#include <string_view>

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual void PlayEffect(std::string_view clip, float volume) = 0;
    // Plays the clip from its start, replacing any music playing.
    virtual void PlayMusic(std::string_view clip, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual bool IsMusicPlaying() const = 0;
};
