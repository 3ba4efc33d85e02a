/*
 * Turns clip names into sample buffers and hands them to the mixer, which SDL's audio thread
 * drains through Callback. Both sides touch mixer_, so each public call that changes or queries it
 * holds a DeviceLock; the clip maps are used by the calling side alone and need none. A play call
 * opens the device first, then resolves its clip through Clip and LoadClip, and locks last. Music
 * whose clip is missing is remembered until ClipsArrived asks for it again.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <cstring>
#include <optional>
#include <span>
#include <utility>

// Keeps the audio callback out while the mixer changes; nothing to lock without a device.
class SdlAudio::DeviceLock {
public:
    explicit DeviceLock(std::uint32_t device) : device_(device) {
        if (device_ != 0) {
            SDL_LockAudioDevice(device_);
        }
    }
    ~DeviceLock() {
        if (device_ != 0) {
            SDL_UnlockAudioDevice(device_);
        }
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    std::uint32_t device_;
};

SdlAudio::SdlAudio(std::string soundDirectory, DebugSink debug, Opening opening)
    : soundDirectory_(std::move(soundDirectory)), debug_(std::move(debug)) {
    if (opening == Opening::Now) {
        Open();
    }
}

void SdlAudio::Open() {
    if (opened_) {
        return;
    }
    // Set before the attempt, so a failed opening is not retried on every play; device_ then stays
    // 0 and the mixer calls run unlocked.
    opened_ = true;
    if (OpenDevice()) {
        return;
    }
    Report("audio: no sound device could be opened (" + std::string(SDL_GetError()) + "); the game plays on silently");
    // SDL chooses its driver when the subsystem starts, so a half-opened one has to be shut down
    // before the dummy hint can count.
    CloseDevice();
    // Override priority is needed to win over an SDL_AUDIODRIVER set in the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = OpenDevice();
    // The override served this one opening; later outputs look at the environment again.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) {
        CloseDevice();
    }
}

SdlAudio::~SdlAudio() { CloseDevice(); }

bool SdlAudio::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    // Noted before the device is tried, so that CloseDevice also ends the subsystem when only the
    // device failed.
    subsystemStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = SampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = Channels;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name != nullptr ? name : "";
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::CloseDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
    driver_.clear();
}

void SdlAudio::Callback(void* self, std::uint8_t* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    // Counts both channels: 1024 stereo frames arrive as 4096 bytes, giving 2048 samples.
    const auto samples = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    auto* out = reinterpret_cast<std::int16_t*>(stream); // the device buffer holds S16 samples
    audio->mixer_.Mix(std::span<std::int16_t>(out, samples));
}

void SdlAudio::Report(const std::string& line) const {
    if (debug_) {
        debug_(line);
    }
}

AudioMixer::Clip SdlAudio::Clip(std::string_view name) {
    if (auto found = clips_.find(name); found != clips_.end()) {
        return found->second;
    }
    if (missingClips_.contains(name)) {
        return nullptr;
    }
    AudioMixer::Clip clip = LoadClip(std::string(name));
    if (clip) {
        clips_.emplace(std::string(name), clip);
    } else {
        // Remembered so that a repeated play neither reads the disk nor reports again until
        // ClipsArrived clears the set.
        missingClips_.emplace(name);
    }
    return clip;
}

AudioMixer::Clip SdlAudio::LoadClip(const std::string& name) {
    const std::string path = soundDirectory_ + "/" + name + ".wav";
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr) {
        Report("audio: clip " + name + " cannot be loaded (" + SDL_GetError() + "); it is not played");
        return nullptr;
    }
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, SampleRate) < 0) {
        SDL_FreeWAV(buffer);
        Report("audio: clip " + name + " has a format that cannot be converted; it is not played");
        return nullptr;
    }
    // The conversion works in place and may grow the data, so the buffer is len_mult times the
    // file's length.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        Report("audio: clip " + name + " cannot be converted (" + SDL_GetError() + "); it is not played");
        return nullptr;
    }
    const std::size_t bytes = cvt.needed != 0 ? static_cast<std::size_t>(cvt.len_cvt) : length;
    // A trailing odd byte is dropped: 4001 bytes make 2000 samples.
    auto samples = std::make_shared<AudioMixer::Samples>(bytes / sizeof(std::int16_t));
    std::memcpy(samples->data(), work.data(), samples->size() * sizeof(std::int16_t));
    return samples;
}

void SdlAudio::PlayEffect(std::string_view clip, float volume) {
    Open();
    // The clip is loaded before the lock is taken, as reading a file under it would hold up the
    // audio thread.
    AudioMixer::Clip samples = Clip(clip);
    DeviceLock lock(device_);
    mixer_.PlayEffect(std::move(samples), volume);
}

void SdlAudio::PlayMusic(std::string_view clip, bool loop) {
    Open();
    AudioMixer::Clip samples = Clip(clip);
    missingMusic_.reset();
    if (!samples) {
        missingMusic_ = MusicRequest{std::string(clip), loop};
    }
    DeviceLock lock(device_);
    mixer_.PlayMusic(std::move(samples), loop);
}

void SdlAudio::ClipsArrived() {
    missingClips_.clear();
    // The request is moved out first because PlayMusic resets missingMusic_ before copying the
    // name, which would otherwise be a view into a destroyed string. If the clip is still missing,
    // PlayMusic stores the request anew.
    if (const std::optional<MusicRequest> request = std::exchange(missingMusic_, std::nullopt)) {
        PlayMusic(request->clip, request->loop);
    }
}

void SdlAudio::StopMusic() {
    missingMusic_.reset();
    DeviceLock lock(device_);
    mixer_.StopMusic();
}

void SdlAudio::SetMusicVolume(float volume) {
    DeviceLock lock(device_);
    mixer_.SetMusicVolume(volume);
}

bool SdlAudio::IsMusicPlaying() const {
    DeviceLock lock(device_);
    return mixer_.IsMusicPlaying();
}
