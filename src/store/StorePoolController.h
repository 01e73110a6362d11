#pragma once
// Rolls the store's offers once, when the store is made (each time the base is loaded): every offer
// table of the shopkeeper whose biome the player has reached is rolled, and each result becomes an
// offer of the record its template stands for, with the result's units.
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"
#include "store/StoreController.h"
#include "store/StoreNPC.h"

class StorePoolController : public uv::Component {
public:
    /// The shopkeeper's tables, copied when the offers are rolled.
    std::vector<BiomeStorePool> StorePools;
    uv::Ref<StoreController> Store;
    uv::Ref<uv::Label> StoreName;

    template <class V>
    void fields(V& v)
    {
        v("Store", Store);
        v("StoreName", StoreName);
    }

    /// Replaces the offers by those of the tables for biomes up to `lastBiome`.
    void RollOffers(int32_t lastBiome);
    /// The record a dropped item's template stands for (its ItemObject's item), or none.
    static uv::AssetRef<Item> RecordOf(const uv::TemplateRef& object);

protected:
    void Awake() override;
};
