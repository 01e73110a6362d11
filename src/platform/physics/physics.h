#pragma once
// 2D physics on Box2D 2.4: rigid bodies, box, circle and capsule colliders, physics layers with a
// collision matrix from content, trigger and contact calls, ray casts and overlap queries.
// Units: world units, seconds, degrees (counter-clockwise), kilograms.
//
// Every fixed step (Phase::Physics, after the FixedUpdate calls) the engine:
//   1. copies into Box2D what game code changed since the last step: objects moved by hand
//      (teleports), layers, the scale or place of colliders on child objects;
//   2. steps Box2D by the fixed delta (8 velocity and 3 position iterations);
//   3. writes the positions (and rotations, unless fixed) of moving bodies back to their objects;
//   4. finds the trigger overlaps of kinematic bodies with static and kinematic ones (see below);
//   5. delivers trigger enter / stay / exit and collision enter / exit calls.
// Triggers are not in Box2D: the engine finds their overlaps itself, those with a dynamic body
// between steps 1 and 2, where Box2D's sensors would have found them.
//
// Bodies. A Rigidbody makes its object one Box2D body. The colliders on that object and on its
// children (down to a child with a Rigidbody of its own) are shapes of that body. A collider with
// no enabled Rigidbody above it is a static body of its own, which follows its object when game
// code moves it. A disabled Rigidbody counts as absent. Bodies never sleep, so every body is
// checked against every trigger on every step.
//
// Colliders take their object's physics layer (0 to 31) and its tag, and follow its scale (circles
// take the larger axis). Two colliders meet only when the collision matrix lets their layers meet.
//
// Calls. Trigger and collision calls go to every enabled component of the collider's object and,
// when the collider sits on a child, of the object that carries its Rigidbody; the other party
// gets the same with this collider. A pair where either collider is a trigger is a trigger pair.
//   - The step in which two colliders start to overlap delivers Enter; every later step while they
//     still overlap delivers Stay; the first step without overlap delivers Exit. A party hears
//     Exit only after it heard Enter. Pairs with a dynamic body are found at the start of the step
//     (as Box2D finds contacts), so their calls trail the written positions by one step.
//   - Trigger pairs between a kinematic body and a static collider or another kinematic body are
//     found after the step, at the new places. Two static colliders never meet, and solid pairs
//     without a dynamic body get no calls.
//   - New pairs of one step are made in a fixed order (that of the bodies that move), so the calls
//     of a run repeat run to run.
//   - A collider that leaves the simulation (collider disabled, object deactivated or destroyed,
//     body made not simulated) ends its overlaps at once: the Exit calls go out before the call
//     that removed it returns, to the parties still active. This holds while a scene is unloaded
//     or the world is taken down too: objects still alive then hear the Exit.
//   - Once World::Destroy has been called on either party's object, the pair gets no more Enter
//     or Stay; the Exit follows when the object goes at the end of the frame.
//   - A collider whose body changes (its Rigidbody left, or one was added above it) ends its
//     overlaps the same way, and finds them again with Enter at the next step.
//   - Resizing a collider, changing its trigger flag or moving it on its body keeps its overlaps:
//     a pair that still overlaps after the change goes on with Stay (or, when the trigger flag
//     changed, ends as the old kind of pair and starts as the new one).
//
// Layers file (content/physics/layers.json), read on first use by each world:
//   {"layers": {"Default": 0, "Walls": 8, ...},
//    "ignore": [["PlayerDash", "Enemies"], ["ItemMagnet", "*"], ...],
//    "collide": [["ItemMagnet", "Items"], ...]}
//   Every pair of layers meets unless "ignore" names it; "collide" then names pairs that meet after
//   all. A layer is named by its name from "layers", by its number, or "*" for all 32 layers.
//   A broken file raises ContentError at the first collider; a content folder without the file
//   (a test's own folder) has every layer meet every layer, with a warning in the log.
//
// Queries see the bodies as they stood after the last step, plus colliders enabled or reshaped
// since. Box2D moves a body at most 2 units per step (100 units per second at 0.02 s).
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace uv {

struct BodySim;
struct ColliderSim;
class PhysicsWorld;
class Rigidbody;

/// Number of physics layers; an object's Layer() is one of 0 to 31.
inline constexpr int kLayerCount = 32;
/// A set of layers: bit n stands for layer n.
using LayerMask = uint32_t;
/// Every layer.
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
/// The mask of one layer (0 for a number outside 0 to 31).
constexpr LayerMask LayerBit(int layer)
{
    return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
}

/// How a body moves. In content: 0, 1 or 2.
enum class BodyType {
    Dynamic = 0,    ///< moved by velocity, forces and contacts
    Kinematic = 1,  ///< moved by velocity only; pushes dynamic bodies, is never pushed
    Static = 2,     ///< does not move in the simulation
};

/// The long axis of a capsule. In content: 0 or 1.
enum class CapsuleDirection {
    Vertical = 0,    ///< the capsule's length runs along the object's local y axis
    Horizontal = 1,  ///< the capsule's length runs along the object's local x axis
};

/// A physics body for its object and the colliders below it.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    /// How the body moves. Changing it keeps the body's colliders and overlaps.
    BodyType Type() const { return type_; }
    void SetType(BodyType type);

    /// Linear velocity in units per second (zero for static bodies).
    Vec2 Velocity() const;
    /// Sets the velocity; before the body is in the simulation, it starts with this velocity.
    void SetVelocity(Vec2 velocity);
    /// Angular velocity in degrees per second.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Position of the body in world units (its object's position while not in the simulation).
    Vec2 Position() const;
    /// Rotation of the body in degrees.
    float Rotation() const;

    /// Moves the body to `position` during the next step, meeting what is in the way (dynamic
    /// bodies) or pushing through it (kinematic ones); the velocity is kept. A jump of more than
    /// 1.5 units is a teleport. Outside the simulation it sets the object's position.
    void MovePosition(Vec2 position);
    /// Turns the body to `degrees` during the next step.
    void MoveRotation(float degrees);

    /// Adds a force in newtons at the centre of mass, applied over the next step (dynamic only).
    void AddForce(Vec2 force);
    /// Adds an impulse in newton-seconds at the centre of mass: the velocity changes at once by
    /// impulse / mass (dynamic only; ignored while not in the simulation).
    void AddImpulse(Vec2 impulse);

    /// Multiplier of the world's gravity for this body; 0 (the default) for a top-down game.
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);

    /// A body that is not simulated has no contacts and is skipped by queries; turning it off
    /// ends its overlaps at once (Exit calls).
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    /// Wakes the body. Bodies here never fall asleep (so that every trigger sees every body on
    /// every step): this is for game code that wakes a body before pushing it.
    void WakeUp();
    /// True while the body is simulated and awake.
    bool IsAwake() const;

    /// Linear damping, per second (0: none).
    float LinearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    /// Angular damping, per second.
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// A body with fixed rotation never turns from contacts, and its rotation is not written back.
    bool FixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool fixed);
    /// Mass in kilograms (above 0), whatever the size of the colliders.
    float Mass() const { return mass_; }
    void SetMass(float mass);

    /// True while the body is part of the physics world (its component enabled, its object active).
    bool InSimulation() const { return sim_ != nullptr; }

    template <class V>
    void fields(V& v);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    BodyType type_ = BodyType::Dynamic;
    bool simulated_ = true;
    float mass_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 0;
    bool fixedRotation_ = false;
    Vec2 velocity_;              // while not in the simulation
    float angularVelocity_ = 0;  // degrees per second, while not in the simulation
    bool leaving_ = false;       // while it leaves the world, its colliders look past it
    BodySim* sim_ = nullptr;
};

