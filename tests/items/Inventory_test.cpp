// The player's inventory: the stacking rule over the slot arrays (with the excess of a partly filled
// stack going back into the world instead of being lost), what happens when an item cannot go
// anywhere, the unlocked safe slots, the reset after death, the loot observer feeding the general
// slots, the game manager adding the manager with the shared observer, and the item event.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "flow/ScriptsTools.h"
#include "flow/SingletonManager.h"
#include "flow/UIManager.h"
#include "items/InventoryItem.h"
#include "items/InventoryManager.h"
#include "items/InventoryObserver.h"
#include "items/InventoryPlayer.h"
#include "items/ItemEvent.h"
#include "items/Pickaxe.h"
#include "items/Weapon.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "support/world_fixture.h"

namespace {

// Dropped items come with the mine's world objects; this stands in for their component so the
// inventory's "back into the world" can be watched here. It carries the two fields the inventory sets.
class DroppedItemStandIn : public uv::Component {
public:
    bool wasDrop = false;
    int32_t PrevStack = 0;
    // The names given to the visitor are the keys by which a template sets these values.
    template <class V>
    void fields(V& v)
    {
        v("wasDrop", wasDrop);
        v("PrevStack", PrevStack);
    }
};
// The registration happens as a side effect of initialising this constant, before any test runs.
// Templates that name an "ItemObject" component then get this class. The value itself is not read,
// hence maybe_unused.
[[maybe_unused]] const bool g_standIn = uv::ComponentRegistry::Register<DroppedItemStandIn>("ItemObject");

// ---- Stacking ---------------------------------------------------------------------------------

constexpr uv::Vec2 kPlayerAt{4, -2};

// Each test gets a manager, its observer and a tagged player in a new world. Slot contents are
// written and compared as short texts: Slots turns texts into entries, Describe turns entries back
// into texts, and Padded fills up the expected list.
class InventoryTest : public WorldTest {
protected:
    // The base class sets the content root before the items below load their templates, and both
    // are done before Build runs in the body.
    InventoryTest() : WorldTest(UV_SOURCE_DIR "/tests/content/items") { Build(); }

    /// A fresh world with the manager (listening to its own observer) and the player.
    void Build()
    {
        // The old world is released first, so that two worlds, and two managers, never exist side
        // by side.
        world.reset();
        world = std::make_unique<uv::World>();
        // A new observer per world starts without listeners left over from the case before.
        observer = std::make_shared<InventoryObserver>();
        manager = ScriptsTools::AddComponent<InventoryManager>(*world->CreateObject("GameManager"),
                                                               uv::AssetRef<InventoryObserver>{observer});
        player = world->CreateObject("Player");
        // The manager finds the place for a drop through this tag. Without a tagged player the
        // item cannot go back into the world.
        player->SetTag("Player");
        // The position is away from the origin, so a drop left at a default position would be
        // noticed.
        player->SetPosition(kPlayerAt);
    }

    // A null worldObject leaves the item without a template, which makes it an item that cannot be
    // put back into the world.
    static std::shared_ptr<Item> MakeItem(const std::string& name, int32_t maxStack, const char* worldObject)
    {
        auto item = std::make_shared<Item>();
        item->Name = name;
        item->MaxStack = maxStack;
        if (worldObject != nullptr) item->itemObject.tmpl = uv::resources::LoadTemplate(worldObject);
        return item;
    }
    uv::AssetRef<Item> ItemNamed(const std::string& key) const
    {
        for (const auto& item : items) {
            if (item->Name == key) return {item};
        }
        // An unknown name gives an empty reference. The case with the item "" relies on this to
        // pass no item at all.
        return {};
    }

