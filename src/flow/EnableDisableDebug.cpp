/*
 * Writes an info line with the object's name whenever the component is enabled or disabled.
 */
#include "flow/EnableDisableDebug.h"

#include "platform/core/log.h"
#include "platform/core/object.h"

UV_REGISTER_COMPONENT(EnableDisableDebug);

void EnableDisableDebug::OnEnable() { uv::log::Info("object Enabled: " + GetObject().Name()); }
void EnableDisableDebug::OnDisable() { uv::log::Info("object Disable: " + GetObject().Name()); }
