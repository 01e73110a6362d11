#pragma once
// The bag: the screen that shows the player's 17 general, 3 safe, 2 weapon and 1 pickaxe slots,
// the hearts, the gold and galactic coins and a description of the chosen item, and moves items
// between slots by dragging (a pointer, or Submit over the focused slot with keyboard and gamepad).
//
// The end of a drag (OnEndDrag), in order:
//   1. no source item, no target, or the target is not under the pointer: the drag is given up;
//   2. the target is the source itself: given up (a stack never merges with itself);
//   3. the slots do not take each other's kinds: given up;
//   4. a locked safe slot (index not below ActiveSafeSlots) as the target: given up, before any
//      weapon or pickaxe is looked at;
//   5. the drop slot: the whole stack goes into the world, marked as dropped by the player (when
//      the world cannot take it, nothing moves); a tool in hand dropped so is put away first;
//   6. a weapon slot involved: the swap, equipping or unequipping the weapon in hand; the pickaxe
//      slot likewise for the pickaxe;
//   7. the same item in both slots: the target fills up to MaxStack and the source keeps the rest
//      (emptied when nothing is left); otherwise the two entries swap.
// A drag given up changes nothing and shows the item in its slot again.
//
// The description panel (InventoryDescription.cpp) describes the chosen slot's item, or the
// player's skin, pet and ultimate ability: the first step shows the short text with the kind's
// figures (melee, ranged, pickaxe, consumable), the more-information button (ChangePanel)
// alternates with the long text; for the skin it steps skin -> pet -> ability -> skin. A
// consumable is used one unit at a time (InventoryUse.cpp) by the panel's Use button or by the
// player's Use action over the focused slot. Closed at the base, the bag saves the game.
//
// Every text is in the player's language (the records hold keys; the panel's and the messages'
// texts come from the language's tables), and a language chosen while the bag is open shows at
// once: the panel, the kind tag and the message line are written again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inventoryui/InventorySlot.h"
#include "inventoryui/UIDragItem.h"
#include "items/IInventoryScreen.h"
#include "items/InventoryController.h"
#include "items/InventoryItem.h"
#include "items/ItemEvent.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"
#include "vocabulary/GameVocabulary.h"

class CharacterSkin;
class Item;
class PlayerPets;
class Ulti;
class Weapon;

