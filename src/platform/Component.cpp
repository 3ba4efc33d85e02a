#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

Engine& Component::GetEngine() const { return Engine::Current(); }

bool Component::IsAlive() const { return owner_ != nullptr && owner_->IsAlive(); }

bool Component::IsActive() const { return owner_ != nullptr && owner_->IsActiveInHierarchy(); }

SequenceRef Component::StartSequence(Sequence sequence, std::string name) {
    auto state = GetEngine().Scheduler().Start(std::move(sequence), owner_->shared_from_this(), std::move(name));
    return SequenceRef(state);
}

void Component::StopSequence(const std::string& name) { GetEngine().Scheduler().StopByName(*owner_, name); }

void Component::DestroyOwner() {
    if (owner_ != nullptr) {
        owner_->Destroy();
    }
}
