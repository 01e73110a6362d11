#pragma once
// Scene objects: a name, a tag, a physics layer, an active flag, a place in the hierarchy, a
// transform and a list of components. Objects live in a World and are referred to by ObjectRef.
// GetComponent and its kin tell a component's type from the table of ComponentTypes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace uv {

class Component;
class World;
using SceneId = int;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    ObjectId Id() const { return id_; }
    World& GetWorld() const { return *world_; }
    /// The scene the object belongs to (persistent objects belong to the persistent scene).
    SceneId Scene() const { return scene_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer number, 0 to 31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// True when the object and all its parents are active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object; children follow in the hierarchy. Deactivation stops
    /// the routines of the object and its children.
    void SetActive(bool active);
    /// True once Destroy was called on it or a parent (it is still found until the frame ends).
    bool IsDestroying() const { return destroying_; }

    Object* Parent() const;
    /// Moves the object under `parent` (none: to the root of its scene). With `keepWorld` the world
    /// position, rotation and scale stay where they are.
    void SetParent(Object* parent, bool keepWorld = true);
    size_t ChildCount() const { return children_.size(); }
    Object* Child(size_t i) const;
    const std::vector<ObjectId>& Children() const { return children_; }
    /// The descendant at a slash-separated path of child names ("Arm/Hand"); "" is this object.
    Object* Find(std::string_view path) const;
    /// Number of parents above this object.
    int Depth() const;

    // Transform. Positions are world units, rotations degrees counter-clockwise about the view axis.
    Vec2 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p);
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 s);
    /// Depth value carried along for sorting; not used by the 2D transform.
    float Z() const { return z_; }
    void SetZ(float z) { z_ = z; }
    Vec2 Position() const;
    void SetPosition(Vec2 p);
    float Rotation() const;
    void SetRotation(float degrees);
    /// Scale including every parent's.
    Vec2 LossyScale() const;
    /// The object's local x axis in world space (unit length).
    Vec2 Right() const;
    /// The object's local y axis in world space (unit length).
    Vec2 Up() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    /// Adds an already constructed component (used by content loading).
    Component* AddComponentInstance(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// On this object, then its parents. Inactive objects only with `includeInactive`.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    /// On this object, then its descendants depth first. Inactive objects only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    Object(World* world, ObjectId id, std::string name, SceneId scene);
    void UpdateActiveInHierarchy(bool parentActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool first) const;

    World* world_;
    ObjectId id_;
    SceneId scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool persistent_ = false;
    uint64_t serial_ = 0;  // creation order, for listing roots
    ObjectId parent_;
    std::vector<ObjectId> children_;
    Vec2 localPosition_;
    float localRotation_ = 0;
    Vec2 localScale_{1, 1};
    float z_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace uv

#include "platform/core/component.h"

namespace uv {

template <class T, class... Args>
T* Object::AddComponent(Args&&... args)
{
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponentInstance(std::move(c));
    return raw;
}

template <class T>
T* Object::GetComponent() const
{
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (ComponentTypes::Is<T>(*c)) return ComponentTypes::As<T>(c.get());
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const
{
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (ComponentTypes::Is<T>(*c)) out.push_back(ComponentTypes::As<T>(c.get()));
    }
    return out;
}

template <class T>
T* Object::GetComponentInParent(bool includeInactive) const
{
    for (const Object* o = this; o != nullptr; o = o->Parent()) {
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
void Object::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool first) const
{
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (ComponentTypes::Is<T>(*c)) {
            out.push_back(ComponentTypes::As<T>(c.get()));
            if (first) return;
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (first && !out.empty()) return;
        if (Object* child = Child(i)) child->CollectInChildren(out, includeInactive, first);
    }
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

}  // namespace uv