    /// "ore 97" is 97 ore; "none" an entry without item; "-" a missing element.
    InventorySlots Slots(std::vector<std::string> described, const std::string& fill) const
    {
        // The list is brought to the full number of general slots: {"ore 97", "gem 1"} with the
        // fill "-" becomes two stacks followed by 15 missing elements.
        described.resize(InventoryManager::kGeneralSlots, fill);
        InventorySlots slots(described.size());
        for (size_t i = 0; i < described.size(); ++i) {
            // The element stays a null pointer, the first of the two empty forms.
            if (described[i] == "-") continue;
            if (described[i] == "none") {
                // The second empty form is an entry that exists but has no item.
                slots[i] = std::make_shared<InventoryItem>();
                continue;
            }
            // The name ends at the first blank, so items used in these texts need names of one
            // word.
            std::istringstream in(described[i]);
            std::string key;
            int32_t stack = 0;
            in >> key >> stack;
            // The index is set to the position, which is the rule Describe checks afterwards.
            slots[i] = std::make_shared<InventoryItem>(ItemNamed(key), static_cast<int32_t>(i), stack);
        }
        return slots;
    }
    /// Both empty forms read "-"; an entry whose index is not its position is marked.
    static std::vector<std::string> Describe(const InventorySlots& slots)
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (IsEmptySlot(slots[i])) {
                out.push_back("-");
                continue;
            }
            std::string s = slots[i]->item->Name + " " + std::to_string(slots[i]->stack);
            // A correct index is left out of the text, so expected lists stay short while a wrong
            // index still breaks the comparison.
            if (slots[i]->index != static_cast<int32_t>(i)) s += " (index " + std::to_string(slots[i]->index) + ")";
            out.push_back(s);
        }
        return out;
    }
    // The expected list is filled by the same rule as in Slots, so a change in any slot that a
    // case does not list makes the comparison fail.
    std::vector<std::string> Padded(std::vector<std::string> described, const std::string& fill) const
    {
        described.resize(InventoryManager::kGeneralSlots, fill);
        return described;
    }
    std::vector<DroppedItemStandIn*> Dropped() const { return world->FindAll<DroppedItemStandIn>(); }

    // The items differ in what limits them: sword holds one unit per slot, bare has no world
    // object, and plain has one that is not a dropped item. They are not part of the world and so
    // outlive each Build.
    std::vector<std::shared_ptr<Item>> items{
        MakeItem("ore", 99, "templates/inventory/DroppedItem"),
        MakeItem("gem", 99, "templates/inventory/DroppedItem"),
        MakeItem("sword", 1, "templates/inventory/DroppedItem"),
        MakeItem("bare", 99, nullptr),
        MakeItem("plain", 99, "templates/inventory/PlainObject"),
    };
    std::shared_ptr<InventoryObserver> observer;
    InventoryManager* manager = nullptr;
    uv::Object* player = nullptr;
};

struct StackCase {
    const char* what;
    std::vector<std::string> before;
    std::string fill;  // the slots after those listed
    std::string item;
    int32_t s;
    std::vector<std::string> after;  // the slots after those listed keep `fill`
    int32_t backIntoWorld;           // units of the one object spawned at the player (0: none)
};

