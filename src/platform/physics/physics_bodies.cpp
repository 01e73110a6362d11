/*
 * Connects the Rigidbody component to its Box2D body. Enabling and disabling the component add it
 * to and remove it from the PhysicsWorld service, and a non-null sim_ marks the time in between.
 * Settings such as mass, drag and gravity scale are stored in the component and, while sim_ is
 * set, also passed on. Velocities live in one place at a time: in the component's fields outside
 * the simulation, in the Box2D body inside it. Angles are degrees here and radians in Box2D.
 */
#include <string>

#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace uv {

UV_REGISTER_COMPONENT(Rigidbody);

namespace {
PhysicsWorld& PhysicsOf(const Component& c)
{
    return c.GetObject().GetWorld().Service<PhysicsWorld>();
}
b2Vec2 B2(Vec2 v)
{
    return {v.x, v.y};
}
}  // namespace

// Finds the world through null-checked lookups rather than PhysicsOf, so a body that outlives its
// world or the physics service is destroyed without touching either.
Rigidbody::~Rigidbody()
{
    if (sim_ == nullptr) return;
    if (World* w = World::CurrentOrNull()) {
        if (auto* pw = w->FindService<PhysicsWorld>()) pw->Forget(*this);
    }
}

void Rigidbody::OnEnable()
{
    PhysicsOf(*this).AddBody(*this);
}

void Rigidbody::OnDisable()
{
    PhysicsOf(*this).RemoveBody(*this);
}

void Rigidbody::SetType(BodyType type)
{
    if (type == type_) return;
    // Stored before the SetBodyType call, which is handed only the component and no type.
    type_ = type;
    if (type_ == BodyType::Static) {
        // Clears the stored velocities, so a body made static outside the simulation and later
        // dynamic again does not start with an old speed.
        velocity_ = {};
        angularVelocity_ = 0;
    }
    if (sim_ != nullptr) PhysicsOf(*this).SetBodyType(*this);
}

Vec2 Rigidbody::Velocity() const
{
    if (sim_ == nullptr) return velocity_;
    const b2Vec2& v = sim_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::SetVelocity(Vec2 velocity)
{
    if (type_ == BodyType::Static) return;
    if (sim_ == nullptr) {
        velocity_ = velocity;
        return;
    }
    sim_->body->SetLinearVelocity(B2(velocity));
}

float Rigidbody::AngularVelocity() const
{
    return sim_ != nullptr ? sim_->body->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond)
{
    if (type_ == BodyType::Static) return;
    if (sim_ == nullptr) {
        angularVelocity_ = degreesPerSecond;
        return;
    }
    // For example, 180 degrees per second reaches Box2D as about 3.14 radians per second.
    sim_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vec2 Rigidbody::Position() const
{
    if (sim_ == nullptr) return GetObject().Position();
    const b2Vec2& p = sim_->body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody::Rotation() const
{
    return sim_ != nullptr ? sim_->body->GetAngle() * kRadToDeg : GetObject().Rotation();
}

// In the simulation this only records a target for the next step: Position() still gives the old
// place until then, and a later call replaces the target.
void Rigidbody::MovePosition(Vec2 position)
{
    if (sim_ != nullptr)
        sim_->moveTo = position;
    else
        GetObject().SetPosition(position);
}

void Rigidbody::MoveRotation(float degrees)
{
    if (sim_ != nullptr)
        sim_->turnTo = degrees;
    else
        GetObject().SetRotation(degrees);
}

void Rigidbody::AddForce(Vec2 force)
{
    // A body that is not simulated is disabled in Box2D and takes no force; `true` wakes the body.
    if (sim_ != nullptr && sim_->body->IsEnabled()) sim_->body->ApplyForceToCenter(B2(force), true);
}

void Rigidbody::AddImpulse(Vec2 impulse)
{
    if (sim_ != nullptr && sim_->body->IsEnabled()) sim_->body->ApplyLinearImpulseToCenter(B2(impulse), true);
}

void Rigidbody::SetGravityScale(float scale)
{
    gravityScale_ = scale;
    if (sim_ != nullptr) sim_->body->SetGravityScale(scale);
}

void Rigidbody::SetSimulated(bool simulated)
{
    simulated_ = simulated;
    if (sim_ != nullptr) PhysicsOf(*this).SetSimulated(*this, simulated);
}

void Rigidbody::WakeUp()
{
    if (sim_ != nullptr && sim_->body->IsEnabled()) sim_->body->SetAwake(true);
}

bool Rigidbody::IsAwake() const
{
    return sim_ != nullptr && sim_->body->IsEnabled() && sim_->body->IsAwake();
}

void Rigidbody::SetLinearDrag(float drag)
{
    // Negative drag is raised to 0, so -2 is stored and applied as 0.
    linearDrag_ = drag < 0 ? 0 : drag;
    if (sim_ != nullptr) sim_->body->SetLinearDamping(linearDrag_);
}

void Rigidbody::SetAngularDrag(float drag)
{
    angularDrag_ = drag < 0 ? 0 : drag;
    if (sim_ != nullptr) sim_->body->SetAngularDamping(angularDrag_);
}

void Rigidbody::SetFixedRotation(bool fixed)
{
    fixedRotation_ = fixed;
    if (sim_ == nullptr) return;
    sim_->body->SetFixedRotation(fixed);  // Box2D recomputes the mass from the fixtures
    // Must follow SetFixedRotation, or the recomputed mass would replace mass_.
    PhysicsOf(*this).ApplyMass(*sim_);
}

void Rigidbody::SetMass(float mass)
{
    // Written as a negated test so that NaN is rejected along with 0 and negative masses; the old
    // mass stays.
    if (!(mass > 0)) {
        log::Error("Rigidbody::SetMass: a mass must be above 0, got " + std::to_string(mass));
        return;
    }
    mass_ = mass;
    if (sim_ != nullptr) PhysicsOf(*this).ApplyMass(*sim_);
}

}  // namespace uv
