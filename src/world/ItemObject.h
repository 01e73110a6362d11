#pragma once
// A dropped item lying in the mine: spawned by a broken rock, a dying enemy, an opened chest or the
// player. On activation it jumps out in a short random arc with its collider off; when the arc
// ends it lands (collider on, bobbing). The player's magnet area pulls it in, unless the player put
// it down (`wasDrop`); the player's hit box collects it: ammunition and coins go to their counters,
// everything else to the inventory, through the loot observer `IO`.
#include <cstdint>

#include "items/InventoryObserver.h"
#include "items/Item.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/physics/physics.h"

class LerpItem;

class ItemObject : public uv::Component {
public:
    /// Taken from the object on activation.
    uv::Ref<uv::Rigidbody> rb;
    /// The pick-up trigger; taken from the object on activation.
    uv::Ref<uv::CircleCollider> collider;
    /// The record this object stands for.
    uv::AssetRef<Item> item;
    /// Drop arc, copied from `item` on activation: upward impulse, gravity scale in flight.
    int32_t JumpForce = 0;
    int32_t StartingGrvity = 0;
    /// Units per second while the magnet pulls the item.
    int32_t MagnetSpeed = 0;
    /// Drop arc, copied from `item` on activation: range of the sideways impulse, of the flight
    /// time in seconds.
    uv::Vec2 JumpSideRange;
    uv::Vec2 TimeFallRange;
    /// The bobbing on the same object; found there when not set.
    uv::Ref<LerpItem> lerp;
    /// The magnet area pulling the item.
    uv::ObjectRef target;
    bool HasTarget = false;
    /// The drop arc has ended.
    bool onFloor = false;
    /// The player put this item back into the world: the magnet leaves it alone.
    bool wasDrop = false;
    /// Units a pick-up adds (0 stands for one unit).
    int32_t PrevStack = 0;
    /// The loot observer to notify; it must be the one the inventory listens to.
    uv::AssetRef<InventoryObserver> IO;
    /// Raised at pick-up (sound, effects).
    uv::EventHook OnPickItem;

    template <class V>
    void fields(V& v)
    {
        v("rb", rb);
        v("collider", collider);
        v("item", item);
        v("JumpForce", JumpForce);
        v("StartingGrvity", StartingGrvity);
        v("MagnetSpeed", MagnetSpeed);
        v("JumpSideRange", JumpSideRange);
        v("TimeFallRange", TimeFallRange);
        v("lerp", lerp);
        v("target", target);
        v("HasTarget", HasTarget);
        v("onFloor", onFloor);
        v("wasDrop", wasDrop);
        v("PrevStack", PrevStack);
        v("IO", IO);
        v("OnPickItem", OnPickItem);
    }

    /// True once the item was collected (its object goes at the end of the frame).
    bool Picked() const { return picked_; }

    void OnTriggerEnter(uv::Collider& other) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    uv::Routine DropArc();
    void Land();
    void PickUp();
    LerpItem* Bob() const;

    bool picked_ = false;
};
