/*
 * Each Update polls the back key and runs onBack through Guarded while a scoped holder keeps
 * ESCFlag true; a nested Update returns at its first check.
 */
#include "screens/BackKeyWatcher.h"

#include "platform/engine/Engine.h"
#include "state/Guard.h"

namespace {

// Clears the flag however the handler ends.
class FlagHolder {
public:
    explicit FlagHolder(bool& flag) : flag_(flag) { flag_ = true; }
    // A copy's destructor would clear the flag early.
    FlagHolder(const FlagHolder&) = delete;
    FlagHolder& operator=(const FlagHolder&) = delete;
    ~FlagHolder() { flag_ = false; }

private:
    bool& flag_;
};

} // namespace

void BackKeyWatcher::Update() {
    if (!GetEngine().IsBackKeyDown() || ESCFlag) {
        return;
    }
    FlagHolder hold(ESCFlag);
    Guarded(logPrefix_, [this] {
        if (onBack) {
            onBack();
        }
    });
}
