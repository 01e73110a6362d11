// The storage screen without a pointer, by keys and by a gamepad, with the player from its template:
// where each direction takes the focus, that the focus reaches every widget a player uses (and no
// locked slot), Submit picking up and putting down as a drag does (a part chosen with - and +), and
// Cancel giving up the carried stack before it closes the screen. Locked slots, of the storage or
// the safe, take no focus.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "StorageScreenSupport.h"
#include "platform/input/input.h"
#include "player/Attacking.h"

namespace {

using uv::input::GamepadButton;
using uv::input::Key;
using uv::ui::MoveDirection;

/// A widget's place for the tables: its parent's name and its own ("Storage/Slot3").
std::string PlaceOf(const uv::Selectable* s)
{
    if (s == nullptr) return "(none)";
    const uv::Object& o = s->GetObject();
    return (o.Parent() != nullptr ? o.Parent()->Name() + "/" : std::string()) + o.Name();
}

class StorageKeys : public StorageScreenTest, public ::testing::WithParamInterface<std::string> {
protected:
    StorageKeys()
    {
        uv::input::InjectGamepadAdded(*world, 0);
        Frames(1);
    }
    bool Pad() const { return GetParam() == "gamepad"; }
    void Key_(Key key)
    {
        uv::input::InjectKey(*world, key, true);
        Frames(2);
        uv::input::InjectKey(*world, key, false);
        Frames(1);
    }
    void Button_(GamepadButton button)
    {
        uv::input::InjectGamepadButton(*world, button, true);
        Frames(2);
        uv::input::InjectGamepadButton(*world, button, false);
        Frames(1);
    }
    void Move(MoveDirection d)
    {
        if (Pad()) {
            const GamepadButton pad[] = {GamepadButton::DpadLeft, GamepadButton::DpadRight, GamepadButton::DpadUp,
                                         GamepadButton::DpadDown};
            Button_(pad[static_cast<int>(d)]);
        } else {
            const Key keys[] = {Key::LeftArrow, Key::RightArrow, Key::UpArrow, Key::DownArrow};
            Key_(keys[static_cast<int>(d)]);
        }
    }
    void Submit() { Pad() ? Button_(GamepadButton::South) : Key_(Key::Enter); }
    void Cancel() { Pad() ? Button_(GamepadButton::East) : Key_(Key::Escape); }

    struct Step {
        MoveDirection direction;
        const char* reached;
    };
    /// Walks the steps from where the focus is, checking the widget reached after each.
    void Walk(const std::vector<Step>& steps)
    {
        int n = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE("step " + std::to_string(++n) + " to " + step.reached);
            Move(step.direction);
            ASSERT_EQ(PlaceOf(Focused()), step.reached);
        }
    }
    InventorySlot* StorageSlot_(int i) { return storage->StorageSlots.at(static_cast<size_t>(i)).Get(); }
};

using D = MoveDirection;

}  // namespace

TEST_P(StorageKeys, EachDirectionTakesTheFocusWhereThePlayerLooks)
{
    OpenScreen();
    ASSERT_EQ(PlaceOf(Focused()), "Storage/Slot0");
    // A press on a locked slot shows the notice and leaves the focus where it was: a locked slot
    // would be a dead end for the arrows.
    ClickAt("Panel/Storage/Slot40");
    EXPECT_TRUE(storage->LockedPanel->ActiveSelf());
    ASSERT_EQ(PlaceOf(Focused()), "Storage/Slot0");
    Walk({
        {D::Up, "Storage/Slot0"},      // nothing above the grid
        {D::Left, "Storage/Slot0"},    // nor left of it
        {D::Down, "Storage/Slot10"},
        {D::Down, "Storage/Slot10"},   // the locked rows take no focus
        {D::Right, "Storage/Slot11"},
        {D::Right, "Inventory/Slot0"}, // off the grid's edge: the player's side at that height
        {D::Up, "Panel/InvTab"},
        {D::Right, "Panel/EqTab"},
        {D::Left, "Panel/InvTab"},
        {D::Left, "Storage/Slot9"},    // back to the grid's edge at the tabs' height
        {D::Down, "Storage/Slot11"},   // the shorter row below: its last slot
        {D::Right, "Inventory/Slot0"},
        {D::Down, "Inventory/Slot6"},
        {D::Right, "Inventory/Slot7"},
        {D::Down, "Inventory/Slot13"},
        {D::Down, "Amount/Less"},
        {D::Left, "Junk/JunkSlot"},
        {D::Down, "Panel/Clean"},
        {D::Right, "Panel/Close"},
        {D::Up, "Panel/Sort"},
        {D::Left, "Amount/More"},
        {D::Up, "Inventory/Slot15"},
        {D::Right, "Inventory/Slot16"},
        {D::Right, "Inventory/Slot16"}, // the end of the bag's last row
        {D::Up, "Inventory/Slot10"},
        {D::Right, "Inventory/Slot11"},
        {D::Down, "Panel/Sort"},
        {D::Left, "Amount/More"},
        {D::Left, "Amount/Less"},
        {D::Left, "Junk/JunkSlot"},
        {D::Left, "Storage/Slot11"},
    });
}

