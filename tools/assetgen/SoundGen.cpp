// Build-time synthesiser of the game's sounds: the seven effects and the looping music track,
// written as 16-bit mono WAV files named after their clips (AClipBtn.wav ... Bgm.wav).
//
// usage: zoodrop-soundgen OUT_DIR
//
// Everything is computed from fixed note lists and a fixed noise seed, so the files are the
// same on every build. The music track's length is a whole number of bars and every note
// fades out before the loop point, so the loop joins without a click.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Synthesises short clips and a music track as lists of samples and saves them as WAV files. Each
// clip function starts from a silent buffer of fixed length and mixes tones and noise into it by
// addition, shaped by an oscillator and an envelope. The sums may exceed full scale while mixing,
// so main calls Normalise on each finished buffer before WriteWav turns it into 16-bit samples.
// Times are in seconds and pitches are MIDI note numbers or hertz.
constexpr int SampleRate = 44100;
constexpr double Tau = 2 * std::numbers::pi;

using Buffer = std::vector<double>;

// The sample count is rounded down; half a second gives 22050 samples.
Buffer Silence(double seconds) { return Buffer(static_cast<std::size_t>(seconds * SampleRate), 0.0); }

// Equal temperament around A4: note 69 is 440 Hz, and each 12 steps double it, so 81 is 880 Hz.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Deterministic white noise in -1..1.
class Noise {
public:
    double Next() {
        // A linear congruential step that relies on unsigned 64-bit wrap-around. The top 53 bits
        // are kept, which a double holds exactly: 0 to 2^53 - 1, divided by 2^52, less 1, gives -1
        // up to just below 1.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 52) - 1.0;
    }

private:
    // Each new Noise starts from this seed, so a clip's noise does not depend on which clips were
    // made before it.
    std::uint64_t state_ = 0x5eed5eedULL;
};

enum class Wave { Sine, Triangle, Pulse, Bell };

// The phase counts cycles, not radians; only its fractional part matters, so callers may let it
// grow.
double Oscillator(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(Tau * p);
    case Wave::Triangle:
        // Starts at its peak: p = 0 gives 1, p = 0.5 gives -1.
        return 4 * std::abs(p - 0.5) - 1;
    case Wave::Pulse: // a soft square: a few odd harmonics only, so it stays round
        return (std::sin(Tau * p) + std::sin(3 * Tau * p) / 3 + std::sin(5 * Tau * p) / 8) * 0.8;
    case Wave::Bell:
        return std::sin(Tau * p) * 0.7 + std::sin(Tau * p * 2.76) * 0.2 + std::sin(Tau * p * 5.4) * 0.1;
    }
    return 0;
}

// Attack, decay and release are durations in seconds, while sustain is a level relative to the
// peak of 1. The clips fill these fields by position, so reordering them would change the sounds
// without a compile error.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.6;
    double release = 0.08;

    // Level at time t of a note held for `length` seconds (the release follows the hold).
    double At(double t, double length) const {
        double level = 0;
        // The strict comparisons also keep a zero attack or decay from dividing by zero, since
        // that stage is then skipped. With the defaults, t = 0.055 is halfway through the decay
        // and gives 1 - 0.4 * 0.5 = 0.8.
        if (t < attack) {
            level = t / attack;
        } else if (t < attack + decay) {
            level = 1 - (1 - sustain) * (t - attack) / decay;
        } else {
            level = sustain;
        }
        if (t > length) {
            // The release scales the level the earlier stages give, so a note let go during its
            // attack or decay fades without a jump.
            level *= std::max(0.0, 1 - (t - length) / release);
        }
        return level;
    }
};

