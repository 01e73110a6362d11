#include "flow/DontDestroyOnLoad.h"

#include "platform/registry.h"
#include "platform/world.h"

UV_REGISTER_COMPONENT(DontDestroyOnLoad);

void DontDestroyOnLoad::OnEnable()
{
    GetObject().GetWorld().MarkPersistent(&GetObject());
}
