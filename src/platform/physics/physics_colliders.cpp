/*
 * Turns box, circle and capsule colliders into the plain boxes and circles that stand for them in
 * the physics world, and tells that world of their changes. Enabling a collider adds it to
 * PhysicsWorld and disabling removes it. The setters store a new value and call Reshape, which
 * reaches the world only while sim_ is set. Pieces appends the shape to a list, placed and scaled
 * by the frame it is given.
 */
#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace uv {

UV_REGISTER_COMPONENT(BoxCollider);
UV_REGISTER_COMPONENT(CircleCollider);
UV_REGISTER_COMPONENT(CapsuleCollider);

namespace {
PhysicsWorld& PhysicsOf(const Component& c)
{
    return c.GetObject().GetWorld().Service<PhysicsWorld>();
}
Vec2 Abs(Vec2 v)
{
    return {std::fabs(v.x), std::fabs(v.y)};
}
}  // namespace

// ---- Collider -----------------------------------------------------------------------------------

Collider::~Collider()
{
    // Either lookup below can come back null, and then there is no physics world left that needs
    // to forget this collider.
    if (sim_ == nullptr) return;
    if (World* w = World::CurrentOrNull()) {
        if (auto* pw = w->FindService<PhysicsWorld>()) pw->Forget(*this);
    }
}

void Collider::OnEnable()
{
    PhysicsOf(*this).AddCollider(*this);
}

void Collider::OnDisable()
{
    PhysicsOf(*this).RemoveCollider(*this);
}

void Collider::Reshape()
{
    // Without a sim_ the new value just stays in its field, to be read when Pieces is next called.
    if (sim_ != nullptr) PhysicsOf(*this).Reshape(*this);
}

void Collider::SetTrigger(bool trigger)
{
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    Reshape();
}

void Collider::SetOffset(Vec2 offset)
{
    if (offset == offset_) return;
    offset_ = offset;
    Reshape();
}

const std::string& Collider::Tag() const
{
    return GetObject().Tag();
}

Rigidbody* Collider::AttachedRigidbody() const
{
    // Null both for a collider outside the simulation and for one that no rigidbody owns.
    return sim_ != nullptr && sim_->owner != nullptr ? sim_->owner->rb : nullptr;
}

bool Collider::OverlapPoint(Vec2 point) const
{
    if (sim_ == nullptr || sim_->body == nullptr || !sim_->body->IsEnabled()) return false;
    for (size_t i = 0, n = PieceCount(*sim_); i < n; ++i) {
        if (PieceShape(*sim_, i).TestPoint(sim_->body->GetTransform(), {point.x, point.y})) return true;
    }
    return false;
}

// ---- Shapes -------------------------------------------------------------------------------------

void BoxCollider::SetSize(Vec2 size)
{
    // Clamped before the comparison, so asking for -1 on a side that is already 0 causes no
    // rebuild.
    size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
    if (size == size_) return;
    size_ = size;
    Reshape();
}

void BoxCollider::Pieces(const ColliderFrame& frame, std::vector<ColliderPiece>& out) const
{
    ColliderPiece p;
    // A mirrored object has a negative scale, but half sizes must not be negative: width 3 at
    // scale -2 gives 3 * 2 * 0.5 = 3.
    Vec2 s = Abs(frame.scale);
    p.center = frame.Point(Offset());
    p.halfSize = {size_.x * s.x * 0.5f, size_.y * s.y * 0.5f};
    p.angle = frame.angle;
    out.push_back(p);
}

void CircleCollider::SetRadius(float radius)
{
    radius = std::max(radius, 0.0f);
    if (radius == radius_) return;
    radius_ = radius;
    Reshape();
}

void CircleCollider::Pieces(const ColliderFrame& frame, std::vector<ColliderPiece>& out) const
{
    ColliderPiece p;
    Vec2 s = Abs(frame.scale);
    p.circle = true;
    p.center = frame.Point(Offset());
    // A circle cannot stretch into an ellipse, so the larger scale wins: radius 0.5 at scale (2,
    // -3) becomes 1.5.
    p.radius = radius_ * std::max(s.x, s.y);
    out.push_back(p);
}

void CapsuleCollider::SetSize(Vec2 size)
{
    size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
    if (size == size_) return;
    size_ = size;
    Reshape();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction)
{
    if (direction == direction_) return;
    direction_ = direction;
    Reshape();
}

void CapsuleCollider::Pieces(const ColliderFrame& frame, std::vector<ColliderPiece>& out) const
{
    Vec2 s = Abs(frame.scale);
    float w = size_.x * s.x;
    float h = size_.y * s.y;
    bool vertical = direction_ == CapsuleDirection::Vertical;
    // A vertical capsule of 1 by 3 has radius 0.5 and half = 1.5 - 0.5 = 1: a box 2 high with
    // circles centred 1 above and below. If it is wider than long, half clamps to 0.
    float radius = (vertical ? w : h) * 0.5f;
    float half = std::max(0.0f, (vertical ? h : w) * 0.5f - radius);  // half the straight part
    Vec2 center = frame.Point(Offset());
    ColliderPiece end;
    end.circle = true;
    end.radius = radius;
    // With next to no straight part, one circle does, and no box of almost zero thickness is made.
    if (half <= 1e-4f) {
        end.center = center;
        out.push_back(end);
        return;
    }
    Vec2 axis = Rotate(vertical ? Vec2{0, 1} : Vec2{1, 0}, frame.angle);
    ColliderPiece body;
    body.center = center;
    body.halfSize = vertical ? Vec2{radius, half} : Vec2{half, radius};
    body.angle = frame.angle;
    out.push_back(body);
    end.center = center + axis * half;
    out.push_back(end);
    end.center = center - axis * half;
    out.push_back(end);
}

}  // namespace uv
