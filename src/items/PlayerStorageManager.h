#pragma once
// The contents of the base's storage for the whole run: 100 slots, of which the first
// `UnlockedSlots` are usable. The storage screen works on the slots while it is open and the save
// manager writes and reads both fields; the holder itself only registers as the one instance.
#include <cstddef>
#include <cstdint>

#include "flow/SingletonManager.h"
#include "items/InventoryItem.h"
#include "platform/content/registry.h"

class PlayerStorageManager : public SingletonManager<PlayerStorageManager> {
public:
    static constexpr size_t kStorageSlots = 100;

    /// The storage slots, each an empty entry to begin with.
    InventorySlots PlayerStorageInventory;
    /// How many storage slots are usable.
    int32_t UnlockedSlots = 12;

    PlayerStorageManager();

    template <class V>
    void fields(V& v)
    {
        v("UnlockedSlots", UnlockedSlots);
    }

protected:
    void Awake() override { init(); }
};
