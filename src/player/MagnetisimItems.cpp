#include "player/MagnetisimItems.h"

#include "platform/registry.h"

UV_REGISTER_COMPONENT(MagnetisimItems);