TEST_P(StorageKeys, SubmitCarriesAStackAChosenPartAndCancelGivesUpTheStackBeforeClosing)
{
    const auto ore = Item_("ores/Lowrone");
    manager->inventory[0] = std::make_shared<InventoryItem>(ore, 0, 20);
    OpenScreen();
    // Picked up in the bag, put down in the storage: the whole stack.
    Walk({{D::Down, "Storage/Slot10"}, {D::Right, "Storage/Slot11"}, {D::Right, "Inventory/Slot0"}});
    Submit();
    ASSERT_TRUE(side->IsDrag());
    EXPECT_EQ(side->FirstItem(), side->Slots(SlotType::General)[0]);
    Walk({{D::Left, "Storage/Slot11"}});
    Submit();
    EXPECT_FALSE(side->IsDrag());
    EXPECT_TRUE(IsEmptySlot(manager->inventory[0]));
    ASSERT_FALSE(IsEmptySlot(holder->PlayerStorageInventory[11]));
    EXPECT_EQ(holder->PlayerStorageInventory[11]->stack, 20);
    EXPECT_EQ(StorageSlot_(11)->ActItem(), holder->PlayerStorageInventory[11]);

    // Picked up and given back with Cancel: the screen stays, the stack is chosen; three presses
    // of - make the next pick-up of that stack carry 17.
    Submit();
    ASSERT_TRUE(side->IsDrag());
    Cancel();
    EXPECT_FALSE(side->IsDrag());
    EXPECT_TRUE(canvas->ActiveSelf()) << "the first Cancel only gives up the stack";
    EXPECT_EQ(pc->ActState(), pc->_StoreState.get());
    EXPECT_TRUE(StorageSlot_(11)->Sprite->Enabled()) << "the stack shows in its slot again";
    Walk({{D::Right, "Inventory/Slot0"}, {D::Down, "Inventory/Slot6"}, {D::Down, "Inventory/Slot12"},
          {D::Down, "Junk/JunkSlot"}, {D::Right, "Amount/Less"}});
    for (int i = 0; i < 3; ++i) Submit();
    EXPECT_EQ(storage->ActText->text, "17");
    Walk({{D::Left, "Junk/JunkSlot"}, {D::Left, "Storage/Slot11"}});
    Submit();
    Walk({{D::Left, "Storage/Slot10"}});
    Submit();
    ASSERT_FALSE(IsEmptySlot(holder->PlayerStorageInventory[10]));
    EXPECT_EQ(holder->PlayerStorageInventory[10]->stack, 17);
    EXPECT_EQ(holder->PlayerStorageInventory[11]->stack, 3);
    EXPECT_EQ(StorageSlot_(10)->StackText->text, "17");
    EXPECT_EQ(StorageSlot_(11)->StackText->text, "3");

    // Carrying, Cancel gives the stack up; a second Cancel closes and gives the walk back.
    Submit();
    ASSERT_TRUE(side->IsDrag());
    Cancel();
    EXPECT_FALSE(side->IsDrag());
    EXPECT_TRUE(canvas->ActiveSelf());
    Cancel();
    EXPECT_FALSE(canvas->ActiveSelf());
    EXPECT_NE(pc->ActState(), pc->_StoreState.get());
    EXPECT_EQ(holder->PlayerStorageInventory[10]->stack, 17) << "closing moved nothing";
}

