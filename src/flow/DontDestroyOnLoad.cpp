/*
 * Marks its object persistent in the world at each activation.
 */
#include "flow/DontDestroyOnLoad.h"

#include "platform/content/registry.h"
#include "platform/core/world.h"

UV_REGISTER_COMPONENT(DontDestroyOnLoad);

void DontDestroyOnLoad::OnEnable()
{
    GetObject().GetWorld().MarkPersistent(&GetObject());
}
