#pragma once
// What the equip steps of the attacking and mining states share: the held weapon's visual under
// its pivot, and showing or hiding a pivot.
#include "platform/content/resources.h"
#include "platform/core/handle.h"

namespace WeaponVisuals {
/// Removes what hangs under `pivot` and spawns one active copy of `visual` there. Returns the copy
/// (none without a pivot or a template).
uv::Object* Replace(const uv::ObjectRef& pivot, const uv::TemplateRef& visual);
/// Shows or hides an object, when there is one.
void Show(const uv::ObjectRef& object, bool show);
}  // namespace WeaponVisuals