/// One convex piece of a collider, in the frame of the body it belongs to (internal).
struct ColliderPiece {
    bool circle = false;
    Vec2 center;       ///< units
    Vec2 halfSize;     ///< boxes: half width and half height, units
    float angle = 0;   ///< boxes: degrees
    float radius = 0;  ///< circles: units
};

/// Where a collider's object sits on its body: the engine passes this to the shapes (internal).
struct ColliderFrame {
    Vec2 origin;       ///< the object's origin in the body's frame, units
    float angle = 0;   ///< the object's rotation on the body, degrees
    Vec2 scale{1, 1};  ///< the object's scale including its parents'
    /// A point of the object's local space in the body's frame.
    Vec2 Point(Vec2 local) const { return origin + Rotate({local.x * scale.x, local.y * scale.y}, angle); }
};

/// The base of every collider: the trigger flag, the offset and the link to its body.
class Collider : public Component {
public:
    Collider() = default;
    ~Collider() override;

    /// A trigger reports overlaps and does not block.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Centre of the shape in the object's local space, units.
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    /// The collision tag: the tag of the collider's object.
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const { return Tag() == tag; }
    /// The Rigidbody this collider moves with, or none for a static collider.
    Rigidbody* AttachedRigidbody() const;
    /// True while the collider's shapes are in the physics world.
    bool InSimulation() const { return sim_ != nullptr; }
    /// True when the world point lies inside the collider (false outside the simulation).
    bool OverlapPoint(Vec2 point) const;