TEST_F(InventoryTest, StackingRuleOverTheGeneralSlots)
{
    // With ore 97 and 5 more units, 2 fill the stack to 99 and 3 are left. They take the first
    // empty slot if there is one and otherwise go back into the world as one object. MaxStack
    // limits only the growth of an existing stack: 150 units added to an empty slot stay together.
    // A count of 0 means one unit, so the sword cases add one sword.
    const std::vector<StackCase> cases{
        {"0 units stand for one", {}, "-", "ore", 0, {"ore 1"}, 0},
        {"empty inventory", {}, "-", "ore", 5, {"ore 5"}, 0},
        {"an entry without item is an empty slot", {"none", "ore 10"}, "-", "gem", 4, {"gem 4", "ore 10"}, 0},
        {"partial stack grows in place", {"gem 1", "ore 10"}, "-", "ore", 5, {"gem 1", "ore 15"}, 0},
        {"partial stack overflows into the first empty slot", {"ore 97", "gem 1"}, "-", "ore", 5,
         {"ore 99", "gem 1", "ore 3"}, 0},
        {"full stacks are passed over", {"ore 99", "ore 10"}, "-", "ore", 1, {"ore 99", "ore 11"}, 0},
        {"a new slot holds all units of one add", {}, "-", "ore", 150, {"ore 150"}, 0},
        {"MaxStack 1 never stacks", {"sword 1"}, "-", "sword", 0, {"sword 1", "sword 1"}, 0},
        {"full inventory: the item goes back into the world", {}, "gem 99", "ore", 4, {}, 4},
        {"full of MaxStack 1 items", {}, "sword 1", "sword", 0, {}, 1},
        {"partly filled stack and no empty slot: the excess goes back into the world", {"ore 97"}, "gem 99", "ore",
         5, {"ore 99"}, 3},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts in a new world, since objects dropped by an earlier case would
        // otherwise be counted again.
        Build();
        manager->Inventory(Slots(c.before, c.fill));

        // The result is the number of units that found no place. Units sent back into the world
        // count as placed, so it is 0 in every case of this table.
        EXPECT_EQ(manager->AddItem(ItemNamed(c.item), c.s), 0) << "every unit found a place";

        EXPECT_EQ(Describe(manager->Inventory()), Padded(c.after, c.fill));
        auto dropped = Dropped();
        if (c.backIntoWorld == 0) {
            EXPECT_TRUE(dropped.empty());
            continue;
        }
        // The whole excess comes back as a single object, however many units it holds.
        ASSERT_EQ(dropped.size(), 1u);
        const uv::Object& o = dropped[0]->GetObject();
        EXPECT_TRUE(dropped[0]->wasDrop) << "the magnet must not pull it straight back";
        EXPECT_EQ(dropped[0]->PrevStack, c.backIntoWorld);
        // The name shows that the object was spawned from the item's own template.
        EXPECT_EQ(o.Name(), "DroppedItem(Clone)");
        EXPECT_EQ(o.Position().x, kPlayerAt.x);
        EXPECT_EQ(o.Position().y, kPlayerAt.y);
        EXPECT_EQ(o.Rotation(), 0.0f);
    }
}

// A call that cannot place all its units. notAdded is the expected result of AddItem and logged is
// a piece of the message that must explain it.
struct RefusedCase {
    const char* what;
    std::vector<std::string> before;
    std::string fill;
    std::string item;  // "" is no item
    int32_t s;
    bool withPlayer;
    std::vector<std::string> after;
    int32_t notAdded;
    const char* logged;
};

