/*
 * Registers the marker component MagnetisimItems, which has no methods to define.
 */
#include "player/MagnetisimItems.h"

#include "platform/content/registry.h"

UV_REGISTER_COMPONENT(MagnetisimItems);
