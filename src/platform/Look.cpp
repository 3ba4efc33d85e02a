#include "platform/Look.h"

#include <cmath>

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
    if (total <= 0) {
        return &frames.front();
    }
    double t = std::fmod(std::max(0.0, elapsed), total);
    for (const Frame& f : frames) {
        if (t < f.duration) {
            return &f;
        }
        t -= f.duration;
    }
    return &frames.back();
}