TEST_F(InventoryTest, UnitsThatCannotGoAnywhereAreReportedAsNotAdded)
{
    // A missing item and a negative count return 0, since there was nothing valid to add, and only
    // the log tells them apart from success. In the other cases the result is what did not fit:
    // bare 97 plus 5 takes 2 and reports 3. For plain the count of 0 stands for one unit, so 1 is
    // reported.
    const std::vector<RefusedCase> cases{
        {"no item", {"ore 3"}, "-", "", 2, true, {"ore 3"}, 0, "no item"},
        {"a count below 0", {"ore 3"}, "-", "ore", -2, true, {"ore 3"}, 0, "below 0"},
        {"full, and the item has no world object", {}, "gem 99", "bare", 4, true, {}, 4, "no world object"},
        {"excess of a partly filled stack, and no world object", {"bare 97"}, "gem 99", "bare", 5, true,
         {"bare 99"}, 3, "no world object"},
        {"full, and no player to drop it at", {}, "gem 99", "ore", 4, false, {}, 4, "tagged \"Player\""},
        {"full, and the world object is not a dropped item", {}, "gem 99", "plain", 0, true, {}, 1,
         "cannot be spawned"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        // The player must be gone before AddItem is called, and no frame runs in between that
        // would carry out a delayed removal.
        if (!c.withPlayer) world->DestroyImmediate(player);
        manager->Inventory(Slots(c.before, c.fill));
        // Counted after the player's removal, so that only objects made by AddItem could change
        // the number.
        const size_t objects = world->ObjectCount();
        // The capture starts after the setup, so the message must come from the call under test.
        uv::log::Capture log;

        EXPECT_EQ(manager->AddItem(ItemNamed(c.item), c.s), c.notAdded);

        EXPECT_EQ(Describe(manager->Inventory()), Padded(c.after, c.fill));
        EXPECT_EQ(world->ObjectCount(), objects) << "nothing spawned, nothing half-built left behind";
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST_F(InventoryTest, OnlyUnlockedSafeSlotsTakeItems)
{
    EXPECT_EQ(manager->ActiveSafeSlots, 1);
    const auto ore = ItemNamed("ore");
    const auto gem = ItemNamed("gem");

    manager->ActiveSafeSlots = 0;
    // With no slot unlocked, the units are handed back to the caller through the result and
    // nothing is dropped. The single object counted further down confirms that.
    EXPECT_EQ(manager->AddSafe(ore, 2), 2) << "no slot unlocked: nothing added";
    EXPECT_EQ(Describe(manager->SafeInventory), (std::vector<std::string>{"-", "-", "-"}));

    manager->ActiveSafeSlots = 1;
    EXPECT_EQ(manager->AddSafe(ore, 2), 0);
    EXPECT_EQ(manager->AddSafe(ore, 3), 0);
    // The result is 0 although the gem gets no slot: the one open slot holds ore, so the gem goes
    // into the world, which counts as placed.
    EXPECT_EQ(manager->AddSafe(gem, 1), 0);
    EXPECT_EQ(Describe(manager->SafeInventory), (std::vector<std::string>{"ore 5", "-", "-"}))
        << "locked slots stay empty";
    ASSERT_EQ(Dropped().size(), 1u) << "what the unlocked slots cannot hold goes back into the world";
    EXPECT_EQ(Dropped()[0]->PrevStack, 1);

    // Unlocking more slots makes room beside the ore, so this time the gem takes position 1.
    manager->ActiveSafeSlots = 3;
    EXPECT_EQ(manager->AddSafe(gem, 1), 0);
    EXPECT_EQ(Describe(manager->SafeInventory), (std::vector<std::string>{"ore 5", "gem 1", "-"}));
}

TEST_F(InventoryTest, ResetAfterDeathEmptiesOnlyTheGeneralSlots)
{
    EXPECT_EQ(manager->Inventory().size(), 17u);
    EXPECT_EQ(manager->SafeInventory.size(), 3u);
    EXPECT_EQ(manager->WeaponInventory.size(), 2u);
    EXPECT_EQ(manager->PickaxeSlot.size(), 1u);

    auto sword = std::make_shared<Weapon>();
    sword->Name = "sword";
    sword->MaxStack = 1;
    auto stonePick = std::make_shared<Pickaxe>();
    stonePick->Name = "stone pick";
    auto ironPick = std::make_shared<Pickaxe>();
    ironPick->Name = "iron pick";

    // The list begins with an unset weapon. It must not use up a slot, so the sword lands at
    // position 0 and not at 1.
    manager->AddStartingEquipment({uv::AssetRef<Weapon>{}, uv::AssetRef<Weapon>{sword}}, {stonePick});
    EXPECT_EQ(Describe(manager->WeaponInventory), (std::vector<std::string>{"sword 1", "-"}))
        << "an unset default weapon is skipped, the set one takes the first slot";
    // There is a single pickaxe slot and a new pickaxe takes the place of the old one, unlike
    // weapons and items, which look for a free slot.
    manager->AddPickaxe({ironPick});
    EXPECT_EQ(Describe(manager->PickaxeSlot), (std::vector<std::string>{"iron pick 1"})) << "replaced";

    manager->Inventory(Slots({"ore 40", "gem 3"}, "-"));
    manager->AddSafe(ItemNamed("gem"), 7);
    // The entries are kept from before the reset, so the comparison by pointer below proves that
    // the same objects are still in place and not equal new ones.
    const auto safe = manager->SafeInventory[0];
    const auto weapon = manager->WeaponInventory[0];
    const auto pickaxe = manager->PickaxeSlot[0];

    manager->ResetInvetory();

    EXPECT_EQ(Describe(manager->Inventory()), Padded({}, "-"));
    EXPECT_EQ(manager->SafeInventory[0], safe);
    // The same pointer says nothing about its contents, so the count is checked separately.
    EXPECT_EQ(safe->stack, 7);
    EXPECT_EQ(manager->WeaponInventory[0], weapon);
    EXPECT_EQ(manager->PickaxeSlot[0], pickaxe);
}

TEST_F(InventoryTest, FullMeansEverySlotOccupiedWhileSpaceCountsRoomInAStack)
{
    InventoryPlayer* screen = world->CreateObject("InventoryScreen")->AddComponent<InventoryPlayer>();
    ASSERT_EQ(screen->ThisInventory(), manager) << "the screen shows the inventory manager";

    // Every slot is taken, so the inventory is full. The ore stack of 50 still has room for 49
    // more units, so there is space for ore, while each gem stack is at its limit of 99.
    manager->Inventory(Slots({"ore 50"}, "gem 99"));
    EXPECT_TRUE(screen->isInventoryFull());
    EXPECT_TRUE(manager->InventoryHasSpace(ItemNamed("ore")));
    EXPECT_FALSE(manager->InventoryHasSpace(ItemNamed("gem")));

    // The entry without an item counts as a free slot, so the inventory is no longer full and a
    // gem fits again.
    manager->Inventory(Slots({"ore 50", "none"}, "gem 99"));
    EXPECT_FALSE(screen->isInventoryFull());
    EXPECT_TRUE(manager->InventoryHasSpace(ItemNamed("gem")));
}

// ---- The loot observer ------------------------------------------------------------------------

TEST_F(InventoryTest, ItemPickUpsReachTheGeneralSlotsOnceCoinsAndAmmoDoNot)
{
    const auto ore = ItemNamed("ore");
    // A count of 0 stands for one unit here too: 1 + 4 gives 5. A manager that listened twice
    // would end up with 10.
    observer->LootItem(ore, 0);
    observer->LootItem(ore, 4);
    EXPECT_EQ(Describe(manager->Inventory()), Padded({"ore 5"}, "-"));

    auto coins = std::make_shared<Coins>();
    coins->Name = "coins";
    // LootItem is called with the type of what was picked up, and only the calls made with an Item
    // may reach the general slots.
    observer->LootItem(uv::AssetRef<Coins>{coins});
    observer->LootItem(uv::AssetRef<Ammo>{std::make_shared<Ammo>()});
    EXPECT_EQ(Describe(manager->Inventory()), Padded({"ore 5"}, "-")) << "coins and ammunition have their own lists";

    // A second manager removes itself and never listens: a pick-up still counts once, also in the
    // frame before it is gone.
    auto* second = ScriptsTools::AddComponent<InventoryManager>(*world->CreateObject("Another"),
                                                                uv::AssetRef<InventoryObserver>{observer});
    // The count is taken before any frame has run, so the second manager must have stayed off the
    // observer from the start rather than left it later.
    EXPECT_EQ(observer->OnItemLoot.Count(), 1u);
    observer->LootItem(ore, 1);
    EXPECT_EQ(Describe(manager->Inventory()), Padded({"ore 6"}, "-"));
    EXPECT_EQ(Describe(second->Inventory()), Padded({}, "-"));
    // The second manager disappears only when the frame ends, which is why it could still be asked
    // for its slots above.
    Frames(1);
    EXPECT_EQ(world->FindAll<InventoryManager>().size(), 1u);

    // The shared observer outlives the manager: a pick-up afterwards must not call into it.
    world->Destroy(&manager->GetObject());
    // Destroy takes effect at the end of the frame, and with it the manager must have taken its
    // listener off the observer.
    Frames(1);
    EXPECT_EQ(observer->OnItemLoot.Count(), 0u);
    observer->LootItem(ore, 1);
}

TEST(InventoryItemTest, EntriesWithoutItemHoldNothingAndRemovingUnitsIsLogged)
{
    auto ore = std::make_shared<Item>();
    ore->MaxStack = 20;
    // Without a count, an entry with an item starts at one unit.
    EXPECT_EQ(InventoryItem({ore}, 3).stack, 1);
    EXPECT_EQ(InventoryItem({ore}, 3, 7).stack, 7);
    EXPECT_EQ(InventoryItem({}, 3, 7).stack, 0) << "an entry without item holds no units";
    EXPECT_EQ(InventoryItem({}, 3).stack, 0);

    InventoryItem entry({ore}, 0, 10);
    uv::log::Capture log;
    entry.RemoveStack(4);
    EXPECT_EQ(entry.stack, 6);
    // Removing units writes two lines, first the amount taken and then what is left: 10 - 4 = 6.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"remove stack 4", "6"}));
    // FillStack goes up to the item's MaxStack, here from 6 to 20.
    entry.FillStack();
    EXPECT_EQ(entry.stack, 20);
}

// ---- The game manager adds the manager with the shared observer ---------------------------------

class FakeInput : public SingletonManager<FakeInput> {};

// Adds an input service for the length of each test, so that the position of the inventory manager
// between the interface and the input can be seen.
class InventoryServiceTest : public WorldTest {
protected:
    InventoryServiceTest()
    {
        GameManager::RegisterService(GameManager::Service::InputManager, "Input",
                                     [](GameManager&, uv::Object& o) { o.AddComponent<FakeInput>()->init(); });
    }
    // Services are registered for the whole program and not for one world. Without this line, game
    // managers in later tests would still add the fake input.
    ~InventoryServiceTest() override { GameManager::UnregisterService(GameManager::Service::InputManager); }
};

TEST_F(InventoryServiceTest, AddedAfterTheInterfaceAndBeforeTheInputWithTheSharedObserver)
{
    // The fixture registers only the input, so the inventory service must have been registered by
    // the program's own code.
    ASSERT_TRUE(GameManager::HasService(GameManager::Service::InventoryManager));
    uv::Object* gm = Spawn("templates/flow/GameManager");

    const auto& components = gm->Components();
    ASSERT_GE(components.size(), 4u);  // the level progress may follow
    // Components are kept in the order they were added, so fixed positions check the order of
    // start-up: the interface at 1, the inventory at 2 and the input at 3.
    EXPECT_NE(dynamic_cast<UIManager*>(components[1].get()), nullptr);
    auto* inventory = dynamic_cast<InventoryManager*>(components[2].get());
    ASSERT_NE(inventory, nullptr);
    EXPECT_NE(dynamic_cast<FakeInput*>(components[3].get()), nullptr);
    EXPECT_EQ(InventoryManager::current(), inventory);

    auto shared = uv::resources::Load<InventoryObserver>(InventoryObserver::kSharedPath);
    // Loading the same path must give the same object, so comparing pointers shows that the
    // manager and the dropped items share one observer.
    EXPECT_EQ(inventory->inventoryObserver.get(), shared.get()) << "the observer every dropped item names";

    auto ore = uv::resources::Load<Item>("data/items/ores/Lowrone");
    // The pick-up goes through the shared observer and not through the manager, which proves that
    // the manager really listens to it.
    shared->LootItem({ore}, 3);
    ASSERT_FALSE(IsEmptySlot(inventory->Inventory()[0]));
    EXPECT_EQ(inventory->Inventory()[0]->item.get(), ore.get());
    EXPECT_EQ(inventory->Inventory()[0]->stack, 3);
}

TEST_F(InventoryServiceTest, TheGameManagersSettingsGiveTheObserverAndTheStartingEquipment)
{
    // The empty path means the template's root object. The field names must be spelled exactly as
    // here, since they are matched by their text.
    const uv::Json overrides = uv::Json::parse(R"([{"path": "", "component": "GameManager", "fields": {
        "DefaultGeneralInvetoryObserver": "data/inventory/InventoryObserver",
        "DefaultPickaxe": "data/items/pickaxes/IronPickaxe",
        "DefalutWeapons": ["data/items/weapons/melee/RustySword", "data/items/weapons/range/Pistol"]}}])");
    uv::SpawnOptions options;
    // The options hold only a pointer, so the parsed overrides must stay alive until Spawn has
    // returned.
    options.overrides = &overrides;
    Spawn("templates/flow/GameManager", options);
    InventoryManager* inventory = InventoryManager::current();
    ASSERT_NE(inventory, nullptr);
    ASSERT_FALSE(IsEmptySlot(inventory->WeaponInventory[0]));
    ASSERT_FALSE(IsEmptySlot(inventory->WeaponInventory[1]));
    // The weapons fill the slots in the order of the list.
    EXPECT_EQ(inventory->WeaponInventory[0]->item->assetPath, "data/items/weapons/melee/RustySword");
    EXPECT_EQ(inventory->WeaponInventory[1]->item->assetPath, "data/items/weapons/range/Pistol");
    ASSERT_FALSE(IsEmptySlot(inventory->PickaxeSlot[0]));
    EXPECT_EQ(inventory->PickaxeSlot[0]->item->assetPath, "data/items/pickaxes/IronPickaxe");
    // Starting equipment goes into its own slots and must not appear among the general ones.
    EXPECT_TRUE(IsEmptySlot(inventory->Inventory()[0]));
}

