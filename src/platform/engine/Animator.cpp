/*
 * Shows the Look frame that belongs to the time since SetLook. Draw paints it and DescribeDrawing
 * records the same values for comparison, so both must pick the frame alike and a new drawing
 * input belongs in both.
 */
#include "platform/engine/Animator.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/DrawnState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <limits>

void Animator::SetLook(std::shared_ptr<const Look> look) {
    look_ = std::move(look);
    // Frame times count from here, so setting even the same look restarts it.
    startTime_ = Engine::Current().Time();
}

void Animator::Draw(Canvas& canvas) const {
    if (!look_) {
        return;
    }
    const Look::Frame* frame = look_->FrameAt(Engine::Current().Time() - startTime_);
    if (frame == nullptr || frame->picture.empty()) {
        return;
    }
    Rect dest = WorldRect();
    const float scale = Owner().WorldScale();
    // The offset is in the object's units: 10 at world scale 2 moves the picture by 20. WorldRect
    // has already scaled the size, so only the frame's own scale is applied to it.
    dest.centre = dest.centre + frame->offset * scale;
    dest.size = dest.size * frame->scale;
    canvas.DrawPicture(frame->picture, dest, frame->rotationDegrees, tint, {{0.5f, 0.5f}, {1, 1}});
}

double Animator::SecondsUntilChange(double now) const {
    return look_ ? look_->SecondsUntilNextFrame(now - startTime_) : std::numeric_limits<double>::infinity();
}

bool Animator::DescribeDrawing(DrawnState& state) const {
    const Look::Frame* frame = look_ ? look_->FrameAt(Engine::Current().Time() - startTime_) : nullptr;
    if (frame == nullptr || frame->picture.empty()) {
        // The leading flag tells an empty drawing from one with a picture.
        state.Add(false);
        return true;
    }
    state.Add(true);
    DescribePlacement(state);
    state.SetText(frame->picture);
    state.Add(frame->offset);
    state.Add(frame->scale);
    state.Add(frame->rotationDegrees);
    state.Add(tint);
    return true;
}
