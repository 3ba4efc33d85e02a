/*
 * Runs an engine without a window for tests, with a temporary data directory of its own. Time
 * passes only through the step methods, and a tap is queued and then followed by one frame.
 */
#include "platform/engine/HeadlessHarness.h"

#include "platform/engine/Widget.h"

#include <cmath>
#include <random>
#include <stdexcept>
#include <system_error>

namespace {
std::filesystem::path MakeTemporaryDirectory() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto path = std::filesystem::temp_directory_path() / ("zoodrop-test-" + std::to_string(random()));
        // False means the name is already taken, so another random one is tried; other errors
        // throw.
        if (std::filesystem::create_directory(path)) {
            return path;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}
} // namespace

HeadlessHarness::HeadlessHarness(Vec2 screenSize, std::string language)
    : dataDirectory_(MakeTemporaryDirectory()), environment_(dataDirectory_.string(), std::move(language)),
      engine_(std::make_unique<Engine>(audio_, environment_, screenSize)) {}

HeadlessHarness::~HeadlessHarness() {
    // The engine was built on the audio and environment members and goes first, before its data
    // directory is deleted.
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDirectory_, ignored);
}

void HeadlessHarness::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->RunFrame(FrameSeconds);
    }
}

void HeadlessHarness::StepSeconds(double seconds) {
    // Rounds up to whole frames. The small subtraction absorbs floating-point noise: a quotient of
    // 3.0000000001 gives 3 frames, while 3.2 gives 4.
    StepFrames(static_cast<int>(std::ceil(seconds / FrameSeconds - 1e-9)));
}

bool HeadlessHarness::TapObject(const std::string& name) {
    SceneObject* object = engine_->FindObject(name);
    if (object == nullptr || !object->IsActiveInHierarchy()) {
        return false;
    }
    Widget* target = nullptr;
    for (const auto& component : object->Components()) {
        auto* widget = dynamic_cast<Widget*>(component.get());
        if (widget != nullptr && widget->TakesTaps()) {
            // With several tappable widgets on the object, the last one is used.
            target = widget;
        }
    }
    if (target == nullptr) {
        return false;
    }
    const Vec2 point = target->WorldRect().centre;
    // A tap goes to whatever lies on top at that point, so a covered widget counts as not
    // tappable, just as it would for a player.
    if (engine_->WidgetAt(point) != target) {
        return false;
    }
    TapPoint(point);
    return true;
}

void HeadlessHarness::TapPoint(Vec2 canvasPoint) {
    engine_->QueueTap(canvasPoint);
    StepFrames(1);
}

// For objects a test relies on: a missing one throws with its name instead of returning null.
SceneObject& HeadlessHarness::Find(const std::string& name) {
    SceneObject* object = engine_->FindObject(name);
    if (object == nullptr) {
        throw std::runtime_error("no scene object named " + name);
    }
    return *object;
}
