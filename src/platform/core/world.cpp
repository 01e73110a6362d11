/*
 * Owns the objects, scenes, systems and services of the one live world and advances them frame by
 * frame. Objects and components sit in reusable slots, and a new generation on each reuse or
 * release makes old ids stale. Activation runs Awake and OnEnable at once but queues Start, which
 * StartPending calls before the fixed steps or Update. Destroy only queues ids; FlushDestroys
 * releases them at the end of Step, after rendering. Callbacks may create, disable or destroy
 * things, so many loops walk by index or over a swapped-out list.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/log.h"

namespace uv {
namespace {
World* g_world = nullptr;

// Generations come from one counter for the whole run, never from a slot's own count, so a handle
// kept from an earlier world (a static `current`, a test) can never match a slot of a later one.
uint32_t NextGeneration()
{
    static uint32_t counter = 0;
    // Zero is skipped when the counter wraps: after 4294967295 comes 1.
    if (++counter == 0) counter = 1;
    return counter;
}

std::vector<std::function<void(World&)>>& Installers()
{
    // Built on first use, so installers can be added from static initializers of other source
    // files, whatever order those run in.
    static std::vector<std::function<void(World&)>> list;
    return list;
}

class FunctionSystem final : public System {
public:
    explicit FunctionSystem(std::function<void(World&)> fn) : fn_(std::move(fn)) {}
    void Run(World& world) override { fn_(world); }

private:
    std::function<void(World&)> fn_;
};
}  // namespace

// Phases index this vector directly, so FrameEnd must stay the highest Phase value.
World::World() : systems_(static_cast<size_t>(Phase::FrameEnd) + 1)
{
    if (g_world != nullptr) {
        std::fprintf(stderr, "fatal: a second World was created while one exists\n");
        std::abort();
    }
    g_world = this;
    persistentScene_ = CreateScene("DontDestroyOnLoad");
    activeScene_ = CreateScene("Untitled");
    // Installers run last and find both scenes and World::Current ready. One added later affects
    // only worlds created after it.
    for (const auto& install : Installers()) install(*this);
}

void World::AddInstaller(std::function<void(World&)> installer) { Installers().push_back(std::move(installer)); }

World::~World()
{
    // Objects go first, with their calls, while the world is still reachable.
    for (size_t i = 0; i < objects_.size(); ++i) {
        Object* o = objects_[i].object.get();
        if (o != nullptr && o->Parent() == nullptr) DestroyImmediate(o);
    }
    objects_.clear();
    systems_.clear();
    // Services go last, newest first, so a backend may rely on one made before it.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    g_world = nullptr;
}

World& World::Current()
{
    if (g_world == nullptr) {
        std::fprintf(stderr, "fatal: no World exists\n");
        std::abort();
    }
    return *g_world;
}

World* World::CurrentOrNull() { return g_world; }

Object* World::CreateObject(std::string name, SceneId scene)
{
    Object* o = CreateObjectInactive(std::move(name), scene);
    o->activeSelf_ = true;
    o->UpdateActiveInHierarchy(true);
    return o;
}

Object* World::CreateObjectInactive(std::string name, SceneId scene)
{
    // A negative or unknown scene id falls back to the active scene.
    if (scene < 0 || Scene(scene) == nullptr) scene = activeScene_;
    uint32_t index;
    if (!freeObjects_.empty()) {
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = static_cast<uint32_t>(objects_.size());
        objects_.push_back({});
    }
    ObjectSlot& slot = objects_[index];
    // A reused slot gets a fresh generation, so ids of its former object do not match the new one.
    slot.generation = NextGeneration();
    slot.object.reset(new Object(this, ObjectId{index, slot.generation}, std::move(name), scene));
    // Slots are reused out of order, so this serial is what records creation order for Roots and
    // the Find calls.
    static uint64_t serial = 0;
    slot.object->serial_ = ++serial;
    slot.object->activeSelf_ = false;
    ++liveObjects_;
    return slot.object.get();
}

void World::RegisterComponent(Component* c)
{
    uint32_t index;
    if (!freeComponents_.empty()) {
        index = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        index = static_cast<uint32_t>(components_.size());
        components_.push_back({});
    }
    // The slot and id are filled in before activation, because Awake may already run inside this
    // call. On an inactive object Awake waits, which leaves time to set up the component first.
    components_[index].component = c;
    components_[index].generation = NextGeneration();
    c->id_ = ComponentId{index, components_[index].generation};
    c->serial_ = nextSerial_++;
    index_.Add(*c);
    if (c->object_->ActiveInHierarchy()) ActivateComponent(c);
}

void World::ActivateComponent(Component* c)
{
    if (c->destroyed_) return;
    // Awake runs once, even for a disabled component. The flag is set before the call so that
    // re-entry cannot repeat it.
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Tested after Awake, which may itself disable, deactivate or destroy the component.
    if (c->enabled_ && !c->enabledCalled_ && c->object_->ActiveInHierarchy() && !c->destroyed_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_) {
            // Toggling a component before its Start can queue it twice; StartPending skips the
            // second entry by started_. One that has already started goes straight back into the
            // passes.
            pendingStart_.push_back(c->id_);
        } else {
            passes_.Join(*c);
        }
    }
}

void World::DeactivateComponent(Component* c)
{
    // Pairs each OnDisable with an earlier OnEnable: a component that was never enabled gets no
    // call.
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

void World::OnObjectActivated(Object* o)
{
    for (size_t i = 0; i < o->components_.size(); ++i) {
        // Awake or OnEnable of one component may switch the object off, and the remaining ones
        // must then not be woken.
        if (!o->ActiveInHierarchy()) break;
        ActivateComponent(o->components_[i].get());
    }
}

void World::OnObjectDeactivated(Object* o)
{
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        DeactivateComponent(c);
        // Routines and pending invocations end when the object is deactivated. Disabling only the
        // component goes through OnComponentEnabledChanged, which does not stop them itself.
        routines_.StopAll(c->id_);
        c->invocations_.clear();
    }
}

void World::OnComponentEnabledChanged(Component* c)
{
    if (c->enabled_) {
        if (c->object_->ActiveInHierarchy()) ActivateComponent(c);
    } else {
        DeactivateComponent(c);
    }
}

void World::WakeTree(Object* root)
{
    // An inactive object ends the descent, so its whole subtree stays asleep.
    if (!root->ActiveInHierarchy()) return;
    OnObjectActivated(root);
    for (size_t i = 0; i < root->children_.size(); ++i) {
        if (Object* c = root->Child(i)) WakeTree(c);
    }
}

void World::MarkDestroying(Object* o)
{
    o->destroying_ = true;
    for (size_t i = 0; i < o->children_.size(); ++i) {
        if (Object* c = o->Child(i)) MarkDestroying(c);
    }
}

void World::Destroy(Object* object)
{
    if (object == nullptr || object->destroying_) return;
    // The whole subtree is marked, so a later Destroy of a child does nothing. Only the top id is
    // queued, since ReleaseObject takes the children along.
    MarkDestroying(object);
    destroyObjects_.push_back(object->id_);
}

void World::Destroy(Component* component)
{
    if (component == nullptr || component->destroyed_) return;
    // destroyed_ is not set until the flush, so the same component may be queued twice; the second
    // id no longer resolves by then.
    destroyComponents_.push_back(component->id_);
}

void World::DestroyImmediate(Object* object)
{
    if (object == nullptr) return;
    // Runs the calls and frees the object before returning, so the caller's pointer is dead
    // afterwards. If the object was also queued by Destroy, its stale id is skipped at the flush.
    MarkDestroying(object);
    ReleaseObject(object);
}

void World::ReleaseObject(Object* o)
{
    // Deactivation calls first, parents before children, then destruction calls.
    if (o->activeInHierarchy_) {
        // Cleared before the calls, so OnDisable already sees the object as inactive. For parent A
        // with children B and C the order is: A disabled, B disabled and destroyed, C disabled and
        // destroyed, A destroyed.
        o->activeInHierarchy_ = false;
        OnObjectDeactivated(o);
    }
    // A copy, because each released child erases itself from this object's children_.
    std::vector<ObjectId> kids = o->children_;
    for (ObjectId id : kids) {
        if (Object* c = Resolve(id)) ReleaseObject(c);
    }
    for (auto& c : o->components_) {
        if (!c->destroyed_) {
            c->destroyed_ = true;
            routines_.StopAll(c->id_);
            if (c->awoken_) c->OnDestroy();
        }
    }
    if (Object* p = o->Parent()) std::erase(p->children_, o->id_);
    // Slots are freed only after all OnDestroy calls of this object, so its components can still
    // resolve one another during them.
    for (auto& c : o->components_) ReleaseComponent(c.get());
    ObjectSlot& slot = objects_[o->id_.index];
    slot.generation = NextGeneration();
    // Holds the object until the function returns, since o is still read below.
    std::unique_ptr<Object> dead = std::move(slot.object);
    freeObjects_.push_back(o->id_.index);
    --liveObjects_;
}

void World::ReleaseComponent(Component* c)
{
    index_.Remove(*c);
    ComponentSlot& slot = components_[c->id_.index];
    slot.component = nullptr;
    slot.generation = NextGeneration();
    freeComponents_.push_back(c->id_.index);
    // Tells FlushDestroys that pendingStart_ may hold stale ids. The component's memory belongs to
    // its object and is freed there.
    released_ = true;
}

void World::FlushDestroys()
{
    // Destruction calls may destroy more: repeat until nothing is left.
    for (int guard = 0; guard < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++guard) {
        std::vector<ComponentId> comps;
        // Swapped out so that Destroy calls made by the callbacks go into a fresh list and do not
        // disturb this loop.
        comps.swap(destroyComponents_);
        for (ComponentId id : comps) {
            Component* c = Resolve(id);
            if (c == nullptr || c->destroyed_) continue;
            DeactivateComponent(c);
            c->destroyed_ = true;
            routines_.StopAll(id);
            if (c->awoken_) c->OnDestroy();
            // The owner is read first, because the erase below frees the component.
            Object* o = c->object_;
            ReleaseComponent(c);
            std::erase_if(o->components_, [c](const auto& p) { return p.get() == c; });
        }
        std::vector<ObjectId> objs;
        objs.swap(destroyObjects_);
        for (ObjectId id : objs) {
            if (Object* o = Resolve(id)) ReleaseObject(o);
        }
    }
    if (released_) {
        std::erase_if(pendingStart_, [this](ComponentId id) { return Resolve(id) == nullptr; });
        released_ = false;
    }
}

void World::MarkPersistent(Object* object)
{
    if (object == nullptr) return;
    while (Object* p = object->Parent()) object = p;  // the whole tree moves
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // UnloadScene picks its victims by the scene of the roots and refuses the persistent
        // scene, so a tree moved here survives scene changes.
        o->scene_ = persistentScene_;
        o->persistent_ = true;
        for (size_t i = 0; i < o->children_.size(); ++i) {
            if (Object* c = o->Child(i)) stack.push_back(c);
        }
    }
}

std::vector<Object*> World::Roots(SceneId scene) const
{
    std::vector<Object*> out;
    for (const auto& slot : objects_) {
        Object* o = slot.object.get();
        if (o != nullptr && !o->parent_ && o->scene_ == scene) out.push_back(o);
    }
    // Slot order is not creation order: if slot 0 was reused by serial 9 and slot 1 holds serial
    // 2, the result is 2, then 9.
    std::sort(out.begin(), out.end(), [](Object* a, Object* b) { return a->serial_ < b->serial_; });
    return out;
}

Object* World::FindByName(std::string_view name) const
{
    // Only active objects count, and of several with the same name the oldest wins, whichever
    // slots they occupy.
    Object* best = nullptr;
    for (const auto& slot : objects_) {
        Object* o = slot.object.get();
        if (o != nullptr && o->ActiveInHierarchy() && o->name_ == name && (best == nullptr || o->serial_ < best->serial_))
            best = o;
    }
    return best;
}

Object* World::FindWithTag(std::string_view tag) const
{
    Object* best = nullptr;
    for (const auto& slot : objects_) {
        Object* o = slot.object.get();
        if (o != nullptr && o->ActiveInHierarchy() && o->tag_ == tag && (best == nullptr || o->serial_ < best->serial_))
            best = o;
    }
    return best;
}

SceneId World::CreateScene(std::string name, int buildIndex)
{
    SceneInfo info;
    info.id = nextScene_++;
    info.name = std::move(name);
    info.buildIndex = buildIndex;
    scenes_.push_back(info);
    return info.id;
}

void World::UnloadScene(SceneId scene)
{
    if (scene == persistentScene_) return;
    for (Object* root : Roots(scene)) DestroyImmediate(root);
    std::erase_if(scenes_, [scene](const SceneInfo& s) { return s.id == scene; });
    if (activeScene_ == scene) {
        // The earliest created scene left takes over; the id stays 0 if only the persistent scene
        // remains.
        activeScene_ = 0;
        for (const auto& s : scenes_) {
            if (s.id != persistentScene_) {
                activeScene_ = s.id;
                break;
            }
        }
    }
    // The objects were destroyed at once, without waiting for FlushDestroys, so their queued
    // starts are dropped here.
    std::erase_if(pendingStart_, [this](ComponentId id) { return Resolve(id) == nullptr; });
}

void World::SetActiveScene(SceneId scene)
{
    if (Scene(scene) != nullptr) activeScene_ = scene;
}

const SceneInfo* World::Scene(SceneId id) const
{
    for (const auto& s : scenes_) {
        // Points into scenes_, so the result must not be kept across CreateScene or UnloadScene.
        if (s.id == id) return &s;
    }
    return nullptr;
}

const SceneInfo* World::SceneByName(std::string_view name) const
{
    for (const auto& s : scenes_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

std::vector<SceneInfo> World::Scenes() const { return scenes_; }

void World::AddSystem(Phase phase, std::shared_ptr<System> system)
{
    systems_[static_cast<size_t>(phase)].push_back(std::move(system));
}

void World::AddSystem(Phase phase, std::function<void(World&)> fn)
{
    AddSystem(phase, std::make_shared<FunctionSystem>(std::move(fn)));
}

void World::RunSystems(Phase phase)
{
    // A system added during the run first runs the next time this phase does.
    auto list = systems_[static_cast<size_t>(phase)];  // a system may add systems
    for (auto& s : list) s->Run(*this);
}

void World::StartPending()
{
    std::vector<ComponentId> pending;
    // Components activated by a Start call land in the emptied list and wait for the next
    // StartPending.
    pending.swap(pendingStart_);
    for (ComponentId id : pending) {
        Component* c = Resolve(id);
        if (c == nullptr || c->started_) continue;
        if (!c->IsActiveAndEnabled()) {
            pendingStart_.push_back(id);  // starts when it is next enabled
            continue;
        }
        // Set before Start, so a component that disables and enables itself there is not queued
        // for a second Start.
        c->started_ = true;
        passes_.Join(*c);
        c->Start();
    }
}

void World::FixedStep()
{
    float frameDelta = time_.deltaTime;
    time_.inFixedStep = true;
    // Code inside the step reads the fixed length as its delta; the frame's own value is put back
    // at the end. Waiting routines resume after physics and so see its results.
    time_.deltaTime = time_.fixedDeltaTime;
    passes_.Run(*this, Pass::FixedUpdate);
    RunSystems(Phase::Physics);
    routines_.RunFixedStep();
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
}

void World::Step(float unscaledDelta)
{
    inFrame_ = true;
    if (unscaledDelta < 0) unscaledDelta = 0;
    // The cap applies before the scale: a 2 s stall adds about 0.333 s at scale 1 and 0.667 s at
    // scale 2. Unscaled time takes the full 2 s.
    float scaled = std::min(unscaledDelta, time_.maximumDeltaTime) * std::max(time_.timeScale, 0.0f);
    time_.unscaledDeltaTime = unscaledDelta;
    time_.deltaTime = scaled;
    time_.time += scaled;
    time_.unscaledTime += unscaledDelta;
    ++time_.frameCount;
    // Set before the first phase, so waits begun anywhere in this frame count from its times.
    routines_.scaledTime = time_.time;
    routines_.unscaledTime = time_.unscaledTime;
    routines_.frame = time_.frameCount;

    RunSystems(Phase::Input);
    StartPending();
    const double eps = 1e-7;
    // At 60 frames a second and 0.02 s steps, frame 1 (0.0167) runs no step and frames 2 to 6 run
    // one each; the tolerance keeps rounding from delaying a step that is just due. The scale is
    // tested every round, so a step that pauses the game ends the loop.
    while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + eps && time_.timeScale > 0) {
        time_.fixedTime += time_.fixedDeltaTime;
        FixedStep();
        StartPending();
    }
    passes_.Run(*this, Pass::Update);
    // Routines resume between Update and LateUpdate, so LateUpdate sees what they changed this
    // frame.
    routines_.RunFrame(time_.time, time_.unscaledTime, time_.frameCount);
    passes_.Run(*this, Pass::LateUpdate);
    RunSystems(Phase::Animation);
    RunSystems(Phase::Feedback);
    RunSystems(Phase::UI);
    RunSystems(Phase::Render);
    RunSystems(Phase::Overlay);
    routines_.RunEndOfFrame();
    RunSystems(Phase::FrameEnd);
    // Objects passed to Destroy during the frame were still present for its rendering and
    // end-of-frame routines.
    FlushDestroys();
    inFrame_ = false;
}

void World::Advance(float seconds, float frameDelta)
{
    if (frameDelta <= 0) frameDelta = 1.0f / 60.0f;
    // Rounds to the nearest frame: a quotient of 59.9999 gives 60 frames, not 59. Zero or negative
    // seconds run none.
    long frames = std::lround(seconds / frameDelta);
    for (long i = 0; i < frames; ++i) Step(frameDelta);
}

}  // namespace uv
