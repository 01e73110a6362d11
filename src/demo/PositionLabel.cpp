/*
 * Writes the target's x and y into the label on the same object in LateUpdate, or a dash while
 * there is no target.
 */
#include "demo/PositionLabel.h"

#include <cstdio>

#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

UV_REGISTER_COMPONENT(PositionLabel);

void PositionLabel::LateUpdate()
{
    // Tried again on each call until the name is found, so the target may appear later than the
    // label.
    if (!target && !targetName.empty()) target = GetObject().GetWorld().FindByName(targetName);
    auto* label = GetComponent<uv::Label>();
    if (label == nullptr) return;
    if (uv::Object* t = target.Get()) {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "x %.1f  y %.1f", static_cast<double>(t->Position().x),
                      static_cast<double>(t->Position().y));
        label->text = buf;
    } else {
        label->text = "-";
    }
}
