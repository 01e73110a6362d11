// The bag's description panel: the item chosen (rarity, kind tag, icon, name, level, short and
// long text, the figures of its kind), or the player's skin, pet and ultimate ability in turn; the
// pictures of those three and the buff tags. Every text is in the player's language: the records
// hold keys, the panel's own texts come from the bag's and the items' tables.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "inventoryui/InventoryUIController.h"
#include "items/CharacterSkin.h"
#include "items/Consumable.h"
#include "items/ItemDataBase.h"
#include "items/MeleeWeapon.h"
#include "items/Pickaxe.h"
#include "items/PlayerPets.h"
#include "items/PlayerUnlocks.h"
#include "items/RangeWeapon.h"
#include "items/Ulti.h"
#include "localization/Text.h"
#include "platform/content/enum_names.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/PlayerManager.h"

using Corvanel::Localization::Format;
using Corvanel::Localization::Text;

namespace {

void Show(const uv::ObjectRef& ref, bool show)
{
    if (uv::Object* object = ref.Get()) object->SetActive(show);
}

template <class W>
void ShowWidget(const uv::Ref<W>& ref, bool show)
{
    if (W* widget = ref.Get()) widget->GetObject().SetActive(show);
}

void SetText(const uv::Ref<uv::Label>& ref, std::string text)
{
    if (uv::Label* label = ref.Get()) label->SetText(std::move(text));
}

template <class E>
uv::Color ColorOf(const std::vector<uv::Color>& colors, E value, uv::Color otherwise = {0.3f, 0.3f, 0.3f, 1})
{
    // A value past the end of the list, or a negative one, which the cast turns into a huge index,
    // gives `otherwise`.
    const auto i = static_cast<size_t>(value);
    return i < colors.size() ? colors[i] : otherwise;
}

// A figure as the panel writes it: at most two decimals, no trailing zeros ("0.8", "0.86", "3").
std::string Figure(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    // The dot stops the loop, so 100 goes from "100.00" to "100." and then to "100" with its own
    // zeros intact.
    if (out.back() == '.') out.pop_back();
    // A small negative value such as -0.001 is written as "-0.00" and trimmed to "-0".
    return out == "-0" ? "0" : out;
}

// The level of a weapon whose record keeps one (melee and ranged weapons), else 0.
int32_t LevelOf(const Item& item)
{
    if (const auto* melee = dynamic_cast<const MeleeWeapon*>(&item)) return melee->WeaponLv;
    if (const auto* ranged = dynamic_cast<const RangeWeapon*>(&item)) return ranged->WeaponLv;
    return 0;
}

std::string StatName(PlayerStats stat)
{
    // There is no default: none and values outside the enum end in the empty string. EffectsText
    // skips none before it asks.
    switch (stat) {
    case PlayerStats::PlayerHealth: return Text("item.stat_max_hearts");
    case PlayerStats::MovSpeed: return Text("item.stat_speed");
    case PlayerStats::DashDistance: return Text("item.stat_dash_distance");
    case PlayerStats::InvencibilityTime: return Text("item.stat_protection");
    case PlayerStats::PlayerStamina: return Text("item.stat_max_stamina");
    case PlayerStats::StaminaRegen: return Text("item.stat_stamina_regen");
    case PlayerStats::Luck: return Text("item.stat_luck");
    case PlayerStats::none: break;
    }
    return "";
}

// "Heals 1 heart", "+20 max stamina", "-1 max hearts": one line per effect.
std::string EffectsText(const Consumable& consumable, bool& lasting)
{
    std::string out;
    // Becomes true at the first effect that is not plain healing; DurationText needs the result,
    // so EffectsText must run first.
    lasting = false;
    for (const StatsModifier& m : consumable.Effect) {
        if (m.StatToModify == PlayerStats::none) continue;
        std::string line;
        if (m.StatToModify == PlayerStats::PlayerHealth && m.ChangeType == StatsModifier::TypeModify::suma) {
            // Fractions are cut, not rounded: 1.9 reads as one heart and takes the singular text.
            const int hearts = static_cast<int>(std::trunc(m.value));
            line = hearts == 1 ? Text("item.heals_one") : Format(Text("item.heals_many"), {std::to_string(hearts)});
        } else {
            lasting = true;
            // The sign comes from ChangeType, not from the value. Health with a ChangeType other
            // than suma also lands here, as a change of max hearts.
            line = (m.ChangeType == StatsModifier::TypeModify::suma ? "+" : "-") + Figure(m.value) + " " +
                   StatName(m.StatToModify);
        }
        out += (out.empty() ? "" : "\n") + line;
    }
    return out.empty() ? Text("item.no_effect") : out;
}

std::string DurationText(const Consumable& consumable, bool lasting)
{
    // The order matters: a consumable that only heals reads as at once whatever its Duration. Only
    // a lasting one reaches the test for 0 or less, and a Duration of 12.5 goes into the seconds
    // text as "12.5".
    if (!lasting) return Text("bag.at_once");
    if (consumable.Duration <= 0) return Text("bag.until_you_leave");
    return Format(Text("bag.seconds"), {Figure(consumable.Duration)});
}

// The level line of a weapon: "Lv 2 ★★" (the stars from the canvas's list by level); nothing for
// level 0 or an item without a level.
std::string LevelText(int32_t level, const std::vector<std::string>& stars)
{
    // An empty star list must end here, as `last` would be -1 and there would be no row to take.
    if (level <= 0 || stars.empty()) return "";
    const auto last = static_cast<int32_t>(stars.size()) - 1;
    // Levels beyond the list share its last row: with four rows, level 6 takes the stars at index
    // 3 while the number still says 6.
    const std::string& row = stars[static_cast<size_t>(std::min(level, last))];
    const std::string number = Format(Text("bag.level"), {std::to_string(level)});
    return row.empty() ? number : number + " " + row;
}

// The player's skin, pet and ability; where the player has none, the catalogue's placeholder at
// position 0 (the authored "none" entry) stands in.
struct Look {
    // Borrowed pointers to records of the player or the catalogue, null when neither has one; they
    // do not keep the records alive.
    const CharacterSkin* skin = nullptr;
    const PlayerPets* pet = nullptr;
    const Ulti* ulti = nullptr;
};

Look PlayerLook()
{
    Look look;
    if (const PlayerManager* pm = PlayerManager::current()) {
        look.skin = pm->ActSkin.get();
        look.pet = pm->ActPet();
        look.ulti = pm->ActUlti();
    }
    // Each of the three falls back by itself, so a player with a skin but no pet keeps that skin
    // and gets the placeholder pet.
    if (const ItemDataBase* catalogue = ItemDataBase::current()) {
        if (look.skin == nullptr && !catalogue->SkinDataBase.empty()) look.skin = catalogue->SkinDataBase[0].get();
        if (look.pet == nullptr && !catalogue->PetsDataBase.empty()) look.pet = catalogue->PetsDataBase[0].get();
        if (look.ulti == nullptr && !catalogue->UltiDataBase.empty()) look.ulti = catalogue->UltiDataBase[0].get();
    }
    return look;
}

void ShowPicture(const uv::Ref<uv::Image>& ref, const uv::Sprite* sprite)
{
    uv::Image* picture = ref.Get();
    if (picture == nullptr) return;
    // Without a sprite the image keeps its last one and is only disabled, so no old picture is
    // drawn; its object is not deactivated.
    if (sprite != nullptr) picture->sprite = *sprite;
    picture->SetEnabled(sprite != nullptr);
}

}  // namespace