TEST_P(StorageKeys, ARifleCarriedFromItsSlotIntoTheStorageLeavesTheHand)
{
    const auto rifle = uv::AssetRef<Weapon>{uv::resources::Load<Weapon>("data/items/weapons/range/Rifle")};
    manager->WeaponInventory[0] = std::make_shared<InventoryItem>(uv::AssetRef<Item>{rifle.asset}, 0, 1);
    pc->ChangePlayerWeapon(rifle);
    ASSERT_EQ(pc->_playerAttacking->ActWeapon(), rifle.get());
    OpenScreen();
    Walk({{D::Down, "Storage/Slot10"}, {D::Right, "Storage/Slot11"}, {D::Right, "Inventory/Slot0"}, {D::Up, "Panel/InvTab"},
          {D::Right, "Panel/EqTab"}});
    Submit();
    // Of the safe slots only the first is open: the focus goes past the locked ones.
    Walk({{D::Down, "Equipment/Safe0"}, {D::Right, "Equipment/Safe0"}, {D::Down, "Equipment/Weapon0"}});
    Submit();
    ASSERT_TRUE(side->IsDrag());
    Walk({{D::Left, "Storage/Slot11"}});
    Submit();
    ASSERT_FALSE(IsEmptySlot(holder->PlayerStorageInventory[11]));
    EXPECT_EQ(holder->PlayerStorageInventory[11]->item.get(), rifle.get());
    EXPECT_TRUE(IsEmptySlot(manager->WeaponInventory[0]));
    EXPECT_EQ(pc->_playerAttacking->ActWeapon(), nullptr) << "the stored rifle is not in hand";
}

INSTANTIATE_TEST_SUITE_P(Drivers, StorageKeys, ::testing::Values("keys", "gamepad"));

namespace {

struct Reach {
    int unlocked;
    bool equipment;
    std::vector<std::string> side;
};

std::vector<std::string> Names(const char* parent, const char* stem, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(std::string(parent) + "/" + stem + std::to_string(i));
    return out;
}

class StorageReach : public StorageScreenTest, public ::testing::WithParamInterface<Reach> {};

}  // namespace

TEST_P(StorageReach, TheFocusReachesEveryWidgetInUseAndNoLockedSlot)
{
    const Reach& c = GetParam();
    holder->UnlockedSlots = c.unlocked;
    OpenScreen();
    if (c.equipment) ClickAt("Panel/EqTab");
    // Every widget the arrows lead to from the first focus, each tried in all four directions.
    std::set<std::string> reached;
    std::deque<uv::Selectable*> open{Focused()};
    while (!open.empty()) {
        uv::Selectable* at = open.front();
        open.pop_front();
        if (!reached.insert(PlaceOf(at)).second) continue;
        for (MoveDirection d : {D::Left, D::Right, D::Up, D::Down}) {
            ASSERT_TRUE(uv::ui::SetFocus(*world, at));
            uv::ui::Navigate(*world, d);
            Frames(1);
            open.push_back(Focused());
        }
    }
    std::set<std::string> expected = {"Panel/InvTab", "Panel/EqTab", "Junk/JunkSlot", "Amount/Less", "Amount/More",
                                      "Panel/Clean",  "Panel/Sort",  "Panel/Close"};
    for (const std::string& name : Names("Storage", "Slot", c.unlocked)) expected.insert(name);
    expected.insert(c.side.begin(), c.side.end());
    EXPECT_EQ(reached, expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, StorageReach,
                         ::testing::Values(Reach{12, false, Names("Inventory", "Slot", 17)},
                                           Reach{25, false, Names("Inventory", "Slot", 17)},
                                           Reach{12, true,
                                                 {"Equipment/Safe0", "Equipment/Weapon0", "Equipment/Weapon1",
                                                  "Equipment/Pickaxe0"}}),
                         [](const auto& p) {
                             return std::to_string(p.param.unlocked) + (p.param.equipment ? "Equipment" : "Inventory");
                         });