class InventoryUIController : public uv::Component, public IInventoryScreen {
public:
    /// The slot-array owner whose general slots are shown (the InventoryPlayer on the canvas).
    uv::Ref<InventoryController> Controller;
    /// Raised at the end of every drag.
    uv::EventHook OnDragFinish;
    /// Raised with the entry chosen on a slot (the store picks its current item by it).
    ItemEvent StoreEvent;
    /// The full and the empty heart rows, and one heart of each.
    uv::Ref<uv::RectTransform> HealthParent;
    uv::Ref<uv::RectTransform> EmptyHealthParent;
    uv::TemplateRef HeartPrefab;
    uv::TemplateRef EmptyHeartPrefab;
    /// Canvas units each heart takes in its row (the rows are sized to their hearts, so that the
    /// mask's fill lines up with them).
    float HeartWidth = 26;
    /// Covers the full hearts as far as health reaches.
    uv::Ref<uv::Image> HealthMask;
    std::vector<uv::Ref<InventorySlot>> GeneralSlots;
    std::vector<uv::Ref<InventorySlot>> SafeSlots;
    /// Background colours of an unlocked and of a locked safe slot.
    uv::Color SafeSlotsOpen{0.25f, 0.4f, 0.3f, 1};
    uv::Color SafeSlotsClose{0.15f, 0.15f, 0.15f, 1};
    std::vector<uv::Ref<InventorySlot>> WeaponSlots;
    uv::Ref<InventorySlot> PickaxeSlots;
    /// The description panel and its long-text part.
    uv::ObjectRef InfoPanel;
    uv::ObjectRef ItemDesc;
    /// Colours of the panel's rarity square by ItemRarity, and of its kind tag by ItemType.
    std::vector<uv::Color> RarityInfoIcons;
    std::vector<uv::Color> TypeTags;
    /// The tags that say a skin, a pet or an ultimate ability is described.
    uv::Ref<uv::Image> SkinTag;
    uv::Ref<uv::Image> PetTag;
    uv::Ref<uv::Image> UltiTag;
    /// Holds one tag per active buff.
    uv::Ref<uv::RectTransform> BuffsParent;
    /// Buff tags by Buffs value; the first two also mark a weapon that slows (0) or speeds (1)
    /// the player while it is used.
    std::vector<uv::TemplateRef> DebufTags;
    /// The player's active buffs, read on opening.
    std::vector<::Buffs> ActBuffs;
    /// Pictures of the player's skin, pet and ultimate ability (buttons that describe them).
    uv::Ref<uv::Image> PlayerSkin;
    uv::Ref<uv::Image> PlayerPet;
    uv::Ref<uv::Image> PlayerUlti;
    uv::Ref<uv::Image> ItemIcon;
    uv::Ref<uv::Image> TagType;
    uv::Ref<uv::Label> TagTypeText;
    uv::Ref<uv::Image> RarityIcon;
    /// The weapon's level ("Lv 2" in the player's language) and the stars of Stars by WeaponLv
    /// (the last entry past the list); empty for items without a level.
    uv::Ref<uv::Label> LevelIcon;
    std::vector<std::string> Stars;
    /// The name of what is described, in the player's language (the record holds its key).
    uv::Ref<uv::Label> ItemName;
    uv::Ref<uv::Label> ShortDesc;
    uv::Ref<uv::Label> LongDesc;
    /// The more-information button's label: what its next press shows.
    uv::Ref<uv::Label> MoreInfoText;
    /// Melee figures: damage and speed (1 - UseDelay), the speed tag under the tag parent.
    uv::ObjectRef WeaponStats;
    uv::Ref<uv::RectTransform> Melee_TagParent;
    uv::Ref<uv::Label> Melee_Damage;
    uv::Ref<uv::Label> Melee_Speed;
    /// Ranged figures: damage with the bullet's, speed, magazine.
    uv::ObjectRef RangeStats;
    uv::Ref<uv::RectTransform> Range_TagParent;
    uv::Ref<uv::Label> Range_Damage;
    uv::Ref<uv::Label> Range_Speed;
    uv::Ref<uv::Label> Range_Ammo;
    uv::ObjectRef PickaxeStats;
    uv::Ref<uv::RectTransform> Pickaxe_TagParent;
    uv::Ref<uv::Label> Pickaxe_Tier;
    /// Consumable: its effects, how long they last, and the line said when a use is refused.
    uv::ObjectRef ConsumableStats;
    uv::Ref<uv::Label> Consumable_Effects;
    uv::Ref<uv::Label> Consumable_DurationTime;
    uv::Ref<uv::Label> UseMessage;
    /// Seconds (game time) the refusal line stays.
    float UseMessageSeconds = 2;
    /// The skin, pet and ability panel.
    uv::ObjectRef GeneralSkinInfo;
    uv::Ref<uv::Label> CoinAmount;
    uv::Ref<uv::Label> GalacticAmount;
    uv::Ref<UIDragItem> DragItem;
    /// The grid inside the store: general slots only.
    bool isStore = false;
    /// The bag itself: closing it at the base saves the game (not the storage's player side).
    bool saveOnClose = false;

