/*
 * Registers the spikes component with the content registry; its behaviour is in the header.
 */
#include "demo/DemoSpikes.h"

#include "platform/content/registry.h"

UV_REGISTER_COMPONENT(DemoSpikes);
