/*
 * Fills the store with offers when the component wakes. The last biome reached picks the tables,
 * each of these is rolled, and each drop's template is resolved to an item record before the store
 * takes it. A drop that gives no record is skipped and the others still go in.
 */
#include "store/StorePoolController.h"

#include <exception>

#include "localization/Text.h"
#include "platform/content/content_error.h"
#include "platform/core/log.h"
#include "progress/LevelsProgressManager.h"

UV_REGISTER_COMPONENT(StorePoolController);

void StorePoolController::Awake()
{
    const LevelsProgressManager* progress = LevelsProgressManager::current();
    // Without a progress manager the roll counts as biome 0.
    RollOffers(progress != nullptr ? progress->LastBiome : 0);
}

// Reads the record's path from the template's JSON without building the object. The first
// ItemObject component decides: if it has no item text, the loop ends and the error below is
// logged. A template without a components array gives none, with no log.
uv::AssetRef<Item> StorePoolController::RecordOf(const uv::TemplateRef& object)
{
    if (!object) return {};
    const uv::Json& root = object.tmpl->root;
    auto components = root.find("components");
    if (components == root.end() || !components->is_array()) return {};
    for (const uv::Json& component : *components) {
        auto type = component.find("type");
        if (type == component.end() || *type != "ItemObject") continue;
        auto fields = component.find("fields");
        if (fields == component.end()) break;
        auto item = fields->find("item");
        if (item == fields->end() || !item->is_string()) break;
        try {
            // A failed load is caught here, so one bad record costs one offer and not the whole
            // roll.
            return {uv::resources::Load<Item>(item->get<std::string>())};
        } catch (const std::exception& e) {
            uv::log::Error("StorePoolController: the offer " + object.tmpl->path + " names a record that cannot be read: " + e.what());
            return {};
        }
    }
    uv::log::Error("StorePoolController: the offer " + object.tmpl->path + " is not an item (no ItemObject with an item)");
    return {};
}

void StorePoolController::RollOffers(int32_t lastBiome)
{
    StoreController* store = Store.Get();
    if (store == nullptr) {
        uv::log::Warn("StorePoolController: no store to fill");
        return;
    }
    // Emptied before anything is added, so a second roll replaces the offers; without a shopkeeper
    // the store stays empty.
    store->Inventory(InventorySlots(StoreController::kOfferSlots));
    if (!store->storeNpc) return;
    StorePools = store->storeNpc->StorePools;
    if (uv::Label* name = StoreName.Get()) name->SetText(Corvanel::Localization::Text(store->storeNpc->Name));
    for (const BiomeStorePool& pool : StorePools) {
        // Tables add up: at last biome 2, those for biomes 0, 1 and 2 are all rolled.
        if (pool.Biome > lastBiome || !pool.Pool) continue;
        for (const ItemDropObject& drop : pool.Pool->GetItems()) {
            if (!drop._object) continue;
            if (uv::AssetRef<Item> record = RecordOf(drop._object)) store->AddItem(record, drop._stack);
        }
    }
}
