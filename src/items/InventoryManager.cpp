/*
 * Keeps the player's slot arrays and settles where added units go. Adding to the general, weapon
 * or unlocked safe slots ends in Stack, which changes the array and hands what finds no slot
 * through ReturnToWorld to PutIntoWorld; the count passed back up is what neither could take. The
 * pickaxe bypasses this and replaces its slot. Pick-ups arrive through the listener that Listen
 * adds to the shared observer, which requires this instance to be the registered one and is undone
 * in OnDestroy.
 */
#include "items/InventoryManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "flow/Arguments.h"
#include "flow/GameManager.h"
#include "flow/ScriptsTools.h"
#include "platform/content/content_error.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

UV_REGISTER_COMPONENT(InventoryManager);

namespace {

using ObserverArgument = uv::AssetRef<InventoryObserver>;

// The game manager adds the inventory manager to its own object, in its place among the services,
// with the loot observer that every dropped item shares.
[[maybe_unused]] const bool g_inventoryManagerService = GameManager::RegisterService(
    GameManager::Service::InventoryManager, "InventoryManager", [](GameManager& gm, uv::Object& o) {
        // The cast gives none both for an unset setting and for one of another kind; both fall
        // back to the shared observer, but only the wrong kind is logged as an error.
        ObserverArgument observer{std::dynamic_pointer_cast<InventoryObserver>(gm.DefaultGeneralInvetoryObserver.asset)};
        if (!observer) {
            if (gm.DefaultGeneralInvetoryObserver) {
                uv::log::Error("GameManager: DefaultGeneralInvetoryObserver is not an InventoryObserver; using " +
                               std::string(InventoryObserver::kSharedPath));
            }
            observer.asset = uv::resources::Load<InventoryObserver>(InventoryObserver::kSharedPath);
        }
        ScriptsTools::AddComponent<InventoryManager>(o, observer)->init();
    });

// A game-manager setting of a record kind, or none (with an error when it holds another kind).
template <class T>
uv::AssetRef<T> Setting(const uv::AssetRef<uv::Asset>& asset, const char* field)
{
    uv::AssetRef<T> out{std::dynamic_pointer_cast<T>(asset.asset)};
    if (asset && !out) uv::log::Error(std::string("GameManager: ") + field + " '" + asset->assetPath + "' is of another kind");
    return out;
}

std::string NameOf(const Item& item)
{
    return item.assetPath.empty() ? (item.Name.empty() ? std::string("an item") : item.Name) : item.assetPath;
}

}  // namespace

// The argument is looked up by its exact type, so it must be passed as ObserverArgument; without
// one the observer starts as none and can still come from the content field.
InventoryManager::InventoryManager() : inventoryObserver(Arguments<ObserverArgument>::First.value_or(ObserverArgument{})) {}

void InventoryManager::Awake()
{
    // Placed in content the manager sets itself up; the game manager calls init itself when it adds
    // the component in code, and a second init does nothing.
    init();
}

void InventoryManager::init()
{
    // Registration comes first because Listen turns away an instance that is not current().
    SingletonManager<InventoryManager>::init();
    Listen();
}

void InventoryManager::OnEnable()
{
    Listen();
    // The starting equipment of the game manager, given on activation (a loaded save overwrites it).
    GameManager* gm = GameManager::current();
    // A second instance, or one running without a game manager, hands out no equipment.
    if (current() != this || gm == nullptr) return;
    AddStartingEquipment({Setting<Weapon>(gm->DefalutWeapons[0], "DefalutWeapons[0]"),
                          Setting<Weapon>(gm->DefalutWeapons[1], "DefalutWeapons[1]")},
                         Setting<Pickaxe>(gm->DefaultPickaxe, "DefaultPickaxe"));
}

void InventoryManager::Listen()
{
    // A listener id that is already set means the observer calls this manager; adding another
    // would stack each pick-up twice.
    if (current() != this || lootListener_) return;
    if (!inventoryObserver) {
        uv::log::Warn("InventoryManager: no loot observer; picked-up items cannot reach the inventory");
        return;
    }
    lootListener_ = inventoryObserver->OnItemLoot.Add([this](uv::AssetRef<Item> item, int32_t i) { AddItem(item, i); });
}

