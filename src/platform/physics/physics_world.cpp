/*
 * Ties the engine's rigidbodies and colliders to a Box2D world and turns overlaps into Enter, Stay
 * and Exit calls. Each step copies object changes into Box2D, runs the trigger passes around the
 * Box2D step, writes moved bodies back, and only then calls components. Box2D's contact callbacks
 * and the trigger passes both feed one pair table, which step delivery reads and compacts
 * afterwards. Adding, removing or switching off bodies and colliders between steps ends pairs at
 * once, but their Exit calls are queued until the outermost change is complete. An object's
 * simulation record is shared by its body and colliders through a reference count.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace uv {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
/// Smallest half size or radius of a shape, units: Box2D cannot build empty shapes.
constexpr float kMinHalf = 0.005f;
/// A MovePosition farther than this is a teleport (Box2D moves a body at most 2 units a step).
constexpr float kTeleportDistance = 1.5f;
constexpr float kFriction = 0.4f;
constexpr const char* kLayersFile = "physics/layers";

b2Vec2 B2(Vec2 v)
{
    return {v.x, v.y};
}
Vec2 V2(const b2Vec2& v)
{
    return {v.x, v.y};
}
// Packs the index into the high 32 bits and the generation into the low ones, so ids with the same
// index but different generations stay distinct. Index 2 with generation 3 gives 0x200000003.
uint64_t KeyOf(ComponentId id)
{
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}
uint64_t KeyOf(ObjectId id)
{
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}
// Reads back the pointer Attach stored in the fixture's user data. It is valid only while the
// ColliderSim lives, so Detach destroys the fixtures before the sim is deleted.
ColliderSim* SimOf(b2Fixture* f)
{
    return reinterpret_cast<ColliderSim*>(f->GetUserData().pointer);
}

b2BodyType ToB2(BodyType t)
{
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// Removes in constant time by moving the last item into the gap, so the list's order changes:
// removing B from A, B, C, D leaves A, D, C with D's index now 1. The item's index must be its
// place in this very list; an item that is not found there leaves the list untouched.
template <class T>
void SwapRemove(std::vector<T*>& list, T* item)
{
    size_t i = item->index;
    if (i >= list.size() || list[i] != item) return;
    list[i] = list.back();
    list[i]->index = i;
    list.pop_back();
}

}  // namespace

// Walks up to the root, so an object below one that is being destroyed counts as inactive too.
bool ReallyActive(const Object& o)
{
    for (const Object* p = &o; p != nullptr; p = p->Parent()) {
        if (!p->ActiveInHierarchy() || p->IsDestroying()) return false;
    }
    return true;
}

UV_WORLD_INSTALLER([](World& w) {
    PhysicsWorld* pw = &w.Service<PhysicsWorld>();
    pw->Bind(w);
    w.AddSystem(Phase::Physics, [pw](World&) { pw->Step(); });
});

PhysicsWorld::PhysicsWorld() : b2_(b2Vec2(0, -9.81f))
{
    b2_.SetContactFilter(this);
    b2_.SetContactListener(this);
    // With sleeping off, Box2D keeps simulating bodies that have come to rest.
    b2_.SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld()
{
    // Every component left the world before the services go; whatever is left is only memory.
    b2_.SetContactListener(nullptr);
    // Only the sims are freed here. The Box2D bodies and fixtures they point to belong to b2_ and
    // go with it.
    for (ColliderSim* cs : colliders_) delete cs;
    for (BodySim* bs : bodies_) delete bs;
    for (auto& [key, os] : objectSims_) delete os;
}

// ---- Objects ------------------------------------------------------------------------------------

ObjectSim& PhysicsWorld::Track(Object& o)
{
    // The body and every collider on an object share one ObjectSim, and each Track must be matched
    // by one Untrack. An idle sim that is tracked again before the step ends is found here and
    // reused.
    auto [it, added] = objectSims_.try_emplace(KeyOf(o.Id()), nullptr);
    if (added) {
        it->second = new ObjectSim;
        it->second->id = o.Id();
        it->second->object = &o;
    }
    ++it->second->refs;
    return *it->second;
}

void PhysicsWorld::Untrack(ObjectSim* os)
{
    // The idle flag keeps a sim from being queued twice when its count falls to zero, rises and
    // falls again within one step.
    if (os == nullptr || --os->refs > 0 || os->idle) return;
    // Calls queued for this step may still name the object: it goes at the end of the step.
    os->idle = true;
    idleObjects_.push_back(os);
}

void PhysicsWorld::FreeIdleObjects()
{
    for (ObjectSim* os : idleObjects_) {
        os->idle = false;
        // Tracked again since it was queued: it stays in the map and only loses its idle mark.
        if (os->refs > 0) continue;
        objectSims_.erase(KeyOf(os->id));
        delete os;
    }
    idleObjects_.clear();
}

void PhysicsWorld::Watch(ColliderSim& cs)
{
    ObjectSim& os = Track(cs.collider->GetObject());
    cs.object = &os;
    // The first collider puts the object on watched_, the list SyncIn checks for changes. An
    // object that has only a body is not on it.
    if (os.colliders.empty()) {
        os.index = watched_.size();
        watched_.push_back(&os);
    }
    os.colliders.push_back(&cs);
    os.dirty = true;
}

void PhysicsWorld::Unwatch(ColliderSim& cs)
{
    ObjectSim* os = cs.object;
    if (os == nullptr) return;
    std::erase(os->colliders, &cs);
    if (os->colliders.empty()) SwapRemove(watched_, os);
    cs.object = nullptr;
    Untrack(os);
}

// ---- Layers -------------------------------------------------------------------------------------

const LayerTable& PhysicsWorld::Layers()
{
    // The table is loaded on first use and then kept. Without a file a default table is stored, so
    // the warning is logged once and not on every call.
    if (layers_) return *layers_;
    if (!resources::Exists(kLayersFile)) {
        log::Warn("physics: this content folder has no " + std::string(kLayersFile) +
                  ".json; every layer meets every layer");
        layers_ = LayerTable();
        return *layers_;
    }
    LoadLayers(kLayersFile);
    return *layers_;
}

void PhysicsWorld::LoadLayers(const std::string& path)
{
    // Parsed into a local first: if loading or parsing throws, layers_ and the existing contacts
    // stay as they were.
    LayerTable table = LayerTable::Parse(resources::LoadJson(path), path + ".json");
    layers_ = table;
    for (ColliderSim* cs : colliders_) Refilter(*cs);
}

void PhysicsWorld::Refilter(ColliderSim& cs)
{
    if (cs.body == nullptr) return;
    for (b2Fixture* f : cs.fixtures) f->Refilter();
    NoteStatic(cs.body);
    // Box2D looks for the new pairs of refiltered fixtures only after a body moved: tell it one did,
    // so that this very step finds them.
    cs.body->SetTransform(cs.body->GetPosition(), cs.body->GetAngle());
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide)
{
    // Makes sure layers_ holds a table before it is written through. It also keeps a later first
    // load from replacing the pair set here.
    Layers();
    layers_->Set(a, b, collide);
    for (ColliderSim* cs : colliders_) {
        if (cs->layer == a || cs->layer == b) Refilter(*cs);
    }
}

bool PhysicsWorld::LayersMeet(const ColliderSim& a, const ColliderSim& b)
{
    return !layers_ || layers_->Collide(a.layer, b.layer);
}

// Box2D asks this before it makes a contact and again for refiltered ones. It replaces Box2D's own
// category and mask bits with the engine's layer table.
bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b)
{
    ColliderSim* x = SimOf(a);
    ColliderSim* y = SimOf(b);
    return x != nullptr && y != nullptr && LayersMeet(*x, *y);
}

// ---- Bodies -------------------------------------------------------------------------------------

BodySim& PhysicsWorld::EnsureBody(Rigidbody& rb)
{
    // Both AddBody and Attach come here, so whichever component enters the world first creates the
    // body and the other finds it.
    if (rb.sim_ != nullptr) return *rb.sim_;
    auto* bs = new BodySim;
    bs->rb = &rb;
    Object& o = rb.GetObject();
    b2BodyDef def;
    def.type = ToB2(rb.type_);
    def.position = B2(o.Position());
    def.angle = o.Rotation() * kDegToRad;
    if (rb.type_ != BodyType::Static) {
        def.linearVelocity = B2(rb.velocity_);
        def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    }
    def.linearDamping = rb.linearDrag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.fixedRotation_;
    def.gravityScale = rb.gravityScale_;
    def.enabled = rb.simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(bs);
    bs->body = b2_.CreateBody(&def);
    // pose and rotation hold the placement on which object and body last agreed. SyncIn takes any
    // difference from them as a move made by game code.
    bs->pose = o.Position();
    bs->rotation = o.Rotation();
    bs->index = bodies_.size();
    bs->object = &Track(o);
    bodies_.push_back(bs);
    rb.sim_ = bs;
    ApplyMass(*bs);
    return *bs;
}

void PhysicsWorld::AddBody(Rigidbody& rb)
{
    if (rb.sim_ != nullptr) return;
    EnsureBody(rb);
    // Colliders already in the world below this object now move with it: as with any change of
    // body, their overlaps end now and are found again by the next step.
    BeginChange();
    for (Collider* c : rb.GetObject().GetComponentsInChildren<Collider>()) {
        ColliderSim* cs = c->sim_;
        // Skips colliders not yet in the world and those that Attach already put on this body.
        if (cs == nullptr || (cs->owner != nullptr && cs->owner->rb == &rb)) continue;
        // A nearer enabled Rigidbody between the collider and this object keeps its collider.
        if (FindOwner(c->GetObject()) != &rb) continue;
        // The pairs must end before Detach: MakeEvent reads the collider's owner to find which
        // body object also gets the Exit, and Detach clears it.
        EndPairsOf(*cs);
        Detach(*cs);
        Attach(*cs);
    }
    EndChange();
}

void PhysicsWorld::RemoveBody(Rigidbody& rb)
{
    BodySim* bs = rb.sim_;
    if (bs == nullptr) return;
    BeginChange();
    // Two flags steer the teardown. tearingDown stops Detach from recomputing the mass of a body
    // that is about to go, and leaving_ makes FindOwner pass over this Rigidbody, so that Attach
    // finds the next one up or none.
    bs->tearingDown = true;
    rb.leaving_ = true;
    std::vector<ColliderSim*> keep;
    // A copy, because Detach erases each collider from bs->colliders during the walk.
    std::vector<ColliderSim*> cols = bs->colliders;
    for (ColliderSim* cs : cols) {
        Collider& c = *cs->collider;
        if (c.Enabled() && ReallyActive(c.GetObject())) {
            EndPairsOf(*cs);
            Detach(*cs);  // it stays in the world, on the next body up or as a static collider
            keep.push_back(cs);
        } else {
            RemoveColliderSim(cs);  // it is about to leave too
        }
    }
    rb.velocity_ = {};
    rb.angularVelocity_ = 0;
    b2_.DestroyBody(bs->body);
    SwapRemove(bodies_, bs);
    Untrack(bs->object);
    rb.sim_ = nullptr;
    delete bs;
    // Attached again only now that the old body is gone and sim_ is cleared. leaving_ must still
    // be set here, or FindOwner would choose the Rigidbody being removed.
    for (ColliderSim* cs : keep) Attach(*cs);
    rb.leaving_ = false;
    EndChange();
}

void PhysicsWorld::SetSimulated(Rigidbody& rb, bool simulated)
{
    BodySim* bs = rb.sim_;
    if (bs == nullptr || bs->body->IsEnabled() == simulated) return;
    // The static grid leaves out disabled bodies, so switching one on or off makes it stale. The
    // next trigger pass that needs the grid rebuilds it.
    staticsDirty_ = true;
    if (!simulated) {
        BeginChange();
        for (ColliderSim* cs : bs->colliders) EndPairsOf(*cs);
        bs->body->SetEnabled(false);
        EndChange();
        return;
    }
    Object& o = rb.GetObject();
    // SyncIn skips disabled bodies, so the object may have moved since the body was switched off.
    // The body takes the current placement first, and its overlaps are then found there.
    bs->body->SetTransform(B2(o.Position()), o.Rotation() * kDegToRad);
    bs->pose = o.Position();
    bs->rotation = o.Rotation();
    bs->body->SetEnabled(true);
}

void PhysicsWorld::SetBodyType(Rigidbody& rb)
{
    BodySim* bs = rb.sim_;
    if (bs == nullptr) return;
    b2Body* b = bs->body;
    staticsDirty_ = true;
    // Box2D drops the body's contacts on a change of type, which lowers the pairs' contact counts.
    // A pair that touches again before DeliverStep runs keeps its entered mark and gets neither an
    // Exit nor a second Enter.
    b->SetType(ToB2(rb.type_));
    b->SetTransform(b->GetPosition(), b->GetAngle());  // so that this very step finds its contacts again
    // SetType recomputes the mass from the fixtures, so the Rigidbody's own mass must be put back.
    ApplyMass(*bs);
}

void PhysicsWorld::ApplyMass(BodySim& bs)
{
    b2Body* b = bs.body;
    if (b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();  // from the solid fixtures (density 1), or 1 kg without any
    b2MassData md;
    b->GetMassData(&md);
    float mass = bs.rb->mass_;
    float scale = md.mass > 0 ? mass / md.mass : 1.0f;
    md.mass = mass;
    md.I *= scale;
    b->SetMassData(&md);
}

Rigidbody* PhysicsWorld::FindOwner(Object& o) const
{
    // The search starts at the object itself, so the nearest enabled Rigidbody wins. simulated_ is
    // not asked: colliders stay on a body that is switched off.
    for (Object* p = &o; p != nullptr; p = p->Parent()) {
        for (Rigidbody* rb : p->GetComponents<Rigidbody>()) {
            if (rb->Enabled() && !rb->leaving_) return rb;
        }
    }
    return nullptr;
}

// Unlike RemoveBody, this queues no Exit and puts the colliders on no other body. They are left
// with a null body, which SyncIn and Matches pass over.
void PhysicsWorld::Forget(Rigidbody& rb)
{
    BodySim* bs = rb.sim_;
    if (bs == nullptr) return;
    std::vector<ColliderSim*> cols = bs->colliders;
    for (ColliderSim* cs : cols) Detach(*cs);
    b2_.DestroyBody(bs->body);
    SwapRemove(bodies_, bs);
    Untrack(bs->object);
    rb.sim_ = nullptr;
    delete bs;
}

// ---- Colliders ----------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c)
{
    if (c.sim_ != nullptr) return;
    Layers();  // a broken layers file fails here, before anything changes
    auto* cs = new ColliderSim;
    cs->collider = &c;
    cs->id = c.Id();
    // index is the place in colliders_. SwapRemove relies on it, and SyncIn sorts by it.
    cs->index = colliders_.size();
    colliders_.push_back(cs);
    c.sim_ = cs;
    Watch(*cs);
    Attach(*cs);
}

void PhysicsWorld::RemoveCollider(Collider& c)
{
    if (c.sim_ == nullptr) return;
    BeginChange();
    RemoveColliderSim(c.sim_);
    EndChange();
}

// The pairs are deliberately not ended here. If the new shape still overlaps when the next step
// looks, the pair goes on without an Exit and a new Enter. When the collider changed between solid
// and trigger, the pair key differs, so the old pair ends and another begins.
void PhysicsWorld::Reshape(Collider& c)
{
    if (c.sim_ == nullptr) return;
    Detach(*c.sim_);
    Attach(*c.sim_);
}

void PhysicsWorld::Forget(Collider& c)
{
    ColliderSim* cs = c.sim_;
    if (cs == nullptr) return;
    // The pairs hold raw pointers to this sim and must be dead before it is deleted. They are
    // killed directly, so nobody gets an Exit.
    for (Pair& p : pairs_) {
        if (!p.dead && (p.a == cs || p.b == cs)) Kill(p);
    }
    Detach(*cs);
    Unwatch(*cs);
    SwapRemove(colliders_, cs);
    c.sim_ = nullptr;
    delete cs;
}

void PhysicsWorld::RemoveColliderSim(ColliderSim* cs)
{
    // The order matters: the Exit events copy the collider's owner and object, which Detach and
    // Unwatch clear. Callers hold a BeginChange, so the calls themselves run only after the sim is
    // gone.
    EndPairsOf(*cs);
    Detach(*cs);
    Unwatch(*cs);
    SwapRemove(colliders_, cs);
    cs->collider->sim_ = nullptr;
    delete cs;
}

// Puts a detached collider on the body of its nearest Rigidbody, or on a static body of its own,
// and builds its pieces there: shapes for a trigger, fixtures for a solid one. It expects fixtures
// and shapes to be empty, which Detach sees to.
void PhysicsWorld::Attach(ColliderSim& cs)
{
    Collider& c = *cs.collider;
    Object& o = c.GetObject();
    ColliderFrame frame;
    if (Rigidbody* rb = FindOwner(o)) {
        BodySim& bs = EnsureBody(*rb);
        cs.owner = &bs;
        cs.body = bs.body;
        bs.colliders.push_back(&cs);
        Object& top = rb->GetObject();
        if (&top != &o) {
            // The offset is turned back into the body's frame. With the body's object at (10, 0)
            // turned 90 degrees and the collider's object at (10, 2), the offset (0, 2) becomes
            // (2, 0). Scale is not undone, since a Box2D body has none; it reaches the pieces
            // through frame.scale.
            frame.origin = Rotate(o.Position() - top.Position(), -top.Rotation());
            frame.angle = o.Rotation() - top.Rotation();
        }
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = B2(o.Position());
        def.angle = o.Rotation() * kDegToRad;
        cs.owner = nullptr;
        cs.body = b2_.CreateBody(&def);
        cs.pose = o.Position();
        cs.rotation = o.Rotation();
    }
    frame.scale = o.LossyScale();
    cs.layer = o.Layer();

    scratchPieces_.clear();
    c.Pieces(frame, scratchPieces_);
    if (c.isTrigger_) {
        // A trigger stays out of Box2D: its pieces are the engine's (TriggerPass).
        cs.sensor = true;
        for (const ColliderPiece& piece : scratchPieces_) {
            SensorShape& shape = cs.shapes.emplace_back();
            shape.isCircle = piece.circle;
            if (piece.circle) {
                shape.circle.m_p = B2(piece.center);
                shape.circle.m_radius = std::max(piece.radius, kMinHalf);
            } else {
                shape.polygon.SetAsBox(std::max(piece.halfSize.x, kMinHalf), std::max(piece.halfSize.y, kMinHalf),
                                       B2(piece.center), piece.angle * kDegToRad);
            }
        }
        // The place in sensors_, kept apart from index because the collider is also in colliders_.
        // An empty sensors_ lets TriggerPass return at once.
        cs.sensorIndex = sensors_.size();
        sensors_.push_back(&cs);
    }
    // Solid pieces become fixtures. Density 1 only sets their share of the mass and inertia;
    // ApplyMass scales the total to the Rigidbody's mass.
    for (const ColliderPiece& piece : scratchPieces_) {
        if (cs.sensor) break;
        b2FixtureDef fd;
        fd.isSensor = c.isTrigger_;
        fd.density = c.isTrigger_ ? 0.0f : 1.0f;
        fd.friction = kFriction;
        fd.restitution = 0;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&cs);
        // The shapes may live on the stack because CreateFixture copies them.
        b2CircleShape circle;
        b2PolygonShape box;
        if (piece.circle) {
            circle.m_p = B2(piece.center);
            circle.m_radius = std::max(piece.radius, kMinHalf);
            fd.shape = &circle;
        } else {
            box.SetAsBox(std::max(piece.halfSize.x, kMinHalf), std::max(piece.halfSize.y, kMinHalf),
                         B2(piece.center), piece.angle * kDegToRad);
            fd.shape = &box;
        }
        cs.fixtures.push_back(cs.body->CreateFixture(&fd));
    }
    // Taken after the pieces are built, as the state ShapeChanged compares against in later steps.
    Record(cs);
    NoteStatic(cs.body);
    if (cs.object != nullptr) cs.object->dirty = true;
    // Must follow the fixtures: creating one with a density makes Box2D recompute the body's mass
    // and overwrite the one set before.
    if (cs.owner != nullptr) ApplyMass(*cs.owner);
}

void PhysicsWorld::DestroyFixtures(ColliderSim& cs)
{
    // Box2D reports EndContact for touching contacts of a destroyed fixture, so the pair counts
    // fall here while the sim is still valid.
    for (b2Fixture* f : cs.fixtures) cs.body->DestroyFixture(f);
    cs.fixtures.clear();
    if (cs.sensor) {
        size_t i = cs.sensorIndex;
        // Fills the gap with the last sensor and corrects that one's sensorIndex. If this collider
        // is the last, it is written over itself and then dropped.
        if (i < sensors_.size() && sensors_[i] == &cs) {
            sensors_[i] = sensors_.back();
            sensors_[i]->sensorIndex = i;
            sensors_.pop_back();
        }
        cs.shapes.clear();
        cs.sensor = false;
    }
}

void PhysicsWorld::Detach(ColliderSim& cs)
{
    // A null body means already detached, so a second call does nothing.
    if (cs.body == nullptr) return;
    if (cs.object != nullptr) cs.object->dirty = true;
    NoteStatic(cs.body);
    DestroyFixtures(cs);
    if (cs.owner != nullptr) {
        std::erase(cs.owner->colliders, &cs);
        if (!cs.owner->tearingDown) ApplyMass(*cs.owner);
    } else {
        // Without an owner the static body was made by Attach for this collider alone, so it goes
        // with it.
        b2_.DestroyBody(cs.body);
    }
    cs.owner = nullptr;
    cs.body = nullptr;
}

void PhysicsWorld::Record(ColliderSim& cs)
{
    Object& obj = cs.collider->GetObject();
    Object* top = cs.owner != nullptr ? &cs.owner->rb->GetObject() : &obj;
    cs.chain.clear();
    // The chain runs from the collider's object up to, but not including, the body's object. With
    // the body on A and the collider on C below B below A, it holds C and B, while A adds only its
    // scale. A collider without an owner has an empty chain, and SyncIn moves its static body
    // instead.
    for (Object* o = &obj; o != nullptr && o != top; o = o->Parent())
        cs.chain.push_back({o->Id(), o->LocalPosition(), o->LocalRotation(), o->LocalScale()});
    cs.topScale = top->LossyScale();
    Object* parent = obj.Parent();
    cs.parent = parent != nullptr ? parent->Id() : ObjectId{};
}

bool PhysicsWorld::ShapeChanged(const ColliderSim& cs) const
{
    Object& obj = cs.collider->GetObject();
    Object* top = cs.owner != nullptr ? &cs.owner->rb->GetObject() : &obj;
    size_t k = 0;
    // The same walk as Record, compared link by link and exactly. A move of the body's own object
    // does not count, as it leaves the collider's place on the body unchanged.
    for (Object* o = &obj; o != top; o = o->Parent(), ++k) {
        if (o == nullptr || k >= cs.chain.size()) return true;  // moved out from under its body
        const ChainLink& l = cs.chain[k];
        if (l.id != o->Id() || l.position != o->LocalPosition() || l.rotation != o->LocalRotation() ||
            l.scale != o->LocalScale())
            return true;
    }
    // Fewer links than recorded means an object between the collider and its body was taken out.
    // The parent is compared as well, since a new one can bring a different owning Rigidbody.
    if (k != cs.chain.size() || top->LossyScale() != cs.topScale) return true;
    Object* parent = obj.Parent();
    return (parent != nullptr ? parent->Id() : ObjectId{}) != cs.parent;
}

bool PhysicsWorld::Matches(const ColliderSim& cs, LayerMask mask, bool hitTriggers)
{
    if (cs.body == nullptr || !cs.body->IsEnabled()) return false;
    if (!hitTriggers && cs.collider->IsTrigger()) return false;
    // The layer is read from the object, not from cs.layer, so a change made since the last SyncIn
    // already counts.
    return (mask & LayerBit(cs.collider->GetObject().Layer())) != 0;
}

// ---- The step -----------------------------------------------------------------------------------

void PhysicsWorld::Step()
{
    if (bodies_.empty() && colliders_.empty()) return;
    float dt = world_->time().fixedDeltaTime;
    SyncIn(dt);
    TriggerPass(true);
    // During this call Box2D comes back through ShouldCollide, BeginContact and EndContact. These
    // only update pairs_; components are called later, from DeliverStep, when the bodies are no
    // longer locked and the objects have their new positions.
    b2_.Step(dt, kVelocityIterations, kPositionIterations);
    SyncOut();
    TriggerPass(false);
    DeliverStep();
    // Last, because delivery refers to pairs by index, and compacting moves them.
    Compact();
}

void PhysicsWorld::SyncIn(float dt)
{
    for (BodySim* bs : bodies_) {
        b2Body* b = bs->body;
        if (!b->IsEnabled()) continue;
        Object& o = bs->rb->GetObject();
        Vec2 p = o.Position();
        float r = o.Rotation();
        // pose is what the last sync left, so a difference means the object was placed by
        // something else, and the body follows. A change of rotation alone keeps a pending moveTo.
        if (p != bs->pose || r != bs->rotation) {
            b->SetTransform(B2(p), r * kDegToRad);
            NoteStatic(b);
            // A move asked for before the object was placed somewhere else started from the old
            // place: the placement wins.
            if (p != bs->pose) bs->moveTo.reset();
            bs->pose = p;
            bs->rotation = r;
        }
        // Noted after the placement but before moveTo and turnTo are applied, so that SyncOut sees
        // even a teleport as movement and writes it to the object.
        bs->bodyPosition = b->GetPosition();
        bs->bodyAngle = b->GetAngle();
        if (bs->moveTo) {
            Vec2 target = *bs->moveTo;
            bs->moveTo.reset();
            Vec2 delta = target - V2(b->GetPosition());
            // A short move becomes a velocity that covers it in one step, so the body still meets
            // things on the way: 0.5 units at a dt of 0.02 gives 25 units per second. A static
            // body cannot move by velocity, and a dt of zero would divide by zero, so both are
            // placed directly.
            if (b->GetType() == b2_staticBody || delta.Length() > kTeleportDistance || dt <= 0) {
                b->SetTransform(B2(target), b->GetAngle());
                NoteStatic(b);
            } else {
                // The velocity from before the move is set aside, and SyncOut puts it back.
                // Otherwise the body would fly on at the speed of the move.
                bs->keepVelocity = b->GetLinearVelocity();
                b->SetLinearVelocity(B2(delta / dt));
            }
        }
        if (bs->turnTo) {
            float target = *bs->turnTo * kDegToRad;
            bs->turnTo.reset();
            if (b->GetType() == b2_staticBody || dt <= 0) {
                b->SetTransform(b->GetPosition(), target);
                NoteStatic(b);
            } else {
                bs->keepAngular = b->GetAngularVelocity();
                b->SetAngularVelocity((target - b->GetAngle()) / dt);
            }
        }
    }
    // Only the colliders of objects whose layer or transform chain changed (or that were attached
    // again) are checked, in the order of colliders_ as every change is applied.
    scratchColliders_.clear();
    scratchObjects_.clear();
    for (ObjectSim* os : watched_) {
        if (!os->dirty && !os->Changed()) continue;
        scratchObjects_.push_back(os);
        scratchColliders_.insert(scratchColliders_.end(), os->colliders.begin(), os->colliders.end());
    }
    if (scratchObjects_.empty()) return;
    std::sort(scratchColliders_.begin(), scratchColliders_.end(),
              [](const ColliderSim* x, const ColliderSim* y) { return x->index < y->index; });
    for (ColliderSim* cs : scratchColliders_) {
        if (cs->body == nullptr) continue;
        Object& o = cs->collider->GetObject();
        if (o.Layer() != cs->layer) {
            cs->layer = o.Layer();
            Refilter(*cs);
        }
        if (ShapeChanged(*cs)) {
            Detach(*cs);
            Attach(*cs);
            // Attach has already taken the current layer, position and rotation.
            continue;
        }
        // A collider on a Rigidbody moves with that body; only one with a static body of its own
        // must follow its object here.
        if (cs->owner == nullptr) {
            Vec2 p = o.Position();
            float r = o.Rotation();
            if (p != cs->pose || r != cs->rotation) {
                cs->body->SetTransform(B2(p), r * kDegToRad);
                staticsDirty_ = true;
                cs->pose = p;
                cs->rotation = r;
            }
        }
    }
    for (ObjectSim* os : scratchObjects_) os->Record();
}

void PhysicsWorld::SyncOut()
{
    for (BodySim* bs : bodies_) {
        b2Body* b = bs->body;
        if (!b->IsEnabled()) continue;
        if (bs->keepVelocity) {
            b->SetLinearVelocity(*bs->keepVelocity);
            bs->keepVelocity.reset();
        }
        if (bs->keepAngular) {
            b->SetAngularVelocity(*bs->keepAngular);
            bs->keepAngular.reset();
        }
        const b2Vec2& p = b->GetPosition();
        // Compared exactly, so an object whose body stayed put is not written to at all.
        bool moved = p.x != bs->bodyPosition.x || p.y != bs->bodyPosition.y;
        bool turned = b->GetAngle() != bs->bodyAngle && !bs->rb->fixedRotation_;
        if (!moved && !turned) continue;
        Object& o = bs->rb->GetObject();
        if (moved) o.SetPosition(V2(p));
        if (turned) o.SetRotation(b->GetAngle() * kRadToDeg);
        // Read back from the object and not copied from the body: if the value changed by rounding
        // on its way through the transform, SyncIn would otherwise mistake the difference for a
        // placement.
        bs->pose = o.Position();
        bs->rotation = o.Rotation();
    }
}

// ---- Pairs --------------------------------------------------------------------------------------

Pair* PhysicsWorld::Find(ColliderSim* x, ColliderSim* y, bool trigger)
{
    uint64_t kx = KeyOf(x->id), ky = KeyOf(y->id);
    // The smaller key goes first, so the order of the arguments does not matter: 7 and 3 give the
    // same key as 3 and 7. The trigger flag is part of the key, so a solid and a trigger pair of
    // the same two colliders are separate.
    PairKey key{std::min(kx, ky), std::max(kx, ky), trigger};
    auto it = pairIndex_.find(key);
    return it == pairIndex_.end() ? nullptr : &pairs_[it->second];
}

Pair& PhysicsWorld::FindOrAdd(ColliderSim* x, ColliderSim* y, bool trigger)
{
    // Keeps a as the side with the smaller key, as Find expects. Callers that depend on sides,
    // such as BeginContact with its normal, must therefore check which one became a.
    if (KeyOf(x->id) > KeyOf(y->id)) std::swap(x, y);
    PairKey key{KeyOf(x->id), KeyOf(y->id), trigger};
    auto it = pairIndex_.find(key);
    Pair* p = nullptr;
    if (it != pairIndex_.end()) {
        p = &pairs_[it->second];
        // A dead pair keeps its slot and index entry until Compact, so it can start again in
        // place. The reset clears entered, and the pair gets a fresh Enter.
        if (!p->dead) return *p;
        *p = Pair{};  // a pair that ended and starts again
    } else {
        pairIndex_.emplace(key, pairs_.size());
        p = &pairs_.emplace_back();
    }
    p->key = key;
    p->a = x;
    p->b = y;
    ++x->pairs;
    ++y->pairs;
    return *p;
}

// Only marks the pair, because loops and events may still hold its index; Compact frees the slot.
// The counts on both colliders fall at once, which lets EndPairsOf stop early.
void PhysicsWorld::Kill(Pair& p)
{
    if (p.dead) return;
    p.dead = true;
    --p.a->pairs;
    --p.b->pairs;
    anyDead_ = true;
}

void PhysicsWorld::EndPairsOf(ColliderSim& cs)
{
    for (size_t i = 0; i < pairs_.size() && cs.pairs > 0; ++i) {
        Pair& p = pairs_[i];
        if (p.dead || (p.a != &cs && p.b != &cs)) continue;
        // Only a pair whose Enter was given out owes an Exit. The event is a copy made before
        // Kill, and it waits until EndChange closes the outermost change.
        if (p.entered) pendingExits_.push_back(MakeEvent(p, Call::Exit, -1));
        Kill(p);
    }
}

void PhysicsWorld::BeginContact(b2Contact* contact)
{
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ColliderSim* a = SimOf(fa);
    ColliderSim* b = SimOf(fb);
    if (a == nullptr || b == nullptr) return;
    bool trigger = fa->IsSensor() || fb->IsSensor();
    Pair& p = FindOrAdd(a, b, trigger);
    // Counts touching fixture pairs, not colliders: a collider of two pieces resting on another
    // can reach 2, and the pair ends only when the count is back at 0.
    ++p.contacts;
    if (trigger || p.entered || p.contacts != 1) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    if (n > 0) {
        // Only the first contact of a new pair sets the point, and two manifold points are
        // averaged: (0, 0) and (1, 0) give (0.5, 0).
        p.point = n > 1 ? (V2(wm.points[0]) + V2(wm.points[1])) * 0.5f : V2(wm.points[0]);
        // Box2D's normal points from fixture A to fixture B. It is stored as pointing from p.a to
        // p.b, so it is turned round when FindOrAdd swapped the two.
        p.normal = p.a == a ? V2(wm.normal) : -V2(wm.normal);
    }
}

void PhysicsWorld::EndContact(b2Contact* contact)
{
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ColliderSim* a = SimOf(fa);
    ColliderSim* b = SimOf(fb);
    if (a == nullptr || b == nullptr) return;
    Pair* p = Find(a, b, fa->IsSensor() || fb->IsSensor());
    // Only the count falls here. The Exit is left to DeliverStep, so contacts that break and form
    // again within a step cause no calls.
    if (p != nullptr && !p->dead && p->contacts > 0) --p->contacts;
}

void PhysicsWorld::DeliverStep()
{
    // Calls may end pairs (Kill) but never add any, so indices stay valid through the loop.
    for (size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        bool manual = p.manual;
        // The mark lasts for one step: a trigger pair goes on only if a trigger pass finds it
        // again.
        p.manual = false;
        if (p.dead) continue;
        if (p.contacts == 0 && !manual) {
            bool entered = p.entered;
            // The event is made before Kill, with index -1, so that Alive checks the colliders
            // themselves and not the pair that has just died.
            Event e = MakeEvent(p, Call::Exit, -1);
            Kill(p);
            if (entered) Deliver(e);
            continue;
        }
        // A pair with an object being destroyed gets neither Enter nor Stay.
        if (p.a->collider->GetObject().IsDestroying() || p.b->collider->GetObject().IsDestroying()) continue;
        if (!p.entered) {
            p.entered = true;
            Deliver(MakeEvent(p, Call::Enter, static_cast<int>(i)));
        } else if (p.key.trigger) {
            DeliverStay(i);
        }
    }
}

void PhysicsWorld::Compact()
{
    if (!idleObjects_.empty()) FreeIdleObjects();
    if (!anyDead_) return;
    for (size_t i = 0; i < pairs_.size();) {
        if (!pairs_[i].dead) {
            ++i;
            continue;
        }
        pairIndex_.erase(pairs_[i].key);
        if (i + 1 != pairs_.size()) {
            // The last pair fills the gap and i does not advance, because the moved pair may be
            // dead too. From dead X, live B, dead C: C replaces X, then B replaces C, and B is
            // left at index 0.
            pairs_[i] = pairs_.back();
            pairIndex_[pairs_[i].key] = i;
        }
        pairs_.pop_back();
    }
    anyDead_ = false;
}

// ---- Calls --------------------------------------------------------------------------------------

PhysicsWorld::Event PhysicsWorld::MakeEvent(const Pair& p, Call call, int index) const
{
    Event e;
    e.call = call;
    e.trigger = p.key.trigger;
    e.pairIndex = index;
    e.key = p.key;
    auto side = [](const ColliderSim& cs, Collider*& c, ComponentId& id, ObjectId& object,
                   ObjectId& bodyObject, ObjectSim*& sim, ObjectSim*& bodySim, Rigidbody*& body,
                   ComponentId& bodyId) {
        // Everything a later call needs is copied, since by then the pair may be dead and the
        // collider detached or on another body.
        c = cs.collider;
        id = cs.id;
        sim = cs.object;
        object = sim != nullptr ? sim->id : cs.collider->GetObject().Id();
        if (cs.owner != nullptr) {
            body = cs.owner->rb;
            bodyId = body->Id();
            ObjectSim* bs = cs.owner->object;
            ObjectId bo = bs != nullptr ? bs->id : body->GetObject().Id();
            // The body's object is a second receiver only when it differs from the collider's own,
            // so an object with both is not called twice.
            if (bo != object) {
                bodyObject = bo;
                bodySim = bs;
            }
        }
    };
    side(*p.a, e.a, e.aId, e.aObject, e.aBodyObject, e.aSim, e.aBodySim, e.aBody, e.aBodyId);
    side(*p.b, e.b, e.bId, e.bObject, e.bBodyObject, e.bSim, e.bBodySim, e.bBody, e.bBodyId);
    if (call != Call::Exit) {
        e.point = p.point;
        e.normal = p.normal;
    }
    e.toA = p.enteredA;
    e.toB = p.enteredB;
    return e;
}

// Inline, as Invoke below: both run for every trigger call of a step.
inline bool PhysicsWorld::Alive(const Event& e) const
{
    if (e.pairIndex >= 0) {
        // A live pair names two colliders still in the world: a collider that goes ends its pairs
        // (RemoveCollider or Forget) before its component is freed.
        auto i = static_cast<size_t>(e.pairIndex);
        return i < pairs_.size() && !pairs_[i].dead && pairs_[i].key == e.key;
    }
    // An Exit has no live pair to ask. Its colliders are resolved by id and compared with the
    // stored pointers, so one that has gone, or was replaced, stops the call.
    return world_->Resolve(e.aId) == e.a && world_->Resolve(e.bId) == e.b;
}

void PhysicsWorld::Deliver(const Event& e)
{
    if (!Alive(e)) return;
    if (e.call == Call::Enter) {
        // Both parties of a meeting hear of it, even when the first one's call ends it (a bullet
        // that goes back to its pool on impact must still hurt what it hit). The Exit that such an
        // ending queues waits until both have heard the Enter.
        BeginChange();
        Pair& p = pairs_[static_cast<size_t>(e.pairIndex)];
        // Both marks are set before the first call: if that call ends the pair, the Exit it queues
        // copies them and so reaches both sides.
        p.enteredA = true;
        p.enteredB = true;
        DeliverSide(e, true);
        // The last argument lets the second side hear the Enter although the first side's call may
        // have ended the pair.
        DeliverSide(e, false, true);
        EndChange();
        return;
    }
    // A party gets an Exit only after it got the Enter.
    if (e.call != Call::Exit || e.toA) DeliverSide(e, true);
    // The first side's call may have removed a collider, so this is asked again before the second
    // side.
    if (!Alive(e)) return;
    if (e.call != Call::Exit || e.toB) DeliverSide(e, false);
}

void PhysicsWorld::DeliverSide(const Event& e, bool sideA, bool evenIfEnded)
{
    Collider* self = sideA ? e.a : e.b;
    Collider* other = sideA ? e.b : e.a;
    Collision collision;
    if (!e.trigger) {
        // Looked up again for each side, because an earlier call may have removed a body. One that
        // is gone or differs from the stored pointer counts as none, with a velocity of zero.
        auto* ownBody = static_cast<Rigidbody*>(world_->Resolve(sideA ? e.aBodyId : e.bBodyId));
        auto* otherBody = static_cast<Rigidbody*>(world_->Resolve(sideA ? e.bBodyId : e.aBodyId));
        if (ownBody != (sideA ? e.aBody : e.bBody)) ownBody = nullptr;
        if (otherBody != (sideA ? e.bBody : e.aBody)) otherBody = nullptr;
        collision.collider = other;
        collision.ownCollider = self;
        collision.rigidbody = otherBody;
        collision.point = e.point;
        // The stored normal points from a to b, so each side receives it pointing from the other
        // collider towards itself.
        collision.normal = sideA ? -e.normal : e.normal;
        Vec2 own = ownBody != nullptr ? ownBody->Velocity() : Vec2{};
        Vec2 theirs = otherBody != nullptr ? otherBody->Velocity() : Vec2{};
        // The other's velocity as seen from this side: own (3, 0) and theirs (1, 0) give (-2, 0).
        collision.relativeVelocity = theirs - own;
    }
    const ObjectId receivers[2] = {sideA ? e.aObject : e.bObject, sideA ? e.aBodyObject : e.bBodyObject};
    ObjectSim* const sims[2] = {sideA ? e.aSim : e.bSim, sideA ? e.aBodySim : e.bBodySim};
    for (int r = 0; r < 2; ++r) {
        ObjectId id = receivers[r];
        if (!id) continue;
        Object* o = world_->Resolve(id);
        if (o == nullptr) continue;
        // The components that take calls, from the receiver's cache; the engine's colliders and
        // bodies in between take none. Should a call add or remove components, the walk goes on
        // over the list as it is now, from the component after the one called.
        size_t next = 0;
        if (ObjectSim* os = sims[r]) {
            const std::vector<uint32_t>& list = os->Receivers(*o);
            const uint32_t version = os->ReceiversVersion();
            bool changed = false;
            for (size_t k = 0; k < list.size(); ++k) {
                size_t i = list[k];
                o = world_->Resolve(id);
                if (o == nullptr || i >= o->Components().size() || !ReallyActive(*o)) break;
                // An ended pair stops the whole side, both receivers included, whereas an inactive
                // or vanished object only ends the walk over that receiver.
                if (!evenIfEnded && !Alive(e)) return;
                Component* c = o->Components()[i].get();
                next = i + 1;
                if (!c->IsActiveAndEnabled()) continue;
                Invoke(*c, e, *other, collision);
                o = world_->Resolve(id);
                if (o == nullptr) break;
                if (os->ReceiversVersion() != version || !os->SameComponents(*o)) {
                    changed = true;
                    break;
                }
            }
            if (!changed) continue;
        }
        // Reached without a cache, or after a call changed the components. It walks the whole
        // component list and reads its size anew each time, since any call may change it again.
        for (size_t i = next;; ++i) {
            o = world_->Resolve(id);
            if (o == nullptr || i >= o->Components().size() || !ReallyActive(*o)) break;
            if (!evenIfEnded && !Alive(e)) return;
            Component* c = o->Components()[i].get();
            if (c->IsActiveAndEnabled()) Invoke(*c, e, *other, collision);
        }
    }
}

// The Stay calls of a trigger pair, most of a step's calls: the receivers and checks of Deliver
// and DeliverSide, without an Event. Both sides' receivers are taken before the first call, as
// MakeEvent takes them.
void PhysicsWorld::DeliverStay(size_t index)
{
    const Pair& p = pairs_[index];
    // The key is copied because calls may change pairs_; after the first call the reference p is
    // not used again.
    const PairKey key = p.key;
    StaySide sides[2];
    for (int s = 0; s < 2; ++s) {
        const ColliderSim& cs = s == 0 ? *p.a : *p.b;
        StaySide& side = sides[s];
        side.other = (s == 0 ? p.b : p.a)->collider;
        side.sims[0] = cs.object;
        side.ids[0] = cs.object != nullptr ? cs.object->id : cs.collider->GetObject().Id();
        if (cs.owner != nullptr) {
            ObjectSim* bs = cs.owner->object;
            ObjectId bo = bs != nullptr ? bs->id : cs.owner->rb->GetObject().Id();
            if (bo != side.ids[0]) {
                side.ids[1] = bo;
                side.sims[1] = bs;
            }
        }
    }
    // Asked before each call: while the pair lives, both colliders do, which keeps the raw pointer
    // side.other valid.
    auto alive = [this, index, &key] {
        return index < pairs_.size() && !pairs_[index].dead && pairs_[index].key == key;
    };
    for (const StaySide& side : sides) {
        for (int r = 0; r < 2; ++r) {
            const ObjectId id = side.ids[r];
            if (!id) continue;
            Object* o = world_->Resolve(id);
            if (o == nullptr) continue;
            size_t next = 0;
            if (ObjectSim* os = side.sims[r]) {
                const std::vector<uint32_t>& list = os->Receivers(*o);
                const uint32_t version = os->ReceiversVersion();
                // Nothing changes between two calls but by a call: the object's activity is looked
                // at before the first call and again only before a call that follows another.
                bool called = false;
                bool changed = false;
                if (!ReallyActive(*o)) continue;
                for (size_t k = 0; k < list.size(); ++k) {
                    size_t i = list[k];
                    if (i >= o->Components().size() || (called && !ReallyActive(*o))) break;
                    if (!alive()) return;
                    Component* c = o->Components()[i].get();
                    next = i + 1;
                    if (!c->IsActiveAndEnabled()) continue;
                    c->OnTriggerStay(*side.other);
                    called = true;
                    o = world_->Resolve(id);
                    if (o == nullptr) break;
                    if (os->ReceiversVersion() != version || !os->SameComponents(*o)) {
                        changed = true;
                        break;
                    }
                }
                if (!changed) continue;
            }
            for (size_t i = next;; ++i) {
                o = world_->Resolve(id);
                if (o == nullptr || i >= o->Components().size() || !ReallyActive(*o)) break;
                if (!alive()) return;
                Component* c = o->Components()[i].get();
                if (c->IsActiveAndEnabled()) c->OnTriggerStay(*side.other);
            }
        }
        // Unlike an Enter, a Stay does not reach the second side once the first side's calls have
        // ended the pair.
        if (!alive()) return;
    }
}

inline void PhysicsWorld::Invoke(Component& c, const Event& e, Collider& other, const Collision& collision)
{
    switch (e.call) {
        case Call::Enter:
            if (e.trigger)
                c.OnTriggerEnter(other);
            else
                c.OnCollisionEnter(collision);
            break;
        case Call::Stay:
            c.OnTriggerStay(other);
            break;
        case Call::Exit:
            if (e.trigger)
                c.OnTriggerExit(other);
            else
                c.OnCollisionExit(collision);
            break;
    }
}

void PhysicsWorld::EndChange()
{
    // Changes nest, and only the outermost one delivers. A bullet removed inside its own Enter
    // call closes a depth of 2 to 1, so its Exit waits until Deliver closes the last level.
    if (--changeDepth_ == 0) FlushExits();
}

void PhysicsWorld::FlushExits()
{
    while (!pendingExits_.empty()) {
        std::vector<Event> list;
        // The queue is swapped out first, because an Exit call may end more pairs and add to
        // pendingExits_ while this list is being walked.
        list.swap(pendingExits_);
        for (const Event& e : list) Deliver(e);
    }
}

}  // namespace uv