// Adds one note (frequency sliding linearly from hz to endHz) into `out` from `start` seconds.
void AddTone(Buffer& out, double start, double length, double hz, double endHz, Wave wave, double gain,
             const Envelope& env) {
    const std::size_t first = static_cast<std::size_t>(start * SampleRate);
    // The note sounds for its hold plus its release. Whatever would run past the end of the buffer
    // is dropped by the loop condition, so the buffer never grows.
    const std::size_t count = static_cast<std::size_t>((length + env.release) * SampleRate);
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // The slide spans the release too: 1320 to 1180 Hz with a 0.03 s hold and a 0.05 s release
        // has reached 1267.5 Hz when the hold ends.
        const double f = hz + (endHz - hz) * std::min(1.0, t / (length + env.release));
        // Summing the phase sample by sample keeps the wave continuous while the frequency
        // changes; multiplying the current frequency by t would bend the pitch wrongly.
        phase += f / SampleRate;
        out[first + i] += Oscillator(wave, phase) * env.At(t, length) * gain;
    }
}

void AddNote(Buffer& out, double start, double length, int midi, Wave wave, double gain, const Envelope& env) {
    AddTone(out, start, length, NoteHz(midi), NoteHz(midi), wave, gain, env);
}

// Noise through a one-pole low-pass; `brightness` 0..1 sets the cut-off.
void AddNoise(Buffer& out, double start, double length, double gain, double brightness, Noise& noise,
              const Envelope& env) {
    const std::size_t first = static_cast<std::size_t>(start * SampleRate);
    const std::size_t count = static_cast<std::size_t>((length + env.release) * SampleRate);
    double smooth = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // Moves a fraction of the way towards each new noise value: 1 passes the noise unchanged,
        // smaller values dull it. Each sample advances the caller's generator, so calls sharing
        // one Noise depend on their order.
        smooth += brightness * (noise.Next() - smooth);
        out[first + i] += smooth * env.At(t, length) * gain;
    }
}

void Normalise(Buffer& buffer, double peak) {
    double loudest = 0;
    for (double s : buffer) {
        loudest = std::max(loudest, std::abs(s));
    }
    if (loudest > 0) {
        for (double& s : buffer) {
            s *= peak / loudest;
        }
    }
}

