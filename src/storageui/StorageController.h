#pragma once
// The storage screen at the base: the storage grid (the storage holder's 100 slots, of which the
// first UnlockedSlots are usable), the player's general, safe, weapon and pickaxe slots (drawn by an
// InventoryUIController, whose drag machinery the grid shares), a junk slot and an amount selector.
//
// The screen works on the holder's own array while it is open: every move and the sort change the
// holder at once, so a save taken with the screen open writes exactly what the screen shows.
//
// A move of n units from slot A to slot B (Move), in order:
//   1. refused, with a log line: the same slot, an empty source, a slot that does not exist, a
//      locked storage or safe slot, a kind the slot does not take (either way for a swap), or n
//      outside 1..A's count;
//   2. a part of a stack into or out of a weapon or pickaxe slot: refused (those slots hold whole
//      tools);
//   3. the same item in both: B takes what fits below MaxStack and A keeps the rest; nothing fits:
//      refused;
//   4. the whole stack onto an empty slot or another item: the entries swap (onto the junk slot the
//      junk's old content is thrown away);
//   5. a part onto an empty slot: a new entry of n units; a part onto another item: refused.
// No move loses or creates a unit. A move into or out of a weapon or pickaxe slot re-reads the
// player's weapon and pickaxe.
//
// The info strip names the chosen item and sums it up in the player's language, and writes both
// again at once when the language changes while the screen is open.
#include <cstdint>
#include <memory>
#include <vector>

#include "inventoryui/InventorySlot.h"
#include "inventoryui/InventoryUIController.h"
#include "items/Iinventory.h"
#include "items/InventoryController.h"
#include "items/InventoryItem.h"
#include "platform/content/registry.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"
#include "storageui/NavigationLinks.h"
#include "vocabulary/GameVocabulary.h"

class StorageController : public InventoryController, public Iinventory {
public:
    /// Where a unit lies: a kind of slot and its index (the junk slot is index 0).
    struct Place {
        SlotType kind = SlotType::Storage;
        int32_t index = 0;
    };

    /// The screen part that draws the player's slots and runs the drags.
    uv::Ref<InventoryUIController> playerInventory;
    /// Usable storage slots, counted from index 0 (read from the holder on opening).
    int32_t UnlockedSlots = 12;
    uv::Ref<uv::Label> UsedSlotsText;
    uv::Ref<uv::Label> UnlockedSlotsText;
    /// Background colours of a usable and of a locked storage slot.
    uv::Color StorageSlotOpen{0.25f, 0.3f, 0.4f, 1};
    uv::Color StorageSlotClose{0.12f, 0.12f, 0.12f, 1};
    /// The units a drag moves (the amount selector).
    int32_t StackSwap = 0;
    uv::Ref<uv::Label> ActText;
    uv::Ref<uv::Label> MaxStack;
    /// The two tabs of the player's side, the locked-slot notice and the amount selector.
    uv::ObjectRef PlayerInventory;
    uv::ObjectRef PlayerEquipment;
    uv::ObjectRef LockedPanel;
    uv::ObjectRef StackSeleccion;
    /// What the chosen entry is (shown where the locked notice would be): its name and one line of
    /// kind and figures.
    uv::ObjectRef InfoPanel;
    uv::Ref<uv::Label> ItemName;
    uv::Ref<uv::Label> ItemInfo;
    std::vector<uv::Ref<InventorySlot>> StorageSlots;
    uv::Ref<InventorySlot> JunkSlot;
    /// Keyboard and gamepad focus: the storage grid's object and its columns; the widgets along the
    /// left edge of the player's side, where the focus goes from the grid's right edge.
    uv::ObjectRef StorageGrid;
    int32_t GridColumns = 10;
    std::vector<uv::ObjectRef> SideEdge;

