#pragma once
// A node of a scene's object tree: name, shown flag, local position, uniform scale, children
// in draw order and components. Build subtrees with templates (Engine::Instantiate); find
// objects by name. Destroy() takes effect for handles at once and frees memory at frame end.
// Every change to a tree's shape (an object or component added, moved to another parent,
// destroyed or freed, shown or hidden) counts in ShapeVersion, so that the engine keeps the
// lists it walks each frame until the shape changes.

#include "platform/engine/Component.h"
#include "platform/engine/Vec2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    explicit SceneObject(std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool IsShown() const { return shown_; }
    void SetShown(bool shown);
    bool IsActiveInHierarchy() const;
    bool IsAlive() const { return !destroyed_; }

    Vec2 LocalPosition() const { return position_; }
    void SetLocalPosition(Vec2 position) { position_ = position; }
    float Scale() const { return scale_; }
    void SetScale(float scale) { scale_ = scale; }
    Vec2 WorldPosition() const;
    float WorldScale() const;
    // A point in this object's local space, in canvas coordinates.
    Vec2 LocalToWorld(Vec2 local) const;
    // World position and scale in one walk up the tree (the same values as the two above).
    struct Placement {
        Vec2 position;
        float scale = 1;
    };
    Placement WorldPlacement() const;

    SceneObject* Parent() const { return parent_; }
    const std::vector<std::shared_ptr<SceneObject>>& Children() const { return children_; }
    // Adds a child; inside a template or scene builder (creation hooks run afterwards).
    SceneObject& AddChild(std::string name);
    // First object of that name in this subtree (this one included), hidden ones too.
    SceneObject* Find(const std::string& name);
    SceneObject& FindOrThrow(const std::string& name);
    Handle<SceneObject> Ref() { return Handle<SceneObject>(shared_from_this()); }

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T> T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> Handle<T> GetHandle() const {
        for (const auto& c : components_) {
            if (auto t = std::dynamic_pointer_cast<T>(c)) {
                return Handle<T>(t);
            }
        }
        return {};
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    // Marks this subtree destroyed: handles read empty, Sequences end, memory goes at frame end.
    void Destroy();
    // The object (a root child of the scene) moves to the surviving layer at the next scene change.
    void KeepAcrossScenes() { keepAcrossScenes_ = true; }
    bool KeepsAcrossScenes() const { return keepAcrossScenes_; }

    // Visits this subtree depth first in draw order.
    void Visit(const std::function<void(SceneObject&)>& visitor);

    // Grows with every change to the shape of any tree of objects (see above).
    static std::uint64_t ShapeVersion() { return shapeVersion_; }

private:
    friend class Engine;
    void Attach(std::shared_ptr<Component> component);
    void MarkLive();
    void RunCreationHooks();
    void StopSequencesInSubtree();
    void RemoveDestroyedChildren();
    std::shared_ptr<SceneObject> DetachChild(SceneObject& child);
    void AdoptChild(std::shared_ptr<SceneObject> child);
    static void ShapeChanged() { ++shapeVersion_; }

    static inline std::uint64_t shapeVersion_ = 0;

    std::string name_;
    bool shown_ = true;
    bool destroyed_ = false;
    bool live_ = false; // its template or scene has finished building
    bool keepAcrossScenes_ = false;
    Vec2 position_;
    float scale_ = 1;
    SceneObject* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};