void WriteWav(const std::string& path, const Buffer& buffer) {
    std::ofstream out(path, std::ios::binary);
    // Values are split by shifts, low byte first, so the file is little-endian on any host.
    auto u32 = [&out](std::uint32_t v) {
        const std::array<char, 4> b{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                                    static_cast<char>(v >> 24)};
        out.write(b.data(), 4);
    };
    auto u16 = [&out](std::uint16_t v) {
        const std::array<char, 2> b{static_cast<char>(v), static_cast<char>(v >> 8)};
        out.write(b.data(), 2);
    };
    const auto dataBytes = static_cast<std::uint32_t>(buffer.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(SampleRate);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three must agree
    // with mono 16-bit data.
    u32(SampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (double s : buffer) {
        const double clamped = std::clamp(s, -1.0, 1.0);
        // Scaling by 32767 maps both ends symmetrically, to 32767 and -32767. Going through
        // int16_t keeps the two's complement bits, so -1 is written as FF FF.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))));
    }
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

// ---- effects ----

Buffer ButtonClick() {
    Buffer b = Silence(0.09);
    AddTone(b, 0, 0.03, 1320, 1180, Wave::Sine, 1.0, {0.002, 0.02, 0.3, 0.05});
    // An octave above the main tone, quieter and shorter, which sharpens the start of the click.
    AddTone(b, 0, 0.02, 2640, 2400, Wave::Sine, 0.25, {0.001, 0.01, 0.2, 0.03});
    return b;
}

Buffer PopupClose() {
    Buffer b = Silence(0.2);
    AddTone(b, 0, 0.12, 880, 440, Wave::Triangle, 1.0, {0.003, 0.05, 0.5, 0.06});
    return b;
}

Buffer Pop() {
    Buffer b = Silence(0.16);
    AddTone(b, 0, 0.06, 420, 1250, Wave::Sine, 1.0, {0.002, 0.03, 0.5, 0.07});
    Noise noise;
    AddNoise(b, 0, 0.01, 0.25, 0.6, noise, {0.001, 0.005, 0.3, 0.01});
    return b;
}

Buffer Lose() {
    Buffer b = Silence(1.3);
    const Envelope env{0.01, 0.15, 0.7, 0.25};
    const std::array<int, 4> notes{67, 64, 60, 55}; // G E C, then the low G
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Notes start 0.22 s apart but last 0.18 s plus a 0.25 s release, so each overlaps the
        // next; the last one is held longer. A second voice doubles them an octave lower.
        const double length = i + 1 == notes.size() ? 0.5 : 0.18;
        AddNote(b, 0.22 * static_cast<double>(i), length, notes[i], Wave::Triangle, 1.0, env);
        AddNote(b, 0.22 * static_cast<double>(i), length, notes[i] - 12, Wave::Sine, 0.4, env);
    }
    return b;
}

Buffer CellDown() {
    Buffer b = Silence(0.18);
    AddTone(b, 0, 0.06, 210, 90, Wave::Sine, 1.0, {0.002, 0.04, 0.4, 0.08});
    Noise noise;
    AddNoise(b, 0, 0.02, 0.35, 0.15, noise, {0.001, 0.01, 0.3, 0.03});
    return b;
}

Buffer CellMerge() {
    Buffer b = Silence(0.5);
    const Envelope bell{0.002, 0.2, 0.25, 0.2};
    AddNote(b, 0, 0.08, 84, Wave::Bell, 0.8, bell);    // C6
    AddNote(b, 0.07, 0.12, 88, Wave::Bell, 0.8, bell); // E6
    // The last note ends at 0.14 + 0.12 + 0.2 = 0.46 s, inside the half second allotted.
    AddNote(b, 0.14, 0.12, 91, Wave::Bell, 0.6, bell); // G6
    return b;
}

Buffer CellHide() {
    Buffer b = Silence(0.35);
    Noise noise;
    // The slow 0.08 s attack makes the noise swell instead of strike; the rising tone joins at
    // 0.05 s and both end at 0.3 s.
    AddNoise(b, 0, 0.2, 0.5, 0.35, noise, {0.08, 0.05, 0.6, 0.1});
    AddTone(b, 0.05, 0.15, 1800, 3200, Wave::Sine, 0.35, {0.01, 0.05, 0.5, 0.1});
    return b;
}

// ---- music ----

struct Note {
    int midi; // 0 is a rest
    double beats;
};

// A bright major-key tune, 16 bars of 4/4: I V vi IV / I IV V I, twice with a new ending.
Buffer Music() {
    constexpr double Bpm = 132;
    // 60 / 132 is about 0.4545 s, so the 64 beats of the track last about 29.09 s.
    constexpr double Beat = 60.0 / Bpm;
    constexpr int Bars = 16;
    Buffer b = Silence(Bars * 4 * Beat);

    // The beats add up to 64, four per bar. Nothing checks this: an edit that changes a bar's
    // total shifts the later notes against the chords, and notes beyond the end are cut.
    const std::vector<Note> melody{
        // bars 1-4
        {76, 1},
        {79, 1},
        {84, 1},
        {79, 1},
        {74, 0.5},
        {76, 0.5},
        {77, 1},
        {74, 1},
        {71, 1},
        {72, 1},
        {76, 1},
        {81, 1.5},
        {79, 0.5},
        {77, 1},
        {76, 0.5},
        {74, 0.5},
        {72, 2},
        // bars 5-8
        {76, 0.5},
        {79, 0.5},
        {76, 0.5},
        {79, 0.5},
        {84, 1},
        {83, 1},
        {81, 1},
        {77, 1},
        {81, 1},
        {84, 1},
        {83, 0.5},
        {81, 0.5},
        {79, 1},
        {77, 1},
        {74, 1},
        {72, 3},
        {0, 1},
        // bars 9-12
        {79, 1},
        {76, 0.5},
        {79, 0.5},
        {84, 1},
        {86, 1},
        {83, 1},
        {79, 1},
        {74, 1},
        {79, 1},
        {81, 1},
        {84, 1},
        {88, 1},
        {84, 1},
        {81, 1},
        {77, 1},
        {72, 1},
        {77, 1},
        // bars 13-16
        {79, 0.5},
        {81, 0.5},
        {79, 0.5},
        {76, 0.5},
        {72, 1},
        {76, 1},
        {77, 1},
        {81, 1},
        {84, 1},
        {81, 1},
        {79, 1},
        {77, 0.5},
        {76, 0.5},
        {74, 1},
        {71, 1},
        {72, 2},
        {0, 2},
    };
    // One chord per bar: root note of the bass and the chord tones of the pad.
    struct Chord {
        int root;
        std::array<int, 3> tones;
    };
    // The pad tones are inversions kept between notes 59 and 69, so the voices move little from
    // chord to chord.
    const Chord C{48, {60, 64, 67}}, G{43, {59, 62, 67}}, Am{45, {60, 64, 69}}, F{41, {60, 65, 69}};
    const std::array<Chord, Bars> chords{C, G, Am, F, C, F, G, C, C, G, Am, F, C, F, G, C};

    const Envelope lead{0.01, 0.12, 0.55, 0.09};
    double t = 0;
    for (const Note& n : melody) {
        if (n.midi != 0) {
            // Holding 85% of the written length separates the notes. Time advances by the full
            // length, for rests too.
            AddNote(b, t, n.beats * Beat * 0.85, n.midi, Wave::Pulse, 0.32, lead);
        }
        t += n.beats * Beat;
    }
    const Envelope bass{0.005, 0.15, 0.5, 0.06};
    const Envelope pad{0.08, 0.3, 0.5, 0.2};
    Noise noise;
    const Envelope hat{0.001, 0.02, 0.1, 0.02};
    for (int bar = 0; bar < Bars; ++bar) {
        const Chord& chord = chords[static_cast<std::size_t>(bar)];
        const double barStart = bar * 4 * Beat;
        // Root, fifth, octave, fifth: for C that is 48, 55, 60, 55.
        const std::array<int, 4> walk{chord.root, chord.root + 7, chord.root + 12, chord.root + 7};
        for (int beat = 0; beat < 4; ++beat) {
            AddNote(b, barStart + beat * Beat, Beat * 0.6, walk[static_cast<std::size_t>(beat)], Wave::Triangle, 0.35,
                    bass);
            // The hat falls halfway between beats. One generator serves the whole track, so
            // successive hits differ.
            AddNoise(b, barStart + (beat + 0.5) * Beat, 0.02, 0.06, 0.9, noise, hat);
        }
        for (int tone : chord.tones) {
            // The hold is shortened so that the release ends 0.02 s before the next bar, which
            // also leaves silence before the loop point.
            AddNote(b, barStart, 4 * Beat - pad.release - 0.02, tone, Wave::Sine, 0.07, pad);
        }
    }
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zoodrop-soundgen OUT_DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    try {
        struct Clip {
            const char* name;
            Buffer (*make)();
            // The peak sets how loud the clips are relative to each other, since Normalise removes
            // their own levels.
            double peak;
        };
        const std::array<Clip, 8> clips{{{"AClipBtn", ButtonClick, 0.6},
                                         {"AClipClose", PopupClose, 0.55},
                                         {"AClipPop", Pop, 0.6},
                                         {"AClipLose", Lose, 0.6},
                                         {"AClipCellDown", CellDown, 0.7},
                                         {"AClipCellMerge", CellMerge, 0.6},
                                         {"AClipCellHide", CellHide, 0.5},
                                         {"Bgm", Music, 0.45}}};
        for (const Clip& clip : clips) {
            Buffer buffer = clip.make();
            // Must come before WriteWav, which would otherwise clip any mix that goes beyond full
            // scale.
            Normalise(buffer, clip.peak);
            WriteWav(dir + "/" + clip.name + ".wav", buffer);
        }
    } catch (const std::exception& e) {
        std::cerr << "zoodrop-soundgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