    template <class V>
    void fields(V& v)
    {
        InventoryController::fields(v);
        v("playerInventory", playerInventory);
        v("UnlockedSlots", UnlockedSlots);
        v("UsedSlotsText", UsedSlotsText);
        v("UnlockedSlotsText", UnlockedSlotsText);
        v("StorageSlotOpen", StorageSlotOpen);
        v("StorageSlotClose", StorageSlotClose);
        v("StackSwap", StackSwap);
        v("ActText", ActText);
        v("MaxStack", MaxStack);
        v("PlayerInventory", PlayerInventory);
        v("PlayerEquipment", PlayerEquipment);
        v("LockedPanel", LockedPanel);
        v("StackSeleccion", StackSeleccion);
        v("InfoPanel", InfoPanel);
        v("ItemName", ItemName);
        v("ItemInfo", ItemInfo);
        v("StorageSlots", StorageSlots);
        v("JunkSlot", JunkSlot);
        v("StorageGrid", StorageGrid);
        v("GridColumns", GridColumns);
        v("SideEdge", SideEdge);
    }
    static void operations(uv::Operations<StorageController>& ops);

    StorageController();

    // ---- Iinventory: the storage array and its stacking rule ----
    InventorySlots& Inventory() override { return *storage_; }
    void Inventory(InventorySlots slots) override;
    int32_t AddItem(const uv::AssetRef<Item>& item, int32_t i) override;
    /// Tops up the first unlocked slot holding the item, then empty unlocked slots; returns the
    /// units that found no place (none are thrown away).
    int32_t CheckInventory(InventorySlots& inventory, const uv::AssetRef<Item>& item, int32_t s) override;

    // ---- InventoryController ----
    /// The drag of the shared drag machinery ended: moves StackSwap units (Move).
    void OnEndDrag() override;
    void UpdateSlots() override;
    /// True when every unlocked storage slot holds an item.
    bool isInventoryFull() override;
    /// The amount selector follows the entry chosen on any of the screen's slots.
    void ItemChosen(const std::shared_ptr<InventoryItem>& entry) override { SetStorageItem(entry); }

    /// Moves `n` units (see the top of this file). True when something moved.
    bool Move(Place from, Place to, int32_t n);
    /// Orders the unlocked storage slots by kind, in the holder's array (a stack carried is put
    /// back first).
    void SortInventory();
    /// Throws the junk slot's content away (carried, it is put back first).
    void CleanJunk();
    const std::shared_ptr<InventoryItem>& Junk() const { return junk_; }
    /// Chooses an entry: the amount selector starts at its count.
    void SetStorageItem(const std::shared_ptr<InventoryItem>& entry);
    const std::shared_ptr<InventoryItem>& ActItem() const { return actItem_; }
    void AddStackSwap();
    void RestStackSwap();
    int32_t UsedSlotsCount() const;
    void UpdateSlotsTexts();
    void UpdateAllSlots();
    /// Moves the focus from `from`, a widget of this screen (StorageNavigation.cpp): a storage slot
    /// to the next usable one in the grid (off the grid's right edge: the nearest of SideEdge in
    /// height), any other widget by its links. True always: where nothing fits the focus stays.
    bool MoveFocus(const uv::Selectable& from, const NavigationLinks& links, uv::ui::MoveDirection direction);
    /// The usable storage slot at the right end of the grid row nearest in height to a screen y.
    uv::Selectable* GridEdgeAt(float screenY) const;

    /// Opens the screen: the player's storage context state, the holder's array.
    void Open();
    /// Closes it, hands the player back to walking and saves the game.
    void Close();
    /// Cancel (Escape, the east face button): gives up the stack carried; with none, closes.
    void Cancel();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The element behind a place, or none for a place that does not exist.
    std::shared_ptr<InventoryItem>* Element(Place at);
    bool Locked(Place at) const;
    static bool Takes(SlotType kind, const Item& item);
    void RefreshHand(Place from, Place to);
    void LockSlot(InventorySlot& slot, bool locked);
    /// The focus step from usable storage slot `i`, or none.
    uv::Selectable* GridStep(int32_t i, uv::ui::MoveDirection direction) const;
    /// The usable storage slot `i`, or none.
    uv::Selectable* GridSlot(int32_t i) const;
    int32_t UsableSlots() const;
    /// The info strip's name and line for the chosen entry.
    void ShowItemTexts();

    InventorySlots own_;
    InventorySlots* storage_ = &own_;
    std::shared_ptr<InventoryItem> junk_ = std::make_shared<InventoryItem>();
    std::shared_ptr<InventoryItem> actItem_ = std::make_shared<InventoryItem>();
    uv::ListenerId languageListener_;
};
