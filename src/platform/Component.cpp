/*
 * Links a component to its owning object and the current engine. Without an owner, the state
 * queries answer false and DestroyOwner does nothing, while Owner and the sequence calls throw.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

SceneObject& Component::Owner() const {
    if (owner_ == nullptr) {
        throw EmptyHandleError("the object of a component");
    }
    return *owner_;
}

Engine& Component::GetEngine() const { return Engine::Current(); }

bool Component::IsAlive() const { return owner_ != nullptr && owner_->IsAlive(); }

bool Component::IsActive() const { return owner_ != nullptr && owner_->IsActiveInHierarchy(); }

SequenceRef Component::StartSequence(Sequence sequence, std::string name) {
    // The scheduler gets the owner along with the sequence, and StopSequence later finds it by
    // that owner and name.
    auto state = GetEngine().Scheduler().Start(std::move(sequence), Owner().shared_from_this(), std::move(name));
    return SequenceRef(state);
}

void Component::StopSequence(const std::string& name) { GetEngine().Scheduler().StopByName(Owner(), name); }

void Component::DestroyOwner() {
    if (owner_ != nullptr) {
        owner_->Destroy();
    }
}