    /// The convex pieces of the shape on its body (internal, used by the physics world).
    virtual void Pieces(const ColliderFrame& frame, std::vector<ColliderPiece>& out) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Rebuilds the shapes after a setting changed (no-op outside the simulation).
    void Reshape();
    template <class V>
    void baseFields(V& v)
    {
        v("isTrigger", isTrigger_);
        v("offset", offset_);
    }

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vec2 offset_;
    ColliderSim* sim_ = nullptr;
};

/// A box of `size` centred on the offset, turned with its object.
class BoxCollider : public Collider {
public:
    /// Width and height in the object's local units (each at least 0.01 once scaled).
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);

    void Pieces(const ColliderFrame& frame, std::vector<ColliderPiece>& out) const override;
    template <class V>
    void fields(V& v);

private:
    Vec2 size_{1, 1};
};

/// A circle of `radius` centred on the offset.
class CircleCollider : public Collider {
public:
    /// Radius in the object's local units, scaled by the larger axis of the object's scale.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    void Pieces(const ColliderFrame& frame, std::vector<ColliderPiece>& out) const override;
    template <class V>
    void fields(V& v);

private:
    float radius_ = 0.5f;
};

/// A capsule: a box with round ends, `size` wide and high, its length along `direction`. When the
/// length is not more than the width it is a circle of half the width.
class CapsuleCollider : public Collider {
public:
    /// Overall width and height in the object's local units, round ends included.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

    void Pieces(const ColliderFrame& frame, std::vector<ColliderPiece>& out) const override;
    template <class V>
    void fields(V& v);

private:
    Vec2 size_{0.5f, 1};
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

/// What a collision call tells each party. On exit the contact point and normal are zero.
struct Collision {
    /// The other party's collider.
    Collider* collider = nullptr;
    /// This party's own collider that touched.
    Collider* ownCollider = nullptr;
    /// The other party's body, or none when it is static.
    Rigidbody* rigidbody = nullptr;
    /// A point of the contact, world units.
    Vec2 point;
    /// Unit normal of the contact, pointing from the other party towards this one.
    Vec2 normal;
    /// The other party's velocity minus this party's, units per second.
    Vec2 relativeVelocity;

    /// The other party's object.
    Object& OtherObject() const { return collider->GetObject(); }
    /// The other party's collision tag.
    const std::string& Tag() const { return collider->Tag(); }
};

/// The result of a ray cast; false when nothing was hit.
struct RaycastHit {
    Collider* collider = nullptr;
    /// Where the ray meets the collider, world units.
    Vec2 point;
    /// Unit normal of the surface at the hit point.
    Vec2 normal;
    /// Distance from the ray's origin, units.
    float distance = 0;
    /// Distance as a fraction of the ray's length.
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
    /// The body of the collider hit, or none for a static collider.
    Rigidbody* rigidbody() const { return collider != nullptr ? collider->AttachedRigidbody() : nullptr; }
};

/// Queries and settings of the current world's physics.
class Physics {
public:
    /// Longest ray, units.
    static constexpr float kMaxDistance = 100000.0f;

