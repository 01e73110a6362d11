/*
 * Swaps what hangs under a pivot for a fresh copy of a template, and switches objects on or off
 * through references that may be empty. The pivot is cleared before the template is tested, so a
 * missing visual leaves it bare.
 */
#include "player/WeaponVisuals.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace WeaponVisuals {

uv::Object* Replace(const uv::ObjectRef& pivotRef, const uv::TemplateRef& visual)
{
    uv::Object* pivot = pivotRef.Get();
    if (pivot == nullptr) return nullptr;
    // Children are collected first, so destroying them cannot disturb the walk by index.
    std::vector<uv::Object*> old;
    for (size_t i = 0; i < pivot->ChildCount(); ++i) {
        if (uv::Object* child = pivot->Child(i)) old.push_back(child);
    }
    for (uv::Object* child : old) pivot->GetWorld().Destroy(child);
    if (!visual) {
        uv::log::Warn("WeaponVisuals: the weapon has no visual for '" + pivot->Name() + "'");
        return nullptr;
    }
    uv::SpawnOptions options;
    options.parent = pivot;
    uv::Object* copy = uv::Spawn(visual, options);
    copy->SetActive(true);
    return copy;
}

void Show(const uv::ObjectRef& object, bool show)
{
    if (uv::Object* o = object.Get()) o->SetActive(show);
}

}  // namespace WeaponVisuals
