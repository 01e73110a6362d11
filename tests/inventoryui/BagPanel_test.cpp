// The bag's description panel: the figures of each kind of item (damage with the bullet's for a
// gun, speed as 1 - the use delay, magazine, tier, a consumable's effects and duration, text only
// for ore), the speed tag of a tool, the long text the more-information button alternates with,
// the skin -> pet -> ability cycle from the pictures, and the buff tags.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "inventoryui/BagTestSupport.h"
#include "items/BulletStats.h"
#include "items/CharacterSkin.h"
#include "items/Consumable.h"
#include "items/MeleeWeapon.h"
#include "items/Pickaxe.h"
#include "items/PlayerPets.h"
#include "items/RangeWeapon.h"

namespace {

// An unset reference counts as not shown. The hierarchy's state is asked for, so an object left
// active under a hidden parent is not shown either.
bool Shown(const uv::ObjectRef& ref) { return ref.Get() != nullptr && ref->ActiveInHierarchy(); }

// The same question for a widget reference: the object carrying the widget is what is switched on
// or off.
template <class W>
bool Shown(const uv::Ref<W>& ref)
{
    return ref.Get() != nullptr && ref->GetObject().ActiveInHierarchy();
}

// An unset label yields a marker instead of a null dereference. The marker also keeps it apart
// from a label whose text is empty, which the pistol case expects of LevelIcon.
std::string Text(const uv::Ref<uv::Label>& label) { return label ? label->text : "<no label>"; }

uv::AssetRef<Item> Catalogue(const char* path) { return {uv::resources::Load<Item>(path)}; }

// Names in child order. Children already marked for destruction can still be in the list, so they
// are skipped.
std::vector<std::string> LiveChildNames(const uv::Object& parent)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < parent.Children().size(); ++i) {
        const uv::Object* child = parent.Child(i);
        if (child != nullptr && !child->IsDestroying()) names.push_back(child->Name());
    }
    return names;
}

// A record of its own with the texts of a shipped one.
template <class T>
std::shared_ptr<T> Record(ItemType kind, const char* texts, const std::function<void(T&)>& fill)
{
    auto record = std::make_shared<T>();
    // The kind is set apart from the C++ type T, so a caller has to pass the pair that belongs
    // together, such as ItemType::Pickaxe with Pickaxe.
    record->itemType = kind;
    // The name and description are localization keys built from `texts`: "RustySword" gives
    // "Item_RustySword_Name", which the panel shows as "Rusty sword".
    record->Name = std::string("Item_") + texts + "_Name";
    record->Description = std::string("Item_") + texts + "_Desc";
    record->MaxStack = 1;
    // Runs last, so a case can override any of the values set above. It is called before the
    // function returns, which lets a caller's lambda capture its locals by reference.
    fill(*record);
    return record;
}

// One kind of item and what the panel must show for it. Panels and labels are given as member
// pointers because no screen exists yet when the cases are built; the test applies them to the
// screen it opens.
struct KindCase {
    const char* name;
    // Called in the test body, so the record is made or loaded only once the fixture's world is
    // up.
    std::function<uv::AssetRef<Item>()> make;
    const char* shownName;  // the record's name as the panel shows it
    const uv::ObjectRef InventoryUIController::*panel;  // none: text only
    std::vector<std::pair<uv::Ref<uv::Label> InventoryUIController::*, std::string>> figures;
    // A case that names a tag must also name a panel, because the test follows `panel` to check
    // where the tag hangs.
    const char* speedTag;  // name of the speed tag's object, none for no tag
};

class BagKindPanel : public BagTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(BagKindPanel, ShowsTheKindsFiguresThenTheLongText)
{
    const KindCase& c = GetParam();
    // The slot is filled before the bag opens, so that opening draws it.
    Put(manager->inventory, 3, c.make(), 2);
    Open();
    screen->SetActiveItem(Slot(SlotType::General, 3)->ActItem());
    Frames(1);

    EXPECT_TRUE(Shown(screen->InfoPanel));
    EXPECT_EQ(Text(screen->ItemName), c.shownName);
    EXPECT_TRUE(Shown(screen->ShortDesc));
    EXPECT_FALSE(Shown(screen->ItemDesc));
    // Addresses of the screen's own members, so that each can be compared with the member the case
    // names.
    const uv::ObjectRef* kinds[] = {&screen->WeaponStats, &screen->RangeStats, &screen->PickaxeStats,
                                    &screen->ConsumableStats};
    for (const uv::ObjectRef* kind : kinds) {
        // Exactly one of the four panels may be on. For ore `panel` is null, so all four must be
        // off.
        const bool wanted = c.panel != nullptr && kind == &(screen->*c.panel);
        EXPECT_EQ(Shown(*kind), wanted) << (*kind)->Name();
    }
    for (const auto& [label, want] : c.figures) EXPECT_EQ(Text(screen->*label), want);
    if (c.speedTag == nullptr) {
        // No tag means the reference itself is empty, not that a tag exists and is hidden.
        EXPECT_EQ(screen->VelMovBuff.Get(), nullptr);
    } else {
        ASSERT_NE(screen->VelMovBuff.Get(), nullptr);
        // An object spawned from a template carries the template's name with "(Clone)" added.
        EXPECT_EQ(screen->VelMovBuff->Name(), std::string(c.speedTag) + "(Clone)");
        // Under the tag parent of the panel shown.
        EXPECT_EQ(screen->VelMovBuff->Parent()->Parent(), (screen->*c.panel).Get());
    }

