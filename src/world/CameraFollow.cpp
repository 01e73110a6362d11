/*
 * Searches for the "Player" tag in each LateUpdate while Target is empty, so a player that appears
 * later is still picked up.
 */
#include "world/CameraFollow.h"

#include "platform/core/object.h"
#include "platform/core/world.h"

UV_REGISTER_COMPONENT(CameraFollow);

void CameraFollow::LateUpdate()
{
    if (!Target) Target = GetObject().GetWorld().FindWithTag("Player");
    if (uv::Object* target = Target.Get()) GetObject().SetPosition(target->Position() + Offset);
}
