#pragma once
// A sprite animation: a looping list of frames, each a picture with offset, scale, rotation
// and duration. One look per animal kind.

#include "platform/engine/Vec2.h"

#include <string>
#include <vector>

struct Look {
    struct Frame {
        std::string picture;
        Vec2 offset;
        float scale = 1;
        float rotationDegrees = 0;
        float duration = 0.1f;
    };

    std::string name;
    std::vector<Frame> frames;

    float TotalDuration() const;
    // The frame shown `elapsed` seconds after the look started.
    const Frame* FrameAt(double elapsed) const;
    // Seconds from `elapsed` until the shown frame changes; infinity for a look that stands still.
    double SecondsUntilNextFrame(double elapsed) const;
};