    // More information: the long text alone, then the figures again.
    screen->ChangePanel();
    Frames(1);
    EXPECT_TRUE(Shown(screen->ItemDesc));
    EXPECT_FALSE(Shown(screen->ShortDesc));
    for (const uv::ObjectRef* kind : kinds) EXPECT_FALSE(Shown(*kind));
    // The tag goes away with the figures, also in the cases that had one.
    EXPECT_EQ(screen->VelMovBuff.Get(), nullptr);
    screen->ChangePanel();
    Frames(1);
    EXPECT_TRUE(Shown(screen->ShortDesc));
    // A null member pointer must not be applied to the screen, so the ore case stops at the short
    // text.
    if (c.panel != nullptr) {
        EXPECT_TRUE(Shown(screen->*c.panel));
    }
}

using UI = InventoryUIController;

INSTANTIATE_TEST_SUITE_P(
    Bag, BagKindPanel,
    ::testing::Values(
        KindCase{"Melee",
                 [] {
                     return uv::AssetRef<Item>{Record<MeleeWeapon>(ItemType::Weapon, "RustySword", [](MeleeWeapon& w) {
                         w.WeaponDamage = 7;
                         // Shown as speed: 1 - 0.25 = 0.75.
                         w.UseDelay = 0.25f;
                         // Below 1 the player is slowed while using the weapon, hence the debuff
                         // tag; the pistol's 1.2 gives the buff tag and the pickaxe's exact 1
                         // gives none.
                         w.UsingDebuffSpeed = 0.6f;
                         w.WeaponLv = 2;
                     })};
                 },
                 "Rusty sword", &UI::WeaponStats,
                 {{&UI::Melee_Damage, "7"}, {&UI::Melee_Speed, "0.75"}, {&UI::LevelIcon, "Lv 2 \u2605\u2605"}},
                 "BuffTagMoveDebuff"},
        KindCase{"RangedAddsTheBulletsDamage",
                 [] {
                     auto bullet = std::make_shared<BulletStats>();
                     bullet->BulletDamage = 3;
                     // The damage shown is the gun's 5 plus the bullet's 3, so 8. WeaponLv is left
                     // alone here, and the level text is expected to be empty.
                     return uv::AssetRef<Item>{Record<RangeWeapon>(ItemType::Weapon, "Pistol", [&](RangeWeapon& w) {
                         w.WeaponDamage = 5;
                         w.UseDelay = 0.3f;
                         w.UsingDebuffSpeed = 1.2f;
                         w.MaxLocalAmmo = 12;
                         w.Bullet = uv::AssetRef<BulletStats>{bullet};
                     })};
                 },
                 "Pistol", &UI::RangeStats,
                 {{&UI::Range_Damage, "8"}, {&UI::Range_Speed, "0.7"}, {&UI::Range_Ammo, "12"}, {&UI::LevelIcon, ""}},
                 "BuffTagMoveBuff"},
        KindCase{"PickaxeTierAndNoTagAtFullSpeed",
                 [] {
                     return uv::AssetRef<Item>{Record<Pickaxe>(ItemType::Pickaxe, "IronPickaxe", [](Pickaxe& p) {
                         p.Tier = 3;
                         p.UsingDebuffSpeed = 1;
                     })};
                 },
                 "Iron pickaxe", &UI::PickaxeStats, {{&UI::Pickaxe_Tier, "3"}}, nullptr},
        KindCase{"ConsumableEffectsAndDuration",
                 [] { return Catalogue("data/items/consumables/StaminaTonic"); }, "Stamina tonic",
                 &UI::ConsumableStats,
                 {{&UI::Consumable_Effects, "+20 max stamina\n+1 stamina regeneration"},
                  {&UI::Consumable_DurationTime, "30 s"}},
                 nullptr},
        KindCase{"HealingActsAtOnce", [] { return Catalogue("data/items/consumables/HealthPotion"); }, "Health potion",
                 &UI::ConsumableStats,
                 {{&UI::Consumable_Effects, "Heals 1 heart"}, {&UI::Consumable_DurationTime, "at once"}}, nullptr},
        KindCase{"OreIsTextOnly", [] { return Catalogue("data/items/ores/Break"); }, "Break", nullptr,
                 {{&UI::ShortDesc, "The rarest ore, from the hardest rocks. The store pays well."}, {&UI::TagTypeText, "Ore"}},
                 nullptr}),
    [](const auto& c) { return std::string(c.param.name); });

