#include "player/BulletImpact.h"

#include "platform/registry.h"
#include "platform/world.h"

UV_REGISTER_COMPONENT(BulletImpact);

void BulletImpact::OnEnable()
{
    Invoke("Remove", [this] { GetObject().GetWorld().Destroy(&GetObject()); }, Lifetime);
}
