/*
 * Authored calls are started before the code listeners receive the entry.
 */
#include "items/ItemEvent.h"

void ItemEvent::Invoke(const std::shared_ptr<InventoryItem>& entry) const
{
    authored_.InvokeCalls(uv::Argument{});
    listeners_.Invoke(entry);
}
