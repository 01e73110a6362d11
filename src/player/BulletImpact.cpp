/*
 * Enabling the object schedules its own destruction, Lifetime seconds later.
 */
#include "player/BulletImpact.h"

#include "platform/content/registry.h"
#include "platform/core/world.h"

UV_REGISTER_COMPONENT(BulletImpact);

void BulletImpact::OnEnable()
{
    Invoke("Remove", [this] { GetObject().GetWorld().Destroy(&GetObject()); }, Lifetime);
}