void InventoryManager::OnDestroy()
{
    // The observer is a shared asset that outlives the manager: leave no call to a component that
    // is gone.
    if (inventoryObserver && lootListener_) inventoryObserver->OnItemLoot.Remove(lootListener_);
}

int32_t InventoryManager::AddItem(const uv::AssetRef<Item>& item, int32_t i)
{
    return CheckInventory(inventory, item, i);
}

int32_t InventoryManager::AddWeapon(const uv::AssetRef<Weapon>& w)
{
    // The 0 asks for one unit. With MaxStack 1, a second copy of the same weapon finds no stack
    // with room and takes the other slot; with both slots taken it goes into the world.
    return CheckInventory(WeaponInventory, uv::AssetRef<Item>{w.asset}, 0);
}

void InventoryManager::AddPickaxe(const uv::AssetRef<Pickaxe>& p)
{
    // The array is public and may have been replaced by an empty one, where index 0 would be out
    // of bounds.
    if (PickaxeSlot.empty()) PickaxeSlot.resize(kPickaxeSlots);
    PickaxeSlot[0] = std::make_shared<InventoryItem>(uv::AssetRef<Item>{p.asset}, 0);
}

int32_t InventoryManager::AddSafe(const uv::AssetRef<Item>& i, int32_t s)
{
    // Gives the count Stack would work with: 0 for no item or a negative s, 1 for s = 0, otherwise
    // s. Leaving here also keeps a negative slot count from turning into a huge size_t below.
    if (ActiveSafeSlots <= 0) return i && s >= 0 ? std::max(s, 1) : 0;
    // Only the unlocked slots take items, as on the inventory screen.
    const size_t unlocked = std::min(SafeInventory.size(), static_cast<size_t>(ActiveSafeSlots));
    return Stack(std::span(SafeInventory).first(unlocked), i, s);
}

int32_t InventoryManager::CheckInventory(InventorySlots& slots, const uv::AssetRef<Item>& item, int32_t s)
{
    return Stack(std::span(slots), item, s);
}

int32_t InventoryManager::Stack(std::span<std::shared_ptr<InventoryItem>> slots, const uv::AssetRef<Item>& item,
                                int32_t s)
{
    if (!item) {
        uv::log::Warn("InventoryManager: asked to add no item; nothing added");
        return 0;
    }
    if (s < 0) {
        uv::log::Error("InventoryManager: asked to add " + std::to_string(s) + " of " + NameOf(*item) +
                       "; a count below 0 adds nothing");
        return 0;
    }
    const int32_t units = s == 0 ? 1 : s;
    const int32_t maxStack = item->MaxStack;
    auto firstEmpty = [&]() { return std::find_if(slots.begin(), slots.end(), IsEmptySlot); };
    auto placeNew = [&](auto at, int32_t count) {
        const auto index = static_cast<int32_t>(at - slots.begin());
        *at = std::make_shared<InventoryItem>(item, index, count);
    };

    // Records are compared by address, so two records with equal fields do not share a stack. This
    // search runs before the one for an empty slot, so a partial stack at index 5 wins over an
    // empty slot at index 0.
    auto partial = std::find_if(slots.begin(), slots.end(), [&](const std::shared_ptr<InventoryItem>& e) {
        return e != nullptr && e->item.get() == item.get() && e->stack < maxStack;
    });
    if (partial != slots.end()) {
        InventoryItem& entry = **partial;
        // Summed in 64 bits, since two large int32_t counts could overflow.
        const int64_t total = static_cast<int64_t>(entry.stack) + units;
        if (total <= maxStack) {
            entry.AddStack(units);
            return 0;
        }
        entry.FillStack();
        // With MaxStack 10, a stack of 8 and 5 units, total is 13: the stack is filled to 10 and 3
        // are left over. The stack was below MaxStack, so the excess is smaller than units and
        // fits int32_t.
        const auto excess = static_cast<int32_t>(total - maxStack);
        if (auto empty = firstEmpty(); empty != slots.end()) {
            placeNew(empty, excess);
            return 0;
        }
        return ReturnToWorld(item, excess);
    }
    if (auto empty = firstEmpty(); empty != slots.end()) {
        placeNew(empty, units);
        return 0;
    }
    return ReturnToWorld(item, units);
}

