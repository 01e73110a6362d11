#pragma once
// Components: the behaviour attached to scene objects.
//
// The engine calls, in this order over a component's life:
//   Awake      once, when its object is first active in the hierarchy (after its fields are set)
//   OnEnable   each time it becomes enabled on an object active in the hierarchy
//   Start      once, before its first Update or FixedUpdate
//   FixedUpdate every fixed step (0.02 s of scaled time; none while time scale is 0)
//   Update     every frame;  LateUpdate after every Update of the frame
//   OnDisable  each time it stops being enabled and active (also before OnDestroy)
//   OnDestroy  once, when it or its object is destroyed (at the end of the frame)
// Trigger calls arrive during the fixed step, after physics, for both parties.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace uv {

class Object;
class World;
class Collider;
struct Collision;

/// The per-frame calls the world makes to started components, each in a pass of its own.
enum class Pass : uint8_t { FixedUpdate, Update, LateUpdate };
inline constexpr int kPassCount = 3;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The object that carries this component.
    Object& GetObject() const { return *object_; }
    ComponentId Id() const { return id_; }

    /// Enabled flag of the component itself; it runs only while enabled and its object is active.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabledCalled_ && !destroyed_; }

    /// Shortcuts to the object's components.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// Starts a routine owned by this component; it stops when the object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops a routine started here; a handle that already ended is ignored. The handle is reset.
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    /// Calls `fn` after `delay` seconds and then every `every` seconds of scaled time, under `name`.
    void InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float every);
    /// Calls `fn` once after `delay` seconds of scaled time, under `name`.
    void Invoke(const std::string& name, std::function<void()> fn, float delay);
    /// Cancels the invocations registered under `name`.
    void CancelInvoke(const std::string& name);
    /// Cancels every invocation of this component.
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    /// Registered type name of the component ("" when the type is not registered).
    std::string_view TypeName() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty defaults tell the world that the component has no such call, and its pass stops
    // visiting it. An override never calls them.
    virtual void Update() { idle_ |= PassBit(Pass::Update); }
    virtual void FixedUpdate() { idle_ |= PassBit(Pass::FixedUpdate); }
    virtual void LateUpdate() { idle_ |= PassBit(Pass::LateUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    /// Trigger calls; `other` is the other party's collider.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    /// Contact calls between two solid colliders.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

private:
    friend class World;
    friend class Object;
    friend class ComponentPasses;
    friend class ComponentIndex;
    friend class ComponentTypes;
    static constexpr uint8_t PassBit(Pass pass) { return static_cast<uint8_t>(1u << static_cast<unsigned>(pass)); }
    Object* object_ = nullptr;
    ComponentId id_;
    uint64_t serial_ = 0;     // order of addition to the world: the order of every pass
    uint32_t type_ = 0;       // the number of its concrete type (ComponentTypes), once in a world
    uint8_t listed_ = 0;      // passes whose list holds it (one bit per Pass)
    uint8_t idle_ = 0;        // passes it has no call for (its default ran)
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    struct Invocation {
        std::string name;
        RoutineHandle routine;
    };
    std::vector<Invocation> invocations_;
};

}  // namespace uv

#include "platform/core/object.h"

namespace uv {
template <class T>
bool ComponentTypes::Is(const Component& c)
{
    if constexpr (std::is_base_of_v<T, Component>) {
        return true;  // every component is one
    }
    const uint32_t sought = Sought<T>();
    if (sought < table_.size()) {
        const std::vector<int8_t>& row = table_[sought];
        if (c.type_ < row.size() && row[c.type_] != 0) return row[c.type_] > 0;
    }
    return Learn(sought, c.type_, dynamic_cast<const T*>(&c) != nullptr);
}

template <class T>
T* Component::GetComponent() const
{
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const
{
    return object_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return object_->GetComponentInChildren<T>(includeInactive);
}
}  // namespace uv

namespace uv {
template <class T>
Ref<T>::Ref(T* component) : id_(component != nullptr ? component->Id() : ComponentId{})
{
}
}  // namespace uv
