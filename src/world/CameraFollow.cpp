#include "world/CameraFollow.h"

#include "platform/object.h"
#include "platform/world.h"

UV_REGISTER_COMPONENT(CameraFollow);

void CameraFollow::LateUpdate()
{
    if (!Target) Target = GetObject().GetWorld().FindWithTag("Player");
    if (uv::Object* target = Target.Get()) GetObject().SetPosition(target->Position() + Offset);
}
