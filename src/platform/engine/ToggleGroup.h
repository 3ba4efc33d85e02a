#pragma once
// Makes toggles exclusive: turning one on turns the others of the group off.

#include <vector>

class Toggle;

class ToggleGroup {
public:
    void Add(Toggle* toggle) { toggles_.push_back(toggle); }
    void Remove(Toggle* toggle);
    void TurnOthersOff(const Toggle& on);

private:
    std::vector<Toggle*> toggles_;
};