TEST_F(InventoryServiceTest, AStartingWeaponOfTheWrongKindIsReportedAndLeftOut)
{
    // The list holds an ore, which is not a weapon, and an unset entry. Neither may end up in a
    // weapon slot.
    const uv::Json overrides = uv::Json::parse(R"([{"path": "", "component": "GameManager", "fields": {
        "DefalutWeapons": ["data/items/ores/Lowrone", null]}}])");
    uv::SpawnOptions options;
    options.overrides = &overrides;
    // The message is written while the game manager is being spawned, so the capture must begin
    // before that.
    uv::log::Capture log;
    Spawn("templates/flow/GameManager", options);
    EXPECT_TRUE(log.Contains("DefalutWeapons[0] 'data/items/ores/Lowrone' is of another kind"));
    EXPECT_TRUE(IsEmptySlot(InventoryManager::current()->WeaponInventory[0]));
    // The overrides name no pickaxe, so its slot stays empty.
    EXPECT_TRUE(IsEmptySlot(InventoryManager::current()->PickaxeSlot[0]));
}

// ---- The item event ---------------------------------------------------------------------------

class ChoiceCounter : public uv::Component {
public:
    int count = 0;
    int added = 0;
    void Count() { ++count; }
    void Add(int n) { added += n; }
    // These names are how calls written in a template find the methods, so they must match the
    // template's text.
    static void operations(uv::Operations<ChoiceCounter>& ops)
    {
        ops.Add("Count", &ChoiceCounter::Count);
        ops.Add("Add", &ChoiceCounter::Add);
    }
};
// The template can create this component only because it is registered under its class name.
UV_REGISTER_COMPONENT(ChoiceCounter);

