/*
 * Takes a dropped item from its jump to its pick-up. OnEnable loads the arc's settings and starts
 * DropArc, which waits out the flight and calls Land; from then on Update can pull the item
 * towards a magnet that OnTriggerEnter recorded. A touch of the player's hit box leads to PickUp,
 * which hands the record to the observer and destroys the object.
 */
#include "world/ItemObject.h"

#include <typeinfo>

#include "items/Ammo.h"
#include "items/Coins.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "vocabulary/GameVocabulary.h"
#include "world/LerpItem.h"

UV_REGISTER_COMPONENT(ItemObject);

LerpItem* ItemObject::Bob() const
{
    if (LerpItem* l = lerp.Get()) return l;
    return GetComponent<LerpItem>();
}

void ItemObject::OnEnable()
{
    // The record's values overwrite whatever the component's own settings held.
    if (item) {
        JumpForce = item->JumpForce;
        StartingGrvity = item->StartingGrvity;
        JumpSideRange = item->JumpSideRange;
        TimeFallRange = item->TimeFallRange;
    } else {
        uv::log::Error("ItemObject '" + GetObject().Name() + "': no item record; it cannot be picked up");
    }
    rb = GetComponent<uv::Rigidbody>();
    collider = GetComponent<uv::CircleCollider>();
    if (!lerp) lerp = GetComponent<LerpItem>();
    StartRoutine(DropArc());
}

uv::Routine ItemObject::DropArc()
{
    // With the collider off, the item cannot be collected or attracted in flight.
    if (auto* c = collider.Get()) c->SetEnabled(false);
    if (auto* body = rb.Get()) {
        body->SetGravityScale(static_cast<float>(StartingGrvity));
        const uv::Vec2 impulse{uv::Random::Range(JumpSideRange.x, JumpSideRange.y), static_cast<float>(JumpForce)};
        // Before its first step the body is not yet in the simulation: the impulse becomes its
        // starting velocity instead.
        if (body->InSimulation()) body->AddImpulse(impulse);
        else body->SetVelocity(body->Velocity() + impulse / body->Mass());
    }
    co_await uv::WaitForSeconds{uv::Random::Range(TimeFallRange.x, TimeFallRange.y)};
    Land();
}

// Time alone ends the arc, so gravity and velocity are zeroed to hold the item where it happens to
// be.
void ItemObject::Land()
{
    onFloor = true;
    if (auto* c = collider.Get()) c->SetEnabled(true);
    if (LerpItem* l = Bob()) l->SetEnabled(true);
    if (auto* body = rb.Get()) {
        body->SetGravityScale(0);
        body->SetVelocity({0, 0});
    }
}

void ItemObject::Update()
{
    if (!onFloor || !HasTarget) return;
    const uv::Object* t = target.Get();
    if (t == nullptr) return;
    const uv::Vec2 from = GetObject().Position();
    const uv::Vec2 to = t->Position();
    const uv::Vec2 gap = to - from;
    const float step = static_cast<float>(MagnetSpeed) * GetObject().GetWorld().time().deltaTime;
    const float distance = gap.Length();
    // At speed 5 and a tick of 0.02 s the step is 0.1: from 0.4 away the item covers a quarter of
    // the gap, and within 0.1 it is put exactly on the target, which avoids overshooting and a
    // division by zero.
    GetObject().SetPosition(distance <= step || distance <= 0 ? to : from + gap * (step / distance));
}

void ItemObject::OnTriggerEnter(uv::Collider& other)
{
    if (picked_) return;
    if (other.CompareTag(Tags::PlayerItemMagnet)) {
        // Only the magnet is refused; the hit box can still collect such an item.
        if (wasDrop) return;
        target = other.GetObject();
        HasTarget = true;
        if (LerpItem* l = Bob()) l->canLerp = false;
    } else if (other.CompareTag(Tags::PlayerHitBox)) {
        PickUp();
    }
}

void ItemObject::PickUp()
{
    // The object stays until the end of the frame: a second touch in the meantime takes nothing.
    picked_ = true;
    OnPickItem.Invoke();
    if (!item) {
        uv::log::Error("ItemObject '" + GetObject().Name() + "': picked up without an item record");
    } else if (!IO) {
        uv::log::Error("ItemObject '" + GetObject().Name() + "': no loot observer (IO); the pick-up reaches no one");
    } else {
        const Item& record = *item;
        // typeid matches the exact type, so a class derived from Ammo or Coins takes the last
        // branch; the match is also what makes the static casts valid.
        if (typeid(record) == typeid(Ammo)) {
            IO->LootItem(uv::AssetRef<Ammo>{std::static_pointer_cast<Ammo>(item.asset)});
        } else if (typeid(record) == typeid(Coins)) {
            IO->LootItem(uv::AssetRef<Coins>{std::static_pointer_cast<Coins>(item.asset)});
        } else {
            IO->LootItem(item, PrevStack);
        }
    }
    GetObject().GetWorld().Destroy(&GetObject());
}
