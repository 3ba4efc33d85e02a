#pragma once
// Calls `onBack` on every frame in which the back key is down (pressed or still held).
// ESCFlag is set only while the handler runs, so a handler that re-enters the watcher is not
// called twice. Base of the menu's ClsEsc and the play screen's ClsEscPlay.

#include "platform/engine/Component.h"

#include <functional>
#include <string>

class BackKeyWatcher : public Component {
public:
    bool ESCFlag = false;
    // The scene's back-key handling; empty means the back key does nothing.
    std::function<void()> onBack;

    void Update() override;

protected:
    // Log prefix of a failure inside the handler, e.g. "ClsEsc::Update Error=".
    explicit BackKeyWatcher(std::string logPrefix) : logPrefix_(std::move(logPrefix)) {}

private:
    std::string logPrefix_;
};