std::string InventoryUIController::KindText(ItemType kind)
{
    switch (kind) {
    case ItemType::Ore: return Text("item.kind_ore");
    case ItemType::Consumable: return Text("item.kind_consumable");
    case ItemType::Weapon: return Text("item.kind_weapon");
    case ItemType::Pickaxe: return Text("item.kind_pickaxe");
    case ItemType::Collectable: return Text("item.kind_collectable");
    case ItemType::Coin: return Text("item.kind_coin");
    case ItemType::Ammo: return Text("item.kind_ammo");
    case ItemType::Key: return Text("item.kind_key");
    }
    return std::string(uv::EnumToName(kind));
}

// Builds one line from the kind and the figures that apply, joined by " - ". The figures are
// worked out as in ShowKindPanel: a ranged weapon of damage 5 with a bullet of 3 gives 8, and a
// UseDelay of 0.2 gives a speed of 0.8.
std::string InventoryUIController::Summary(const Item& item, int32_t count)
{
    std::string out = KindText(item.itemType);
    const auto add = [&out](const std::string& part) { out += " - " + part; };
    // Tested before the Weapon branch, which would also match a ranged weapon but leave out the
    // bullet's damage and the rounds.
    if (const auto* ranged = dynamic_cast<const RangeWeapon*>(&item)) {
        const int32_t damage = ranged->WeaponDamage + (ranged->Bullet ? ranged->Bullet->BulletDamage : 0);
        add(Format(Text("item.line_damage"), {std::to_string(damage)}));
        add(Format(Text("item.line_speed"), {Figure(1 - ranged->UseDelay)}));
        add(Format(Text("item.line_rounds"), {std::to_string(ranged->MaxLocalAmmo)}));
    } else if (const auto* weapon = dynamic_cast<const Weapon*>(&item); weapon != nullptr && item.itemType == ItemType::Weapon) {
        // A Pickaxe is a Weapon as well; the itemType test above keeps one of kind Pickaxe out,
        // and its tier is added below.
        add(Format(Text("item.line_damage"), {std::to_string(weapon->WeaponDamage)}));
        add(Format(Text("item.line_speed"), {Figure(1 - weapon->UseDelay)}));
    }
    if (const auto* pickaxe = dynamic_cast<const Pickaxe*>(&item))
        add(Format(Text("item.line_tier"), {std::to_string(pickaxe->Tier)}));
    if (const auto* consumable = dynamic_cast<const Consumable*>(&item)) {
        bool lasting = false;
        // The panel's effect lines, on one line.
        std::string effects = EffectsText(*consumable, lasting);
        for (size_t at = effects.find('\n'); at != std::string::npos; at = effects.find('\n', at))
            effects.replace(at, 1, ", ");
        add(effects);
    }
    if (item.MaxStack > 1) add(Format(Text("item.line_count"), {std::to_string(count), std::to_string(item.MaxStack)}));
    if (item.SellPrice > 0)
        add(Format(Text(item.MaxStack > 1 ? "item.line_sells_for_each" : "item.line_sells_for"),
                   {std::to_string(item.SellPrice)}));
    return out;
}