class ItemEventHolder : public uv::Component {
public:
    ItemEvent OnChosen;
    template <class V>
    void fields(V& v)
    {
        v("OnChosen", OnChosen);
    }
};
UV_REGISTER_COMPONENT(ItemEventHolder);

class ItemEventTest : public WorldTest {
protected:
    ItemEventTest() : WorldTest(UV_SOURCE_DIR "/tests/content/items") {}
};

TEST_F(ItemEventTest, AuthoredCallsRunThenListenersReceiveTheChosenEntry)
{
    uv::Object* chooser = Spawn("templates/inventory/SlotChooser");
    // Taken by reference, since a listener added to a copy of the event would not be called by the
    // component's own.
    auto& hook = chooser->GetComponent<ItemEventHolder>()->OnChosen;
    auto* counter = chooser->Find("Counter")->GetComponent<ChoiceCounter>();
    std::vector<std::shared_ptr<InventoryItem>> received;
    // The check on the counter runs inside the listener, as only there can the order be seen.
    // After Invoke has returned, the count would be 1 in either order.
    hook.AddListener([&](std::shared_ptr<InventoryItem> entry) {
        EXPECT_EQ(counter->count, 1) << "authored calls run first";
        received.push_back(std::move(entry));
    });
    // Index 4 and 9 units both differ from the 5 that the template passes, so the two sources of a
    // value cannot be confused.
    auto entry = std::make_shared<InventoryItem>(uv::AssetRef<Item>{std::make_shared<Item>()}, 4, 9);

    hook.Invoke(entry);

    EXPECT_EQ(counter->count, 1);
    // The 5 is the argument written in the template and does not come from the chosen entry.
    EXPECT_EQ(counter->added, 5) << "a call with its own argument gets it";
    ASSERT_EQ(received.size(), 1u);
    // Comparing the pointers shows that a listener which changes the entry changes the one in the
    // slot.
    EXPECT_EQ(received[0], entry) << "the listener gets the slot's own entry, not a copy";
}

}  // namespace
