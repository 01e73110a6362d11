#include "demo/DemoSpikes.h"

#include "platform/registry.h"

UV_REGISTER_COMPONENT(DemoSpikes);
