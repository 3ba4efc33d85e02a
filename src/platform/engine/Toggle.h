#pragma once
// An on/off widget with a change notification; in a ToggleGroup a tap on the one that is on
// keeps it on. Its `checkmark` object is shown while it is on.

#include "platform/engine/Handle.h"
#include "platform/engine/Widget.h"

#include <functional>
#include <memory>

class SceneObject;
class ToggleGroup;

class Toggle : public Widget {
public:
    std::function<void(bool)> onValueChanged;
    Handle<SceneObject> checkmark;

    ~Toggle() override;
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(std::shared_ptr<ToggleGroup> group);

    bool TakesTaps() const override { return true; }

    bool IsControl() const override { return true; }
    void OnTap(Vec2 canvasPoint) override;

private:
    void ShowCheckmark() const;

    bool isOn_ = false;
    std::shared_ptr<ToggleGroup> group_;
};