// Describes the entry, then tells the listeners of StoreEvent; Describe alone raises nothing. The
// test is for null, not IsEmptySlot, so any entry that exists is passed on.
void InventoryUIController::SetActiveItem(const std::shared_ptr<InventoryItem>& entry)
{
    Describe(entry);
    if (entry) StoreEvent.Invoke(entry);
}

void InventoryUIController::Describe(const std::shared_ptr<InventoryItem>& entry)
{
    // -1 means no look is on screen; while it stands, EquipNextLook does nothing and
    // ShowTextsAgain redraws no look.
    shownLook_ = -1;
    if (IsEmptySlot(entry)) {
        Show(InfoPanel, false);
        // With both actItem and actSkin cleared, ChangePanel returns at once and the hidden panel
        // stays hidden.
        actItem = {};
        actEntry_.reset();
        actSkin = nullptr;
        if (uv::Object* tag = VelMovBuff.Get()) GetObject().GetWorld().Destroy(tag);
        VelMovBuff = {};
        return;
    }
    actItem = entry->item;
    // Kept for its stack, which the long text reads when it is built, so the count is the one at
    // that moment.
    actEntry_ = entry;
    actSkin = nullptr;
    actPet = nullptr;
    actUlti = nullptr;
    SetDescPanel();
}

void InventoryUIController::SetActiveItem(const CharacterSkin* skin)
{
    if (skin == nullptr) return;
    const Look look = PlayerLook();
    actItem = {};
    actEntry_.reset();
    actSkin = skin;
    actPet = look.pet;
    actUlti = look.ulti;
    actSkinInfo = 0;
    SetDescPanel();
}

