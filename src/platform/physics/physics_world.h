#pragma once
// Internal: the Box2D world of one World, the bodies and colliders in it, and the set of
// overlapping pairs from which trigger and collision calls are delivered. See physics.h.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_object_sim.h"
#include "platform/physics/physics_overlap_grid.h"

namespace uv {

class World;

/// A Rigidbody's part of the Box2D world.
struct BodySim {
    Rigidbody* rb = nullptr;
    ObjectSim* object = nullptr;  // the body's object
    b2Body* body = nullptr;
    std::vector<ColliderSim*> colliders;
    size_t index = 0;     // in PhysicsWorld::bodies_
    Vec2 pose;            // the object's position when the engine last synced it
    float rotation = 0;   // and its rotation, degrees
    b2Vec2 bodyPosition;  // the Box2D pose before the step, to see whether it moved
    float bodyAngle = 0;
    std::optional<Vec2> moveTo;  // MovePosition target for the next step
    std::optional<float> turnTo;
    std::optional<b2Vec2> keepVelocity;  // the velocity to restore after a MovePosition step
    std::optional<float> keepAngular;
    bool tearingDown = false;
};

/// One level of the object chain from a collider's object up to its body's object, as last built.
struct ChainLink {
    ObjectId id;
    Vec2 position;
    float rotation = 0;
    Vec2 scale;
};

/// One convex piece of a trigger, kept by the engine rather than by Box2D (see TriggerPass).
struct SensorShape {
    bool isCircle = true;
    b2CircleShape circle;
    b2PolygonShape polygon;
    const b2Shape& Shape() const
    {
        return isCircle ? static_cast<const b2Shape&>(circle) : static_cast<const b2Shape&>(polygon);
    }
};

/// A Collider's part of the Box2D world.
struct ColliderSim {
    Collider* collider = nullptr;
    ComponentId id;
    ObjectSim* object = nullptr;  // the collider's object
    BodySim* owner = nullptr;  // none: the collider is a static body of its own
    b2Body* body = nullptr;    // the body its fixtures are on
    std::vector<b2Fixture*> fixtures;  // solid colliders: their pieces in Box2D
    // Triggers: their pieces, on `body` but not in Box2D. The engine's trigger pass finds their
    // overlaps; Box2D never sees them (its broad phase and contacts are for the solid pieces).
    std::vector<SensorShape> shapes;
    bool sensor = false;     // a trigger while attached: `shapes` instead of `fixtures`
    size_t sensorIndex = 0;  // in PhysicsWorld::sensors_
    size_t index = 0;  // in PhysicsWorld::colliders_
    int layer = 0;     // the layer its fixtures were filtered with
    int pairs = 0;     // live pairs it takes part in
    // What the fixtures were built from, to notice changes made by game code.
    std::vector<ChainLink> chain;
    Vec2 topScale;
    ObjectId parent;
    Vec2 pose;  // static bodies: the object's position and rotation
    float rotation = 0;
};

/// The identity of a pair of colliders: component ids in order, and whether it is a trigger pair.
struct PairKey {
    uint64_t a = 0;
    uint64_t b = 0;
    bool trigger = false;
    bool operator==(const PairKey&) const = default;
};

struct PairKeyHash {
    size_t operator()(const PairKey& k) const
    {
        uint64_t h = k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x632BE59BD9B4E019ull + (k.a << 6) + (k.a >> 2));
        return static_cast<size_t>(h ^ (k.trigger ? 0x51ED27ull : 0));
    }
};

/// Two colliders that overlap (or did until this step).
struct Pair {
    PairKey key;
    ColliderSim* a = nullptr;  // the collider of key.a
    ColliderSim* b = nullptr;
    int contacts = 0;       // touching Box2D contacts between their fixtures
    bool manual = false;    // found by the engine's own overlap pass this step
    bool entered = false;   // Enter was (being) delivered
    bool enteredA = false;  // the side of a heard the Enter
    bool enteredB = false;
    bool dead = false;
    Vec2 point;   // first contact point of a solid pair, world units
    Vec2 normal;  // its normal, pointing from a to b
};

class PhysicsWorld final : public b2ContactFilter, public b2ContactListener {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Bind(World& world) { world_ = &world; }
    /// One physics step (Phase::Physics).
    void Step();

    // Layers.
    const LayerTable& Layers();
    void LoadLayers(const std::string& path);
    void SetLayerCollision(int a, int b, bool collide);

    // Called by the components.
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void Reshape(Collider& c);
    void SetSimulated(Rigidbody& rb, bool simulated);
    void SetBodyType(Rigidbody& rb);
    /// Sets the mass of a dynamic body to its Rigidbody's, whatever its fixtures.
    void ApplyMass(BodySim& bs);
    /// Forgets a component that goes away without OnDisable (the world is being torn down).
    void Forget(Collider& c);
    void Forget(Rigidbody& rb);

    // Queries.
    b2World& Box2D() { return b2_; }
    /// The triggers in the world, whose pieces Box2D does not hold: queries look at them too.
    const std::vector<ColliderSim*>& Sensors() const { return sensors_; }
    /// Whether the collider may be reported by a query with this mask.
    static bool Matches(const ColliderSim& cs, LayerMask mask, bool hitTriggers);

    // b2ContactFilter / b2ContactListener.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

private:
    enum class Call { Enter, Stay, Exit };
    /// One call to both parties of a pair.
    struct Event {
        Call call = Call::Enter;
        bool trigger = true;
        int pairIndex = -1;  // for calls of the step: the pair must still be alive
        PairKey key;
        Collider* a = nullptr;
        Collider* b = nullptr;
        ComponentId aId, bId;
        ObjectId aObject, aBodyObject, bObject, bBodyObject;
        ObjectSim *aSim = nullptr, *aBodySim = nullptr, *bSim = nullptr, *bBodySim = nullptr;
        Rigidbody* aBody = nullptr;
        Rigidbody* bBody = nullptr;
        ComponentId aBodyId, bBodyId;
        Vec2 point, normal;  // normal from a to b
        bool toA = true;     // exits: whether each side heard the Enter
        bool toB = true;
    };
    /// A change gathers its Exit calls and delivers them once the outermost change is done.
    void BeginChange() { ++changeDepth_; }
    void EndChange();