int32_t InventoryManager::ReturnToWorld(const uv::AssetRef<Item>& item, int32_t units)
{
    uv::log::Info("Player Inventory full");
    return PutIntoWorld(item, units);
}

int32_t InventoryManager::PutIntoWorld(const uv::AssetRef<Item>& item, int32_t units)
{
    if (!item) return units;
    const std::string what = std::to_string(units) + " of " + NameOf(*item);
    if (!item->itemObject) {
        uv::log::Error("InventoryManager: cannot put " + what + " into the world: the item has no world object (itemObject); "
                       "the units are not taken");
        return units;
    }
    uv::Object* player = GetObject().GetWorld().FindWithTag(kPlayerTag);
    if (player == nullptr) {
        uv::log::Warn("InventoryManager: cannot put " + what + " into the world: no object tagged \"Player\" to drop it at; "
                      "the units are not taken");
        return units;
    }
    // Marked as dropped by the player, so the magnet does not pull it straight back in.
    uv::Json fields = uv::Json::object();
    fields["wasDrop"] = true;
    // The whole count travels in one object, so 13 units come back as a single drop.
    fields["PrevStack"] = units;
    uv::Json dropped = uv::Json::object();
    dropped["path"] = "";
    dropped["component"] = "ItemObject";
    dropped["fields"] = std::move(fields);
    const uv::Json overrides = uv::Json::array({std::move(dropped)});
    uv::SpawnOptions options;
    options.position = player->Position();
    options.rotation = 0.0f;
    // Only the address is stored, so overrides has to stay alive until Spawn returns.
    options.overrides = &overrides;
    options.overridesFile = "InventoryManager (item back into the world)";
    try {
        uv::Spawn(item->itemObject, options);
    } catch (const uv::ContentError& e) {
        // A broken world object must not end the pick-up or drop that led here; the caller gets
        // the full count back instead.
        uv::log::Error("InventoryManager: cannot put " + what + " into the world: its world object cannot be spawned (" +
                       e.what() + "); the units are not taken");
        return units;
    }
    return 0;
}

void InventoryManager::ResetInvetory()
{
    // Old entries are released, not emptied: whoever else shares one, such as a screen slot, still
    // sees its item.
    inventory = InventorySlots(kGeneralSlots);
}

bool InventoryManager::InventoryHasSpace(const Item* item) const
{
    // With a null item only an empty slot counts as space.
    return std::any_of(inventory.begin(), inventory.end(), [item](const std::shared_ptr<InventoryItem>& e) {
        return IsEmptySlot(e) || (item != nullptr && e->item.get() == item && e->stack < item->MaxStack);
    });
}

int32_t InventoryManager::RoomFor(const Item& item) const
{
    // At least 1, because Stack puts units into an empty slot even when MaxStack is 0.
    const int32_t max = std::max(item.MaxStack, 1);
    int32_t room = 0;
    for (const auto& e : inventory) {
        // With MaxStack 10, two empty slots and a stack of 7 give 10 + 10 + 3 = 23. The empty test
        // comes first, so a missing element is not dereferenced.
        if (IsEmptySlot(e)) room += max;
        else if (e->item.get() == &item && e->stack < max) room += max - e->stack;
    }
    return room;
}

void InventoryManager::AddStartingEquipment(const std::array<uv::AssetRef<Weapon>, kWeaponSlots>& weapons,
                                            const uv::AssetRef<Pickaxe>& pickaxe)
{
    for (const auto& weapon : weapons) {
        // The position in the setting is not kept: with only weapons[1] set and empty weapon
        // slots, it lands in slot 0.
        if (weapon) AddWeapon(weapon);
    }
    if (pickaxe) AddPickaxe(pickaxe);
}