void InventoryUIController::DescribeSkinInfo(int which)
{
    // Shows the skin page first, which also fetches the pet and ability; a higher `which` then
    // jumps to its page, and anything above 2 counts as 2.
    SetActiveItem(PlayerLook().skin);
    if (actSkin == nullptr || which <= 0) return;
    actSkinInfo = std::min(which, 2);
    ChangePanel();
}

void InventoryUIController::SetDescPanel()
{
    // True makes the next ChangePanel show the short text with the figures. The header is filled
    // here because ChangePanel does not write an item's name, icon or level.
    panel = true;
    if (const Item* item = actItem.get()) ShowItemHeader(*item);
    ChangePanel();
}

void InventoryUIController::ShowItemHeader(const Item& item)
{
    if (uv::Image* rarity = RarityIcon.Get()) rarity->color = ColorOf(RarityInfoIcons, item.Rarity);
    if (uv::Image* kind = TagType.Get()) kind->color = ColorOf(TypeTags, item.itemType);
    SetText(TagTypeText, KindText(item.itemType));
    ShowPicture(ItemIcon, &item.inventorySprite);
    SetText(ItemName, Text(item.Name));
    // Level 0 gives an empty text, which clears the level left by an earlier weapon.
    SetText(LevelIcon, LevelText(item.itemType == ItemType::Weapon ? LevelOf(item) : 0, Stars));
}

void InventoryUIController::ShowTextsAgain()
{
    // The same step of the panel again: ChangePanel shows what `panel` and actSkinInfo say comes
    // next, so both are put back one step first.
    if (const Item* item = actItem.get()) {
        ShowItemHeader(*item);
        panel = !panel;
        ChangePanel();
    } else if (actSkin != nullptr && shownLook_ >= 0) {
        // ShowSkinInfo has already moved actSkinInfo on: with the pet on screen shownLook_ is 1
        // and actSkinInfo 2. Setting it back to 1 shows the pet again and leaves 2 once more.
        actSkinInfo = shownLook_;
        ChangePanel();
    }
    // The message line keeps the time it has left.
    if (uv::Label* line = UseMessage.Get(); line != nullptr && useMessageUntil_ >= 0 && !useMessageKey_.empty())
        line->SetText(Text(useMessageKey_));
}

// Shows one page and sets up the next, so calling it again turns the page. The parts of the other
// pages are hidden first, then those of the chosen page are switched on. An item alternates
// between short text with figures and long text; a look cycles through skin, pet and ability in
// ShowSkinInfo.
void InventoryUIController::ChangePanel()
{
    if (!actItem && actSkin == nullptr) return;
    Show(InfoPanel, true);
    ShowWidget(ShortDesc, false);
    Show(ItemDesc, false);
    // The speed tag belongs to the figures page; ShowKindPanel spawns a new one if needed, so old
    // ones must go first or they would pile up.
    if (uv::Object* tag = VelMovBuff.Get()) GetObject().GetWorld().Destroy(tag);
    VelMovBuff = {};
    for (const uv::ObjectRef* kind : {&WeaponStats, &RangeStats, &PickaxeStats, &ConsumableStats}) Show(*kind, false);
    if (!isStore) Show(GeneralSkinInfo, false);

    const Item* item = actItem.get();
    if (item == nullptr) {
        ShowSkinInfo();
        return;
    }
    ShowWidget(TagType, true);
    if (!panel) {
        std::string text = Text(item->Description);
        if (actEntry_ && item->MaxStack > 1)
            text += "\n\n" + Format(Text("bag.in_the_bag"), {std::to_string(actEntry_->stack)});
        if (item->SellPrice > 0) text += "\n" + Format(Text("bag.sells_for"), {std::to_string(item->SellPrice)});
        SetText(LongDesc, std::move(text));
        Show(ItemDesc, true);
        panel = true;
    } else {
        SetText(ShortDesc, Text(item->Description));
        ShowWidget(ShortDesc, true);
        ShowKindPanel(*item);
        panel = false;
    }
    // Names the page the next call will show, so `panel` must be flipped before this line.
    SetText(MoreInfoText, Text(panel ? "bag.stats" : "bag.more"));
}

