#pragma once
// The world: every scene object, the loaded scenes, time, routines and the frame loop.
//
// One frame (`Step`), in this order:
//   1. input systems (device events → input actions)
//   2. Start of components that have not started
//   3. fixed steps, as many 0.02 s steps as scaled time owes (none at time scale 0); each step:
//      FixedUpdate of every started component → physics systems (bodies, then trigger and contact
//      calls) → routines waiting for a fixed step
//   4. Update of every started component
//   5. routines waiting for a frame, for seconds or for a condition
//   6. LateUpdate of every started component
//   7. animation systems, then feedback systems
//   8. user-interface systems (pointer events, layout)
//   9. render systems (the world), then overlay systems (the interface, drawn on top)
//  10. routines waiting for the end of the frame
//  11. deferred destroys (OnDisable, OnDestroy, then the object is gone)
// Each pass calls, in order of addition, the active and enabled components that have its call
// (ComponentPasses keeps one list per pass); components added during a pass take part from the next
// pass on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/core/world_index.h"
#include "platform/core/world_passes.h"

namespace uv {

/// The phases of a frame at which engine systems (physics, animation, UI, render...) run.
enum class Phase { Input, Physics, Animation, Feedback, UI, Render, Overlay, FrameEnd };

/// An engine backend that runs at one phase of every frame (or of every fixed step for Physics).
class System {
public:
    virtual ~System() = default;
    virtual void Run(World& world) = 0;
};

/// A loaded scene.
struct SceneInfo {
    SceneId id = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = true;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world of this run. Exactly one exists at a time (tests make a new one per case).
    static World& Current();
    static World* CurrentOrNull();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }

    // Objects.
    /// Creates an active, empty object at the root of `scene` (default: the active scene).
    Object* CreateObject(std::string name, SceneId scene = -1);
    /// Creates an object that starts inactive: used to build a tree before it wakes up.
    Object* CreateObjectInactive(std::string name, SceneId scene = -1);
    /// Destroys the object and its children at the end of the frame.
    void Destroy(Object* object);
    /// Removes a component at the end of the frame.
    void Destroy(Component* component);
    /// Destroys at once (only outside a frame pass, e.g. when unloading).
    void DestroyImmediate(Object* object);
    /// Keeps the object (a root object) alive across scene changes.
    void MarkPersistent(Object* object);
    Object* Resolve(ObjectId id) const
    {
        if (id.index >= objects_.size()) return nullptr;
        const ObjectSlot& s = objects_[id.index];
        return s.generation == id.generation ? s.object.get() : nullptr;
    }
    Component* Resolve(ComponentId id) const
    {
        if (id.index >= components_.size()) return nullptr;
        const ComponentSlot& s = components_[id.index];
        return s.generation == id.generation ? s.component : nullptr;
    }
    size_t ObjectCount() const { return liveObjects_; }
    /// Root objects of a scene, in creation order.
    std::vector<Object*> Roots(SceneId scene) const;
    /// The first active object with this name anywhere, or none.
    Object* FindByName(std::string_view name) const;
    /// The first active object with this tag, or none.
    Object* FindWithTag(std::string_view tag) const;
    /// Every enabled component of type T on active objects (every one with `includeInactive`), in
    /// order of addition. Reads the components of the types that are a T, not every component.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;
    /// Components listed for a pass (the started ones that may have its call, some of them stale
    /// until the pass runs).
    size_t PassListed(Pass pass) const { return passes_.Listed(pass); }

    // Scenes.
    SceneId CreateScene(std::string name, int buildIndex = -1);
    /// Destroys every object of the scene at once and forgets it.
    void UnloadScene(SceneId scene);
    SceneId ActiveScene() const { return activeScene_; }
    void SetActiveScene(SceneId scene);
    const SceneInfo* Scene(SceneId id) const;
    const SceneInfo* SceneByName(std::string_view name) const;
    std::vector<SceneInfo> Scenes() const;
    SceneId PersistentScene() const { return persistentScene_; }

    // Frames.
    /// Runs one frame of `unscaledDelta` seconds (see the order above).
    void Step(float unscaledDelta);
    /// Runs frames of `frameDelta` until `seconds` of unscaled time have passed.
    void Advance(float seconds, float frameDelta = 1.0f / 60.0f);
    void AddSystem(Phase phase, std::shared_ptr<System> system);
    void AddSystem(Phase phase, std::function<void(World&)> fn);
    /// True while a frame is being run.
    bool InFrame() const { return inFrame_; }
    /// Asks the game loop to end after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    /// Per-world state of an engine backend (physics world, input devices, ...), made on first use
    /// and destroyed with the world after every object.
    template <class T>
    T& Service()
    {
        auto it = services_.find(typeid(T));
        if (it == services_.end()) {
            auto p = std::make_shared<T>();
            T& ref = *p;
            services_.emplace(typeid(T), std::shared_ptr<void>(std::move(p)));
            serviceOrder_.push_back(typeid(T));
            return ref;
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* FindService() const
    {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    /// Code run on every new world, in order of registration: backends install their systems here.
    static void AddInstaller(std::function<void(World&)> installer);

    // Called by objects and components.
    void RegisterComponent(Component* c);
    void OnObjectActivated(Object* o);
    void OnObjectDeactivated(Object* o);
    void OnComponentEnabledChanged(Component* c);
    /// Awake and OnEnable of the components of a tree that just became active.
    void WakeTree(Object* root);

private:
    struct ObjectSlot {
        std::unique_ptr<Object> object;
        uint32_t generation = 1;
    };
    struct ComponentSlot {
        Component* component = nullptr;
        uint32_t generation = 1;
    };
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void StartPending();
    void FixedStep();
    void RunSystems(Phase phase);
    void FlushDestroys();
    void ReleaseObject(Object* o);
    void ReleaseComponent(Component* c);
    void MarkDestroying(Object* o);

    Time time_;
    RoutineScheduler routines_;
    std::vector<ObjectSlot> objects_;
    std::vector<uint32_t> freeObjects_;
    std::vector<ComponentSlot> components_;
    std::vector<uint32_t> freeComponents_;
    /// Serial of the next component added: the order of every pass and look-up.
    uint64_t nextSerial_ = 1;
    ComponentPasses passes_;
    ComponentIndex index_;
    std::vector<ComponentId> pendingStart_;
    std::vector<ObjectId> destroyObjects_;
    std::vector<ComponentId> destroyComponents_;
    std::vector<std::vector<std::shared_ptr<System>>> systems_;
    std::vector<SceneInfo> scenes_;
    SceneId nextScene_ = 1;
    SceneId activeScene_ = 0;
    SceneId persistentScene_ = 0;
    size_t liveObjects_ = 0;
    bool inFrame_ = false;
    bool released_ = false;  // components went: drop them from the start queue
    bool quitRequested_ = false;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::type_index> serviceOrder_;
};

template <class T>
std::vector<T*> World::FindAll(bool includeInactive) const
{
    const std::vector<Component*>& found =
        index_.Collect(ComponentTypes::Sought<T>(), &ComponentTypes::Is<T>, includeInactive);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(ComponentTypes::As<T>(c));
    return out;
}

}  // namespace uv

/// Registers a world installer from a backend's source file.
#define UV_WORLD_INSTALLER(fn) \
    [[maybe_unused]] static const bool UV_WORLD_CONCAT(uv_world_installer_, __COUNTER__) = (::uv::World::AddInstaller(fn), true)
#define UV_WORLD_CONCAT_INNER(a, b) a##b
#define UV_WORLD_CONCAT(a, b) UV_WORLD_CONCAT_INNER(a, b)
