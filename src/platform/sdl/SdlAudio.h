#pragma once
// The game's AudioOutput on SDL2 audio: one output device fed by the AudioMixer (overlapping
// effects, one music track). Clips are WAV files named after the clip in the sounds folder,
// loaded on first use and converted to the device rate. Audio is initialised on its own; when
// no device opens, one line says so and SDL's "dummy" driver takes over, so the game plays on
// silently. SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE records the real output (tests).
// The device opens at once, or, for runs that may never make a sound (offscreen), on the first
// clip played.

#include "platform/engine/AudioOutput.h"
#include "platform/sdl/AudioMixer.h"
#include "platform/sdl/DebugSink.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

class SdlAudio : public AudioOutput {
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;

    enum class Opening { Now, OnFirstPlay };

    SdlAudio(std::string soundDirectory, DebugSink debug, Opening opening = Opening::Now);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayEffect(std::string_view clip, float volume) override;
    void PlayMusic(std::string_view clip, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    bool IsMusicPlaying() const override;

    // Opens the device (falling back to the dummy driver) unless it was opened before.
    void Open();
    // The driver in use ("pulseaudio", "dummy", "disk", ...); empty when no device is open.
    const std::string& DriverName() const { return driver_; }
    bool HasDevice() const { return device_ != 0; }
    // Clips that were missing are looked for again from now on, and music asked for while its
    // clip was missing (and not stopped since) starts: the browser fetches the music after the
    // first tap, so that the first visit does not wait for it.
    void ClipsArrived();

private:
    bool OpenDevice();
    void CloseDevice();
    AudioMixer::Clip Clip(std::string_view name);
    AudioMixer::Clip LoadClip(const std::string& name);
    void Report(const std::string& line) const;
    static void Callback(void* self, std::uint8_t* stream, int length);

    class DeviceLock;

    std::string soundDirectory_;
    DebugSink debug_;
    std::uint32_t device_ = 0;
    bool subsystemStarted_ = false;
    bool opened_ = false;
    std::string driver_;
    AudioMixer mixer_{Channels};
    std::map<std::string, AudioMixer::Clip, std::less<>> clips_;
    std::set<std::string, std::less<>> missingClips_;
    struct MusicRequest {
        std::string clip;
        bool loop = false;
    };
    std::optional<MusicRequest> missingMusic_;
};