    /// The nearest collider on a layer of `mask` along the ray from `origin` in `direction` (any
    /// length), at most `distance` units away. A ray that starts inside a collider does not hit it.
    /// Triggers are hit unless `hitTriggers` is false.
    static RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance = kMaxDistance,
                              LayerMask mask = kAllLayers, bool hitTriggers = true);
    /// Every collider along the ray, nearest first, one hit per collider.
    static std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float distance = kMaxDistance,
                                              LayerMask mask = kAllLayers, bool hitTriggers = true);
    /// A collider on a layer of `mask` that contains the point, or none.
    static Collider* OverlapPoint(Vec2 point, LayerMask mask = kAllLayers, bool hitTriggers = true);
    /// A collider on a layer of `mask` that overlaps the circle, or none.
    static Collider* OverlapCircle(Vec2 center, float radius, LayerMask mask = kAllLayers,
                                   bool hitTriggers = true);
    /// Every such collider, in no particular order.
    static std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius, LayerMask mask = kAllLayers,
                                                   bool hitTriggers = true);

    /// (Re)reads the collision matrix from a content file (default "physics/layers"). Throws
    /// ContentError naming the file when it is missing or broken; the matrix in use is then kept.
    static void LoadLayers(const std::string& path = "physics/layers");
    /// The number of a named layer, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or "" when it has none.
    static std::string LayerToName(int layer);
    /// The mask of named layers; an unknown name is logged and adds nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    /// Whether colliders on layers `a` and `b` meet.
    static bool GetLayerCollision(int a, int b);
    /// Lets layers `a` and `b` meet or not, for this world, from the next step on.
    static void SetLayerCollision(int a, int b, bool collide);

    /// World gravity in units per second squared (default (0, -9.81), scaled by each body).
    static Vec2 Gravity();
    static void SetGravity(Vec2 gravity);
};

// ---- Content forms -----------------------------------------------------------------------------

namespace physics_detail {
/// Rejects a value read from content that breaks a rule of the field.
template <class V>
void Require(V& v, const char* name, bool ok, const std::string& expected, float found)
{
    if constexpr (std::is_same_v<V, FieldReader>) {
        if (!ok) {
            v.SetPath(v.Path() + "/" + name);
            v.Fail("expected " + expected + ", found " + std::to_string(found));
        }
    } else {
        (void)v, (void)name, (void)ok, (void)expected, (void)found;
    }
}
}  // namespace physics_detail

template <>
struct FieldTraits<BodyType> {
    static void Read(const Json& j, BodyType& out, FieldReader& r)
    {
        if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 2)
            r.Fail("0 (dynamic), 1 (kinematic) or 2 (static)", j);
        out = static_cast<BodyType>(j.get<int>());
    }
    static OrderedJson Write(BodyType v) { return static_cast<int>(v); }
};

template <>
struct FieldTraits<CapsuleDirection> {
    static void Read(const Json& j, CapsuleDirection& out, FieldReader& r)
    {
        if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 1)
            r.Fail("0 (vertical) or 1 (horizontal)", j);
        out = static_cast<CapsuleDirection>(j.get<int>());
    }
    static OrderedJson Write(CapsuleDirection v) { return static_cast<int>(v); }
};

template <class V>
void Rigidbody::fields(V& v)
{
    v("bodyType", type_);
    v("simulated", simulated_);
    v("mass", mass_);
    physics_detail::Require(v, "mass", mass_ > 0, "a mass above 0", mass_);
    v("linearDrag", linearDrag_);
    physics_detail::Require(v, "linearDrag", linearDrag_ >= 0, "a drag of 0 or more", linearDrag_);
    v("angularDrag", angularDrag_);
    physics_detail::Require(v, "angularDrag", angularDrag_ >= 0, "a drag of 0 or more", angularDrag_);
    v("gravityScale", gravityScale_);
    v("fixedRotation", fixedRotation_);
}

template <class V>
void BoxCollider::fields(V& v)
{
    baseFields(v);
    v("size", size_);
    physics_detail::Require(v, "size", size_.x >= 0 && size_.y >= 0, "a size of 0 or more on both axes",
                            size_.x < 0 ? size_.x : size_.y);
}

template <class V>
void CircleCollider::fields(V& v)
{
    baseFields(v);
    v("radius", radius_);
    physics_detail::Require(v, "radius", radius_ >= 0, "a radius of 0 or more", radius_);
}

template <class V>
void CapsuleCollider::fields(V& v)
{
    baseFields(v);
    v("size", size_);
    physics_detail::Require(v, "size", size_.x >= 0 && size_.y >= 0, "a size of 0 or more on both axes",
                            size_.x < 0 ? size_.x : size_.y);
    v("direction", direction_);
}

}  // namespace uv
