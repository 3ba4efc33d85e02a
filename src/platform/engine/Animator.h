/*
 * Shares ownership of a read-only Look. DescribeDrawing allows an unchanged picture to be skipped,
 * and SecondsUntilChange tells the engine's idle calculation when this widget next needs a frame.
 */
#pragma once
// Plays a Look on its object; replacing the look restarts it.

#include "platform/engine/Color.h"
#include "platform/engine/Look.h"
#include "platform/engine/Widget.h"

#include <memory>

class Animator : public Widget {
public:
    Color tint{255, 255, 255, 255};

    void SetLook(std::shared_ptr<const Look> look);
    const std::shared_ptr<const Look>& GetLook() const { return look_; }
    void Draw(Canvas& canvas) const override;
    bool DescribeDrawing(DrawnState& state) const override;
    double SecondsUntilChange(double now) const override;

private:
    std::shared_ptr<const Look> look_;
    double startTime_ = 0;
};