// Needs the four kind panels hidden beforehand, as ChangePanel does, since it only switches one
// on. A record whose class does not fit its itemType gets no panel.
void InventoryUIController::ShowKindPanel(const Item& item)
{
    switch (item.itemType) {
    case ItemType::Consumable:
        if (const auto* consumable = dynamic_cast<const Consumable*>(&item)) {
            bool lasting = false;
            SetText(Consumable_Effects, EffectsText(*consumable, lasting));
            SetText(Consumable_DurationTime, DurationText(*consumable, lasting));
            Show(ConsumableStats, true);
        }
        break;
    case ItemType::Weapon:
        if (const auto* weapon = dynamic_cast<const Weapon*>(&item)) {
            const std::string speed = Figure(1 - weapon->UseDelay);
            if (weapon->WeaponType == AttackType::Melee) {
                SetText(Melee_Damage, std::to_string(weapon->WeaponDamage));
                SetText(Melee_Speed, speed);
                Show(WeaponStats, true);
                ShowSpeedTag(*weapon, Melee_TagParent.Get());
            } else {
                const auto* ranged = dynamic_cast<const RangeWeapon*>(weapon);
                // A weapon not marked Melee need not be a RangeWeapon: then the damage is its own
                // alone and the ammo reads "-".
                const int32_t bullet = ranged != nullptr && ranged->Bullet ? ranged->Bullet->BulletDamage : 0;
                SetText(Range_Damage, std::to_string(weapon->WeaponDamage + bullet));
                SetText(Range_Speed, speed);
                SetText(Range_Ammo, ranged != nullptr ? std::to_string(ranged->MaxLocalAmmo) : "-");
                Show(RangeStats, true);
                ShowSpeedTag(*weapon, Range_TagParent.Get());
            }
        }
        break;
    case ItemType::Pickaxe:
        if (const auto* pickaxe = dynamic_cast<const Pickaxe*>(&item)) {
            SetText(Pickaxe_Tier, std::to_string(pickaxe->Tier));
            Show(PickaxeStats, true);
            ShowSpeedTag(*pickaxe, Pickaxe_TagParent.Get());
        }
        break;
    case ItemType::Ore:
    case ItemType::Collectable:
    case ItemType::Coin:
    case ItemType::Ammo:
    case ItemType::Key: break;  // the text says it all
    }
}

void InventoryUIController::ShowSpeedTag(const Weapon& tool, uv::RectTransform* parent)
{
    // A factor of exactly 1 changes nothing and gets no tag; 0.8 goes on to pick index 1, and 1.2
    // index 0.
    if (parent == nullptr || tool.UsingDebuffSpeed == 1) return;
    // A tool that slows the player while in hand gets the slowing tag (DebufTags[1], the
    // MoveDebuff entry), one that speeds it up the faster one (DebufTags[0], MoveBuff).
    const size_t which = tool.UsingDebuffSpeed < 1 ? 1 : 0;
    if (which >= DebufTags.size() || !DebufTags[which]) {
        uv::log::Warn("InventoryUIController: no speed tag " + std::to_string(which) + " in DebufTags");
        return;
    }
    uv::SpawnOptions options;
    options.parent = &parent->GetObject();
    // The handle is kept so that ChangePanel and Describe can destroy the tag.
    VelMovBuff = uv::Spawn(DebufTags[which], options);
}

