/*
 * Climbs from a panel to its outermost parent, then switches off and records the selectables
 * elsewhere in that tree.
 */
#include "platform/ui/focus_hold.h"

#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace uv {

void FocusHold::Hold(Object& panel)
{
    // Otherwise selectables under the new panel that an earlier hold switched off would stay off.
    Release();
    Object* root = &panel;
    while (root->Parent() != nullptr) root = root->Parent();
    for (Selectable* s : root->GetComponentsInChildren<Selectable>(true)) {
        bool inPanel = false;
        for (const Object* up = &s->GetObject(); up != nullptr && !inPanel; up = up->Parent()) inPanel = up == &panel;
        // Selectables already off are not recorded, so Release leaves them off.
        if (inPanel || !s->interactable) continue;
        s->SetInteractable(false);
        held_.emplace_back(s);
    }
    panel_ = &panel;
}

void FocusHold::Release()
{
    for (const Ref<Selectable>& held : held_) {
        if (Selectable* s = held.Get()) s->SetInteractable(true);
    }
    held_.clear();
    panel_ = nullptr;
}

}  // namespace uv