    template <class V>
    void fields(V& v)
    {
        v("Controller", Controller);
        v("OnDragFinish", OnDragFinish);
        v("StoreEvent", StoreEvent);
        v("HealthParent", HealthParent);
        v("EmptyHealthParent", EmptyHealthParent);
        v("HeartPrefab", HeartPrefab);
        v("EmptyHeartPrefab", EmptyHeartPrefab);
        v("HeartWidth", HeartWidth);
        v("HealthMask", HealthMask);
        v("GeneralSlots", GeneralSlots);
        v("SafeSlots", SafeSlots);
        v("SafeSlotsOpen", SafeSlotsOpen);
        v("SafeSlotsClose", SafeSlotsClose);
        v("WeaponSlots", WeaponSlots);
        v("PickaxeSlots", PickaxeSlots);
        v("InfoPanel", InfoPanel);
        v("ItemDesc", ItemDesc);
        v("RarityInfoIcons", RarityInfoIcons);
        v("TypeTags", TypeTags);
        v("SkinTag", SkinTag);
        v("PetTag", PetTag);
        v("UltiTag", UltiTag);
        v("BuffsParent", BuffsParent);
        v("DebufTags", DebufTags);
        v("PlayerSkin", PlayerSkin);
        v("PlayerPet", PlayerPet);
        v("PlayerUlti", PlayerUlti);
        v("ItemIcon", ItemIcon);
        v("TagType", TagType);
        v("TagTypeText", TagTypeText);
        v("RarityIcon", RarityIcon);
        v("LevelIcon", LevelIcon);
        v("Stars", Stars);
        v("ItemName", ItemName);
        v("ShortDesc", ShortDesc);
        v("LongDesc", LongDesc);
        v("MoreInfoText", MoreInfoText);
        v("WeaponStats", WeaponStats);
        v("Melee_TagParent", Melee_TagParent);
        v("Melee_Damage", Melee_Damage);
        v("Melee_Speed", Melee_Speed);
        v("RangeStats", RangeStats);
        v("Range_TagParent", Range_TagParent);
        v("Range_Damage", Range_Damage);
        v("Range_Speed", Range_Speed);
        v("Range_Ammo", Range_Ammo);
        v("PickaxeStats", PickaxeStats);
        v("Pickaxe_TagParent", Pickaxe_TagParent);
        v("Pickaxe_Tier", Pickaxe_Tier);
        v("ConsumableStats", ConsumableStats);
        v("Consumable_Effects", Consumable_Effects);
        v("Consumable_DurationTime", Consumable_DurationTime);
        v("UseMessage", UseMessage);
        v("UseMessageSeconds", UseMessageSeconds);
        v("GeneralSkinInfo", GeneralSkinInfo);
        v("CoinAmount", CoinAmount);
        v("GalacticAmount", GalacticAmount);
        v("DragItem", DragItem);
        v("isStore", isStore);
        v("saveOnClose", saveOnClose);
    }
    static void operations(uv::Operations<InventoryUIController>& ops);

    /// Shows the model again: slots, safe-slot locks, hearts and coins.
    void Refresh();

    // ---- IInventoryScreen ----
    void OnEndDrag() override;
    void BindSlots(SlotType kind, const InventorySlots& model) override;

    // ---- what the slots call ----
    /// With no drag running, starts one from `slot` (when it holds an item); during a drag, makes
    /// `slot` the drop target (none clears it).
    void SetItemSlot(InventorySlot* slot);
    /// Clears the drop target if it is `slot`.
    void ClearTarget(const InventorySlot* slot);
    /// The pointer moved during a drag: the drag icon follows.
    void DragTo(uv::Vec2 screen);
    /// Submit over a focused slot: picks its item up, or puts the carried item down there.
    void SubmitSlot(InventorySlot* slot);
    /// Gives up the drag in progress (Cancel while carrying an item).
    void CancelDrag();
    /// Ends the drag for a slot-array owner that applied the move itself (the storage): a move that
    /// did not happen shows the item in its slot again.
    void CloseDrag(bool moved) { moved ? FinishDrag() : GiveUp(); }
    // ---- the description panel (InventoryDescription.cpp) ----
    /// Chooses the entry (pointer down, Submit): describes it and raises StoreEvent with it.
    void SetActiveItem(const std::shared_ptr<InventoryItem>& entry);
    /// Describes the entry (also when the focus comes to its slot); an empty one hides the panel.
    void Describe(const std::shared_ptr<InventoryItem>& entry);
    /// Describes the player's skin, then (ChangePanel) its pet and ability in turn.
    void SetActiveItem(const CharacterSkin* skin);
    /// The pictures' buttons: describes the skin (0), the pet (1) or the ability (2) and goes on
    /// from there.
    void DescribeSkinInfo(int which);
    /// Rarity, kind tag, icon, name and level of the item described, then ChangePanel.
    void SetDescPanel();
    /// The more-information button: the long text, or the short text with the kind's figures;
    /// for the skin the next of skin, pet and ability.
    void ChangePanel();
    /// The pictures of the player's skin, pet and ability.
    void SetPlayerSkins();
    /// The Change button beside the skin, pet or ability just described: the player puts on the
    /// next one of that kind it has unlocked (in unlock order, round again), and the panel and the
    /// pictures show it. With nothing else unlocked the panel says so.
    void EquipNextLook();
    /// Which of skin (0), pet (1) and ability (2) the panel shows now (-1: none of them).
    int32_t ShownLook() const { return shownLook_; }
    /// One tag per buff of ActBuffs under BuffsParent.
    void UpdateBuffsIcons();