void InventoryUIController::ShowSkinInfo()
{
    Show(GeneralSkinInfo, true);
    Show(ItemDesc, true);
    ShowWidget(TagType, false);
    if (uv::Image* rarity = RarityIcon.Get()) rarity->color = {0.3f, 0.32f, 0.4f, 1};
    SetText(LevelIcon, "");
    // These defaults stand for a page whose record is missing: no picture, the "bag.none" name and
    // an empty text.
    const uv::Sprite* picture = nullptr;
    std::string name = Text("bag.none");
    std::string text;
    if (actSkinInfo == 0 && actSkin != nullptr) {
        picture = &actSkin->Sprite;
        name = Text(actSkin->Name);
        text = Text(actSkin->SkinDesc);
    } else if (actSkinInfo == 1 && actPet != nullptr) {
        picture = &actPet->Sprite;
        name = Text(actPet->Name);
        text = Text(actPet->PetDesc);
    } else if (actSkinInfo >= 2 && actUlti != nullptr) {
        picture = &actUlti->Sprite;
        name = Text(actUlti->Name);
        text = Text(actUlti->Desc);
    }
    // Must be stored before actSkinInfo moves on below; EquipNextLook and ShowTextsAgain go by the
    // page on screen, not the next one.
    shownLook_ = std::min(actSkinInfo, 2);
    ShowWidget(SkinTag, actSkinInfo == 0);
    ShowWidget(PetTag, actSkinInfo == 1);
    ShowWidget(UltiTag, actSkinInfo >= 2);
    ShowPicture(ItemIcon, picture);
    SetText(ItemName, std::move(name));
    SetText(LongDesc, std::move(text));
    actSkinInfo = actSkinInfo >= 2 ? 0 : actSkinInfo + 1;
    SetText(MoreInfoText, Text("bag.next"));
}

void InventoryUIController::EquipNextLook()
{
    PlayerManager* pm = PlayerManager::current();
    const PlayerUnlocks* unlocks = PlayerUnlocks::current();
    const int32_t kind = shownLook_;
    // The kind is negative while an item or nothing is described, as there is then no look to
    // switch.
    if (pm == nullptr || unlocks == nullptr || kind < 0) return;
    bool changed = false;
    if (kind == 0) {
        const auto next = unlocks->NextSkin(pm->ActSkin.get());
        // Getting the current skin back counts as no change, just like null, and leads to the
        // message below.
        changed = next && next.get() != pm->ActSkin.get();
        if (changed) pm->ChangeSkin(next);
    } else if (kind == 1) {
        const auto next = unlocks->NextPet(pm->ActPet());
        changed = next && next.get() != pm->ActPet();
        if (changed) pm->ActPet(next);
    } else {
        const auto next = unlocks->NextUlti(pm->ActUlti());
        changed = next && next.get() != pm->ActUlti();
        if (changed) pm->ActUlti(next);
    }
    SetPlayerSkins();
    // Reads the player's look again, so the page of the same kind now shows what was put on.
    DescribeSkinInfo(kind);
    if (!changed) ShowUseMessage("bag.nothing_else_unlocked");
}

void InventoryUIController::SetPlayerSkins()
{
    const Look look = PlayerLook();
    ShowPicture(PlayerSkin, look.skin != nullptr ? &look.skin->Sprite : nullptr);
    ShowPicture(PlayerPet, look.pet != nullptr ? &look.pet->Sprite : nullptr);
    ShowPicture(PlayerUlti, look.ulti != nullptr ? &look.ulti->Sprite : nullptr);
}

void InventoryUIController::UpdateBuffsIcons()
{
    uv::RectTransform* row = BuffsParent.Get();
    if (row == nullptr) return;
    uv::Object& parent = row->GetObject();
    for (size_t i = 0; i < parent.Children().size(); ++i) {
        uv::Object* child = parent.Child(i);
        // Children already being destroyed are skipped, and the row is then filled anew from
        // ActBuffs.
        if (child != nullptr && !child->IsDestroying()) parent.GetWorld().Destroy(child);
    }
    for (::Buffs buff : ActBuffs) {
        // The buff's number is its place in DebufTags, the list ShowSpeedTag also uses, so the
        // order of that list must match the Buffs values.
        const auto i = static_cast<size_t>(buff);
        if (i >= DebufTags.size() || !DebufTags[i]) {
            uv::log::Warn("InventoryUIController: no tag for buff " + std::to_string(i) + " in DebufTags");
            continue;
        }
        uv::SpawnOptions options;
        options.parent = &parent;
        uv::Spawn(DebufTags[i], options);
    }
}