    void SyncIn(float dt);
    void SyncOut();
    /// The trigger pairs of the step, found by the engine (see physics_triggers.cpp). Before Box2D
    /// steps: the pairs with a dynamic body, where Box2D's own sensors would have found them; after:
    /// the pairs of a kinematic body with a static or kinematic one, at the new places.
    void TriggerPass(bool beforeStep);
    void DeliverStep();
    void Compact();

    void Attach(ColliderSim& cs);
    void Refilter(ColliderSim& cs);
    void DestroyFixtures(ColliderSim& cs);
    void Detach(ColliderSim& cs);
    void RemoveColliderSim(ColliderSim* cs);
    void EndPairsOf(ColliderSim& cs);
    BodySim& EnsureBody(Rigidbody& rb);
    Rigidbody* FindOwner(Object& o) const;
    bool ShapeChanged(const ColliderSim& cs) const;
    void Record(ColliderSim& cs);
    bool LayersMeet(const ColliderSim& a, const ColliderSim& b);

    Pair& FindOrAdd(ColliderSim* x, ColliderSim* y, bool trigger);
    Pair* Find(ColliderSim* x, ColliderSim* y, bool trigger);
    void Kill(Pair& p);
    Event MakeEvent(const Pair& p, Call call, int index) const;
    void Deliver(const Event& e);
    bool Alive(const Event& e) const;
    /// `evenIfEnded`: deliver though the pair ended meanwhile (the second party of an Enter).
    void DeliverSide(const Event& e, bool sideA, bool evenIfEnded = false);
    /// The receivers of one side of a trigger pair's Stay call (see DeliverStay).
    struct StaySide {
        Collider* other = nullptr;
        ObjectId ids[2];  // the collider's object, and its body's object when another
        ObjectSim* sims[2] = {nullptr, nullptr};
    };
    /// The Stay calls of the live trigger pair pairs_[index], as Deliver would make them.
    void DeliverStay(size_t index);
    /// One call to one component of a receiver.
    static void Invoke(Component& c, const Event& e, Collider& other, const Collision& collision);

    // The objects that carry colliders and bodies (see physics_object_sim.h).
    ObjectSim& Track(Object& o);
    /// Drops one reference; an object left without any is freed at the end of the step.
    void Untrack(ObjectSim* os);
    void Watch(ColliderSim& cs);
    void Unwatch(ColliderSim& cs);
    void FreeIdleObjects();
    void FlushExits();

    World* world_ = nullptr;
    b2World b2_;
    std::optional<LayerTable> layers_;
    std::vector<BodySim*> bodies_;
    std::vector<ColliderSim*> colliders_;
    std::vector<Pair> pairs_;
    std::unordered_map<PairKey, size_t, PairKeyHash> pairIndex_;
    std::vector<Event> pendingExits_;
    int changeDepth_ = 0;
    bool anyDead_ = false;
    std::vector<ColliderPiece> scratchPieces_;
    std::unordered_map<uint64_t, ObjectSim*> objectSims_;
    std::vector<ObjectSim*> watched_;  // the objects that carry colliders
    std::vector<ObjectSim*> idleObjects_;
    std::vector<ColliderSim*> scratchColliders_;
    std::vector<ObjectSim*> scratchObjects_;
    std::vector<ColliderSim*> sensors_;  // the triggers, which have shapes and no fixtures
    /// One collider in a trigger pass: its body's transform and kind, and its box now.
    struct PassPart {
        ColliderSim* cs = nullptr;
        const b2Body* body = nullptr;
        b2BodyType kind = b2_staticBody;
        bool asks = false;  // queries the grids for its pairs
        b2AABB box;
        int rank = 0;  // its index on its grid
    };
    /// The colliders of one kind of body on a grid, for a trigger pass; parts[i] is item i.
    struct PassGrid {
        OverlapGrid grid;
        std::vector<PassPart> parts;
        void Clear()
        {
            grid.Clear();
            parts.clear();
        }
        void Add(const PassPart& part);
    };
    /// Static colliders change seldom (a tile layer holds hundreds): their grid is kept until one
    /// is added, removed, moved or put on another layer.
    void NoteStatic(const b2Body* body)
    {
        if (body != nullptr && body->GetType() == b2_staticBody) staticsDirty_ = true;
    }
    void BuildStaticGrid();
    PassGrid staticGrid_;
    bool staticsDirty_ = true;
    PassGrid kinematicGrid_;  // rebuilt for each pass
    PassGrid dynamicGrid_;
    std::vector<PassPart> askers_;
    std::vector<int> gridFound_;
};

/// The number of pieces of a collider in the world: its fixtures, or a trigger's own shapes.
inline size_t PieceCount(const ColliderSim& cs)
{
    return cs.sensor ? cs.shapes.size() : cs.fixtures.size();
}
/// Piece `i` of a collider, placed by its body's transform.
inline const b2Shape& PieceShape(const ColliderSim& cs, size_t i)
{
    return cs.sensor ? cs.shapes[i].Shape() : *cs.fixtures[i]->GetShape();
}
/// The box of all the collider's pieces at its body's transform now.
b2AABB PiecesBox(const ColliderSim& cs);

/// True when the object and every parent are active and none is being destroyed.
bool ReallyActive(const Object& o);

}  // namespace uv