    // ---- using a consumable (InventoryUse.cpp) ----
    /// The Use button: one unit of the consumable described.
    void UseActiveItem();
    /// One unit of the consumable in `slot`: true when it was used (the unit leaves the slot, the
    /// hearts and the panel are redrawn); a refusal says why on the panel.
    bool UseSlot(InventorySlot* slot);

    // ---- what the panel describes (none of each while it is hidden) ----
    uv::AssetRef<Item> actItem;
    /// The skin, pet and ability described; the catalogue's "none" entries stand for what the
    /// player has not got.
    const CharacterSkin* actSkin = nullptr;
    const PlayerPets* actPet = nullptr;
    const Ulti* actUlti = nullptr;
    /// Which of skin (0), pet (1) and ability (2) the next step for the skin shows.
    int32_t actSkinInfo = 0;
    /// False: the next ChangePanel shows the long text; true: the short text and the kind's panel.
    bool panel = false;
    /// The speed tag shown in a weapon panel, or none.
    uv::ObjectRef VelMovBuff;

    /// One line about an item for screens without the whole panel (the storage): its kind and
    /// figures, "Pickaxe - tier 2", "Ore - 23 of 99 - sells for 3 gold each", in the player's
    /// language.
    static std::string Summary(const Item& item, int32_t count);
    /// The name of an item kind in the player's language ("Ore").
    static std::string KindText(ItemType kind);
    /// Writes the panel's texts and the message line again as they are, in the language now in
    /// force.
    void ShowTextsAgain();

    /// Hearts: one per two points of maximum health in the full and the empty rows, and the mask
    /// over the full ones at health / maximum.
    void SetHealth(int32_t health, int32_t maxHealth);

    bool IsDrag() const { return isDrag_; }
    InventorySlot* FirstItem() const { return first_.Get(); }
    InventorySlot* SecondItem() const { return second_.Get(); }
    /// The screen slots of a kind (the pickaxe slot as a list of one).
    std::vector<InventorySlot*> Slots(SlotType kind) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool ItemsValid() const;
    bool SlotAllowItems() const;
    bool TargetLocked() const;
    /// Puts the dragged item back in its slot and ends the drag.
    void GiveUp();
    void FinishDrag();
    void SwapItems();
    void MergeItems();
    bool DropIntoWorld();
    bool MovesWeapon() const;
    bool MovesPickaxe() const;
    void EquipAfterWeaponMove();
    void UnequipPickaxeIfMoved();
    /// The model array behind a kind of slot, or none.
    InventorySlots* Model(SlotType kind) const;
    /// Sets element `i` of the array behind `slot` to `entry`.
    void Store(const InventorySlot& slot, int32_t i, std::shared_ptr<InventoryItem> entry) const;
    void ShowCoins();
    void ShowSafeLocks();
    /// The focus came to another slot: the panel describes it.
    void FollowFocus();
    /// True when `slot` is one of this screen's own slots.
    bool Owns(const InventorySlot& slot) const;
    void ShowItemHeader(const Item& item);
    void ShowKindPanel(const Item& item);
    void ShowSkinInfo();
    /// Puts DebufTags[0] or [1] under `parent` for a tool that changes the speed while used.
    void ShowSpeedTag(const Weapon& tool, uv::RectTransform* parent);
    /// Shows the text of `key` on the message line for UseMessageSeconds (an empty key clears it).
    void ShowUseMessage(const std::string& key);
    /// The slot showing the entry described, or none.
    InventorySlot* DescribedSlot() const;
    void SaveIfAtBase() const;

    /// The entry described (the slot's own, shared with the model).
    std::shared_ptr<InventoryItem> actEntry_;
    int32_t shownLook_ = -1;
    uv::Ref<InventorySlot> focusedSlot_;
    /// The focus the screen opened with has been seen (it describes nothing: only a move does).
    bool focusSeen_ = false;
    uv::ListenerId useListener_;
    uv::ListenerId languageListener_;
    double useMessageUntil_ = -1;
    std::string useMessageKey_;

    uv::Ref<InventorySlot> first_;
    uv::Ref<InventorySlot> second_;
    bool isDrag_ = false;
    /// The drag runs from the keyboard or gamepad: the icon follows the focus.
    bool focusDrag_ = false;
};
