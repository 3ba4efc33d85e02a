/*
 * Keeps a tree in which parents own their children through shared pointers and children point back
 * with a raw pointer. Building and creation are separate: until MarkLive sets live_, components
 * are attached without their hooks, and RunCreationHooks later passes those not yet created to the
 * engine. Removal has two steps as well: Destroy flags a subtree, and RemoveDestroyedChildren
 * erases the flagged nodes afterwards. One shape counter serves all trees, so a change in one
 * counts for the others too.
 */
#include "platform/engine/SceneObject.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <stdexcept>

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // A component may outlive its object (a shared_ptr held elsewhere): it must not point here.
    for (const auto& component : components_) {
        component->owner_ = nullptr;
    }
}

void SceneObject::SetShown(bool shown) {
    if (shown_ == shown) {
        return;
    }
    shown_ = shown;
    ShapeChanged();
    if (destroyed_) {
        return;
    }
    if (!shown) {
        StopSequencesInSubtree(); // hiding ends the Sequences of the whole subtree
    } else if (live_ && IsActiveInHierarchy()) {
        RunCreationHooks();
    }
}

bool SceneObject::IsActiveInHierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->shown_ || o->destroyed_) {
            return false;
        }
    }
    return true;
}

Vec2 SceneObject::WorldPosition() const { return parent_ ? parent_->LocalToWorld(position_) : position_; }

float SceneObject::WorldScale() const { return parent_ ? parent_->WorldScale() * scale_ : scale_; }

Vec2 SceneObject::LocalToWorld(Vec2 local) const {
    const Placement world = WorldPlacement();
    return world.position + local * world.scale;
}

SceneObject::Placement SceneObject::WorldPlacement() const {
    if (parent_ == nullptr) {
        return {position_, scale_};
    }
    const Placement above = parent_->WorldPlacement();
    // A parent's scale stretches its child's offset, but an object's own scale does not move it: a
    // parent at (100, 0) with scale 2 puts a child at (10, 5) with scale 0.5 at (120, 10) with
    // scale 1.
    return {above.position + position_ * above.scale, above.scale * scale_};
}

// The child starts with live_ false even under a live parent, so components added to it wait for
// MarkLive and RunCreationHooks.
SceneObject& SceneObject::AddChild(std::string name) {
    auto child = std::make_shared<SceneObject>(std::move(name));
    child->parent_ = this;
    children_.push_back(child);
    ShapeChanged();
    return *child;
}

SceneObject* SceneObject::Find(const std::string& name) {
    if (name_ == name) {
        return this;
    }
    // The search goes depth first, so with duplicate names a match deep inside the first child
    // wins over the second child itself.
    for (const auto& child : children_) {
        if (child->destroyed_) {
            continue;
        }
        if (SceneObject* found = child->Find(name)) {
            return found;
        }
    }
    return nullptr;
}

SceneObject& SceneObject::FindOrThrow(const std::string& name) {
    SceneObject* found = Find(name);
    if (found == nullptr) {
        throw std::runtime_error("no scene object named " + name);
    }
    return *found;
}

void SceneObject::Attach(std::shared_ptr<Component> component) {
    component->owner_ = this;
    // The reference is taken before the pointer is moved away. It names the component and not the
    // vector's slot, so it holds even if the hook attaches more components and the vector grows.
    Component& added = *component;
    components_.push_back(std::move(component));
    ShapeChanged();
    if (live_ && IsActiveInHierarchy()) {
        Engine::Current().CreateComponent(added);
    }
}

void SceneObject::Destroy() {
    if (destroyed_) {
        return;
    }
    ShapeChanged();
    // Each object gets its own flag because IsAlive does not look at the ancestors.
    Visit([](SceneObject& o) {
        o.destroyed_ = true;
        if (Engine* engine = Engine::CurrentOrNull()) {
            engine->Scheduler().StopOwnedBy(o);
        }
    });
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->ScheduleRemoval();
    }
}

void SceneObject::Visit(const std::function<void(SceneObject&)>& visitor) {
    visitor(*this);
    // Copy: the visitor may add children.
    auto children = children_;
    for (const auto& child : children) {
        child->Visit(visitor);
    }
}

void SceneObject::MarkLive() {
    Visit([](SceneObject& o) { o.live_ = true; });
}

void SceneObject::RunCreationHooks() {
    if (!IsActiveInHierarchy()) {
        return;
    }
    // Hooks may add components or children, so the loops run over copies. Activity is asked again
    // before each component, so a hook that hides or destroys the object stops the rest.
    auto components = components_;
    for (const auto& c : components) {
        if (!c->created_ && IsActiveInHierarchy()) {
            Engine::Current().CreateComponent(*c);
        }
    }
    auto children = children_;
    for (const auto& child : children) {
        if (child->shown_ && !child->destroyed_) {
            child->RunCreationHooks();
        }
    }
}

void SceneObject::StopSequencesInSubtree() {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        return;
    }
    Visit([engine](SceneObject& o) { engine->Scheduler().StopOwnedBy(o); });
}

void SceneObject::RemoveDestroyedChildren() {
    // Erasing first drops destroyed subtrees whole, and the recursion enters survivors only.
    if (std::erase_if(children_, [](const auto& c) { return c->destroyed_; }) > 0) {
        ShapeChanged();
    }
    for (const auto& child : children_) {
        child->RemoveDestroyedChildren();
    }
}

std::shared_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) {
        return nullptr;
    }
    // This copy keeps the object alive once the parent's pointer is erased.
    auto detached = *it;
    children_.erase(it);
    ShapeChanged();
    detached->parent_ = nullptr;
    return detached;
}

// The child must already be detached, as no former parent's list is touched here. It goes last in
// draw order, and no creation hooks run.
void SceneObject::AdoptChild(std::shared_ptr<SceneObject> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    ShapeChanged();
}
