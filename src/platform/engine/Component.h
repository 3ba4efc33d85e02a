#pragma once
// Base of every game component: lifecycle hooks the engine calls, Sequences owned by the
// component's scene object, and the single-instance rule. Derive from it for anything that
// lives on a scene object.

#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"

#include <cstdint>
#include <memory>
#include <string>

class Engine;
class SceneObject;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // When the object is first active in the hierarchy.
    virtual void OnCreate() {}
    // Once, in a frame after creation, before the first Update.
    virtual void Start() {}
    // Every frame while active. The engine stops calling a component whose Update is this empty
    // one after its first (most components have none), so an override never calls the base's.
    virtual void Update() { hasNoUpdate_ = true; }
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnQuit() {}
    // True while the component's Update has work for the next frame that no Sequence, input or
    // animation announces (callbacks waiting to be delivered): the frame loop does not sleep.
    // Asked only of components with an Update of their own.
    virtual bool NeedsNextFrame() const { return false; }

    // The object it lives on; throws EmptyHandleError once that object is freed.
    SceneObject& Owner() const;
    Engine& GetEngine() const;
    bool IsAlive() const;
    bool IsActive() const;

    // Starts a Sequence on this component's object, eagerly up to its first wait.
    SequenceRef StartSequence(Sequence sequence, std::string name = {});
    void StopSequence(const std::string& name);

    template <class T> Handle<T> Self() { return Handle<T>(std::static_pointer_cast<T>(shared_from_this())); }

    // Takes an empty instance slot. When another live copy holds it, destroys this component's
    // object and returns false.
    template <class T> bool ClaimInstance(Handle<T>& slot) {
        if (slot && !slot.Is(static_cast<T*>(this))) {
            DestroyOwner();
            return false;
        }
        slot = Self<T>();
        return true;
    }

private:
    friend class SceneObject;
    friend class Engine;
    void DestroyOwner();

    SceneObject* owner_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool hasNoUpdate_ = false;
    std::uint64_t createdFrame_ = 0;
};
