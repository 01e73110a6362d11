/*
 * Ties the door's frames to the object that blocks the doorway, through two operations that other
 * content can call by name. Opening needs an animation, since the blocker is cleared from its
 * callback; closing blocks the doorway even without one.
 */
#include "world/AirlockDoor.h"

#include "platform/core/object.h"

UV_REGISTER_COMPONENT(AirlockDoor);

void AirlockDoor::operations(uv::Operations<AirlockDoor>& ops)
{
    ops.Add("OpenDoor", &AirlockDoor::OpenDoor);
    ops.Add("CloseDoor", &AirlockDoor::CloseDoor);
}

void AirlockDoor::OpenDoor()
{
    if (_locked) return;
    DoorAnimation* animation = _animation.Get();
    if (animation == nullptr) return;
    // The callback runs later, during the animation, so it holds a handle and checks it instead of
    // keeping a raw pointer.
    uv::Ref<uv::Collider> blocker = _collider;
    animation->OpenDoorAnimation(
        [blocker] {
            if (uv::Collider* c = blocker.Get()) c->GetObject().SetActive(false);
        },
        _openAnimationEventOffset);
}

void AirlockDoor::CloseDoor()
{
    if (_locked) return;
    if (uv::Collider* c = _collider.Get()) c->GetObject().SetActive(true);
    if (DoorAnimation* animation = _animation.Get()) animation->CloseDoorAnimation(nullptr, 0);
}
