#pragma once
// Runs the engine without a window for tests and tools: a manual clock stepping whole frames
// at 60 per second, taps by object name or canvas point, a temporary data directory that is
// removed afterwards, recorded audio and debug output.

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessEnvironment.h"
#include "platform/engine/MeasuringCanvas.h"
#include "platform/engine/RecordingAudio.h"

#include <filesystem>
#include <memory>
#include <string>

class HeadlessHarness {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    explicit HeadlessHarness(Vec2 screenSize = {1440, 2560}, std::string language = "en");
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;
    ~HeadlessHarness();

    Engine& GetEngine() { return *engine_; }
    RecordingAudio& Audio() { return audio_; }
    HeadlessEnvironment& Environment() { return environment_; }
    const std::filesystem::path& DataDirectory() const { return dataDirectory_; }

    void StepFrames(int frames);
    // Steps whole frames until at least `seconds` have passed on the frame clock.
    void StepSeconds(double seconds);
    // Taps the centre of the named object's topmost tappable widget, then runs one frame.
    // Returns false when no such shown object exists or something else lies on top of it.
    bool TapObject(const std::string& name);
    void TapPoint(Vec2 canvasPoint);
    SceneObject& Find(const std::string& name);
    void Draw(Canvas& canvas) { engine_->Draw(canvas); }

private:
    std::filesystem::path dataDirectory_;
    HeadlessEnvironment environment_;
    RecordingAudio audio_;
    std::unique_ptr<Engine> engine_;
};
