/*
 * Brings a row's live children to a wanted count, then sets its width.
 */
#include "player/HeartRow.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

void FitHeartRow(uv::RectTransform* row, const uv::TemplateRef& heart, int hearts, float heartWidth)
{
    if (row == nullptr) return;
    uv::Object& object = row->GetObject();
    std::vector<uv::Object*> live;
    for (size_t i = 0; i < object.Children().size(); ++i) {
        uv::Object* child = object.Child(i);
        if (child != nullptr && !child->IsDestroying()) live.push_back(child);
    }
    // With 3 live hearts and 5 wanted, n runs over 3 and 4 and spawns two; with 5 live and 3
    // wanted, the loop below destroys indexes 4 and 3.
    for (int n = static_cast<int>(live.size()); n < hearts; ++n) {
        if (!heart) {
            uv::log::Warn("no heart template for the row '" + object.Name() + "'");
            break;
        }
        uv::SpawnOptions options;
        options.parent = &object;
        uv::Spawn(heart, options);
    }
    for (int n = static_cast<int>(live.size()) - 1; n >= hearts; --n) {
        object.GetWorld().Destroy(live[static_cast<size_t>(n)]);
    }
    // The width follows the requested count even when a missing template stopped the growth.
    row->sizeDelta.x = static_cast<float>(hearts) * heartWidth;
}
