/*
 * Logs the object's name and the event's pointer id for each press.
 */
#include "flow/MultiTouchDebug.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"

UV_REGISTER_COMPONENT(MultiTouchDebug);

void MultiTouchDebug::OnPointerDown(uv::PointerEvent& event)
{
    uv::log::Info(GetObject().Name() + " pointer id " + std::to_string(event.pointerId));
}
