#pragma once
// A weak reference to a scene object or component. It reads as empty once its target is
// destroyed; dereferencing an empty handle throws EmptyHandleError. Use it for every reference
// that may outlive its target: instance slots, widget fields, cross-component calls.

#include "platform/engine/EmptyHandleError.h"

#include <memory>
#include <typeinfo>

template <class T> class Handle {
public:
    Handle() = default;
    Handle(const std::shared_ptr<T>& target) : target_(target) {}                // NOLINT(google-explicit-constructor)
    template <class U> Handle(const Handle<U>& other) : target_(other.Weak()) {} // NOLINT(google-explicit-constructor)

    // The target, or nullptr when it is gone or destroyed.
    T* TryGet() const {
        auto locked = target_.lock();
        if (!locked || !locked->IsAlive()) {
            return nullptr;
        }
        return locked.get(); // still owned by its parent until the end of the frame
    }
    T& operator*() const {
        T* target = TryGet();
        if (target == nullptr) {
            throw EmptyHandleError(typeid(T).name());
        }
        return *target;
    }
    T* operator->() const { return &**this; }
    explicit operator bool() const { return TryGet() != nullptr; }
    bool Is(const T* other) const { return TryGet() == other && other != nullptr; }
    void Reset() { target_.reset(); }
    const std::weak_ptr<T>& Weak() const { return target_; }

private:
    std::weak_ptr<T> target_;
};