// The pictures' buttons describe the skin, pet or ability and the more-information button goes on
// to the next of the three (the player starts with the turret ability).
TEST_F(PlayerBagTest, SkinPetAndAbilityCycleFromThePictures)
{
    const auto miner = uv::resources::Load<CharacterSkin>("data/items/skins/Miner");
    const auto mole = uv::resources::Load<PlayerPets>("data/items/pets/Mole");
    // Skin and pet are put on before the bag opens, since the pictures are checked straight after
    // opening.
    pm->ActSkin = uv::AssetRef<CharacterSkin>{miner};
    pm->ActPet(uv::AssetRef<PlayerPets>{mole});
    Open();
    EXPECT_EQ(screen->PlayerSkin->sprite, miner->Sprite);
    EXPECT_EQ(screen->PlayerPet->sprite, mole->Sprite);

    struct Step {
        const char* name;
        const uv::Ref<uv::Image> InventoryUIController::*tag;
    };
    // The order of the entries is the order of the cycle; expectStep counts along it.
    const std::vector<Step> cycle = {{"Miner", &UI::SkinTag}, {"Mole", &UI::PetTag}, {"Turret", &UI::UltiTag}};
    // The index wraps by three, so step 3 is Miner again and step 4 Mole. Only the tag of the
    // current step may be shown.
    auto expectStep = [&](size_t i, const char* how) {
        const Step& s = cycle[i % cycle.size()];
        EXPECT_EQ(Text(screen->ItemName), s.name) << how;
        EXPECT_TRUE(Shown(screen->GeneralSkinInfo)) << how;
        EXPECT_TRUE(Shown(screen->ItemDesc)) << how;
        EXPECT_FALSE(Shown(screen->TagType)) << how;
        for (const Step& other : cycle) EXPECT_EQ(Shown(screen->*other.tag), other.tag == s.tag) << how << " " << other.name;
    };

    // The pet's picture (a click through the canvas) starts at the pet.
    Click(screen->PlayerPet->GetObject());
    expectStep(1, "pet picture");
    // From the pet at step 1, three presses lead to Turret, Miner and Mole, a full round.
    for (size_t i = 2; i <= 4; ++i) {
        // The reference is to the label; the button that takes the click is its parent.
        Click(*screen->MoreInfoText->GetObject().Parent());
        expectStep(i, "more information");
    }
    // Choosing an item leaves the skin: its own kind tag comes back.
    manager->inventory[0] = std::make_shared<InventoryItem>(Load("data/items/ores/Break"), 0, 5);
    // The model changed while the bag was open, so the slots have to be redrawn before slot 0 can
    // hand over its new entry.
    screen->Refresh();
    screen->SetActiveItem(Slot(SlotType::General, 0)->ActItem());
    Frames(1);
    EXPECT_EQ(screen->actSkin, nullptr);
    EXPECT_FALSE(Shown(screen->GeneralSkinInfo));
    EXPECT_TRUE(Shown(screen->TagType));
    screen->SetActiveItem(miner.get());
    EXPECT_EQ(Text(screen->ItemName), "Miner");
    // With the skin on show the counter stands at 1, the pet's place in the cycle above.
    EXPECT_EQ(screen->actSkinInfo, 1);
}

TEST_F(PlayerBagTest, BuffTagsFollowThePlayersBuffsOnEachOpening)
{
    // Reads `screen` at each call, because every opening brings a new one; it may be called only
    // while the bag is open.
    auto tags = [&] { return LiveChildNames(screen->BuffsParent->GetObject()); };
    pm->Buffs = {Buffs::AttackBuff, Buffs::MoveDebuff};
    Open();
    // The whole list is compared, so the order of the buffs counts and an extra tag fails.
    EXPECT_EQ(tags(), (std::vector<std::string>{"BuffTagAttackBuff(Clone)", "BuffTagMoveDebuff(Clone)"}));
    EXPECT_EQ(screen->ActBuffs, pm->Buffs);
    Close();
    // Changed while the bag is closed. The next opening must show this buff alone, with nothing
    // left of the first two.
    pm->Buffs = {Buffs::Health};
    Open();
    EXPECT_EQ(tags(), (std::vector<std::string>{"BuffTagHealth(Clone)"}));
}

}  // namespace
