/*
 * Effects and music are voices that AddVoice sums into a mono float buffer; Mix then limits the
 * sum, converts it to 16 bits and copies each sample to all channels. Voices that have ended are
 * dropped during the same pass.
 */
#include "platform/sdl/AudioMixer.h"

#include <algorithm>
#include <cmath>

float AudioMixer::ClampVolume(float volume) {
    // std::clamp would let a NaN through, since its comparisons with the bounds are all false.
    if (std::isnan(volume)) {
        return 0;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::PlayEffect(Clip clip, float volume) {
    // An empty clip must not become a voice: when looping, AddVoice would rewind to 0 and read a
    // sample that does not exist.
    if (!clip || clip->empty()) {
        return;
    }
    // New effects are appended, so the front is the oldest.
    if (effects_.size() >= MaxEffects) {
        effects_.erase(effects_.begin());
    }
    effects_.push_back({std::move(clip), 0, ClampVolume(volume), false});
}

void AudioMixer::PlayMusic(Clip clip, bool loop) {
    if (!clip || clip->empty()) {
        music_ = {};
        return;
    }
    music_ = {std::move(clip), 0, 1, loop};
}

void AudioMixer::StopMusic() { music_ = {}; }

bool AudioMixer::AddVoice(Voice& voice, std::span<float> mono) {
    const Samples& samples = *voice.clip;
    // Scales samples to -1..1: a sample of 16384 at volume 0.5 adds 0.25.
    const float gain = voice.volume / 32768.0f;
    for (float& sum : mono) {
        if (voice.position >= samples.size()) {
            if (!voice.loop) {
                return false;
            }
            voice.position = 0;
        }
        sum += static_cast<float>(samples[voice.position++]) * gain;
    }
    // A one-shot that ends exactly with the buffer is reported as ended now, not one Mix later.
    return voice.loop || voice.position < samples.size();
}

void AudioMixer::Mix(std::span<std::int16_t> out) {
    const std::size_t frames = out.size() / static_cast<std::size_t>(channels_);
    scratch_.assign(frames, 0.0f);
    std::erase_if(effects_, [this](Voice& v) { return !AddVoice(v, scratch_); });
    if (music_.clip) {
        // Copied on each Mix, so a volume change also reaches a track that is already playing.
        music_.volume = musicVolume_;
        if (!AddVoice(music_, scratch_)) {
            music_ = {};
        }
    }
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // The upper limit stays one step below 1, because 1.0 would become 32768 and overflow 16
        // bits.
        const float clipped = std::clamp(scratch_[frame], -1.0f, 32767.0f / 32768.0f);
        const auto sample = static_cast<std::int16_t>(std::lround(clipped * 32768.0f));
        for (int c = 0; c < channels_; ++c) {
            out[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] = sample;
        }
    }
    // Silences what is left after the last whole frame: 7 values in stereo make 3 frames and one
    // zero.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(frames * static_cast<std::size_t>(channels_)), out.end(),
              std::int16_t{0});
}
