/*
 * Keeps a toggle's state, checkmark and group membership in step. The group refers to toggles by
 * plain pointer, so a toggle leaves it on destruction or when it changes group.
 */
#include "platform/engine/Toggle.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ToggleGroup.h"

Toggle::~Toggle() {
    if (group_) {
        group_->Remove(this);
    }
}

void Toggle::SetGroup(std::shared_ptr<ToggleGroup> group) {
    if (group_) {
        group_->Remove(this);
    }
    group_ = std::move(group);
    if (group_) {
        group_->Add(this);
    }
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheckmark();
}

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on) {
        return;
    }
    SetIsOnWithoutNotify(on);
    // The others go off before this toggle's own callback, which therefore runs after theirs. They
    // pass false, so the group is not entered again.
    if (on && group_) {
        group_->TurnOthersOff(*this);
    }
    if (onValueChanged) {
        onValueChanged(on);
    }
}

void Toggle::OnTap(Vec2 /*canvasPoint*/) {
    if (group_ && isOn_) {
        return; // an exclusive group always keeps one on
    }
    SetIsOn(!isOn_);
}

void Toggle::ShowCheckmark() const {
    if (SceneObject* mark = checkmark.TryGet()) {
        mark->SetShown(isOn_);
    }
}
