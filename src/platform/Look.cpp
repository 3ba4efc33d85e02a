/*
 * Finds the frame of a looping animation by wrapping the elapsed time into one cycle and
 * subtracting durations in frame order.
 */
#include "platform/engine/Look.h"

#include <cmath>
#include <limits>

float Look::TotalDuration() const {
    float total = 0;
    for (const Frame& f : frames) {
        total += f.duration;
    }
    return total;
}

const Look::Frame* Look::FrameAt(double elapsed) const {
    if (frames.empty()) {
        return nullptr;
    }
    const double total = TotalDuration();
    // Without any duration there is no cycle to wrap into, so the first frame stays.
    if (total <= 0) {
        return &frames.front();
    }
    // With frames of 0.1 and 0.2 seconds, 0.35 wraps to about 0.05, the first frame.
    double t = std::fmod(std::max(0.0, elapsed), total);
    for (const Frame& f : frames) {
        if (t < f.duration) {
            return &f;
        }
        t -= f.duration;
    }
    // Rounding in the float total can leave t just past the last frame.
    return &frames.back();
}

double Look::SecondsUntilNextFrame(double elapsed) const {
    const double total = TotalDuration();
    if (frames.size() < 2 || !(total > 0)) {
        return std::numeric_limits<double>::infinity();
    }
    double t = std::fmod(std::max(0.0, elapsed), total);
    for (const Frame& f : frames) {
        if (t < f.duration) {
            return f.duration - t;
        }
        t -= f.duration;
    }
    return 0;
}
