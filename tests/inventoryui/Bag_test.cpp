// The bag's drags: merging and swapping stacks, a stack dropped on its own slot, the drop slot
// putting whole stacks into the world, the locked safe slots, Submit with the focus, the heart
// rows, and over many seeded random drags no unit made or lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/random.h"
#include "inventoryui/BagTestSupport.h"

namespace {

// These content paths are what Load takes: relative to the content folder and without a file
// extension.
const char* const kOre = "data/items/ores/Break";             // MaxStack 99
const char* const kGear = "data/items/collectables/AncientGear";  // a collectable
const char* const kSword = "data/items/weapons/melee/RustySword";
const char* const kPickaxe = "data/items/pickaxes/IronPickaxe";

// One drag between two general slots, given by position. When from equals to, the case is a drop
// on the own slot: toCount is not used to fill anything and only toAfter is checked.
struct MergeCase {
    const char* name;
    size_t from;
    size_t to;
    int32_t fromCount;
    int32_t toCount;
    int32_t fromAfter;  // 0: the source slot is empty afterwards
    int32_t toAfter;
};

class BagMerge : public BagTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(BagMerge, StacksOfOneOreByPointer)
{
    const MergeCase& c = GetParam();
    const auto ore = Load(kOre);
    Put(manager->inventory, c.from, ore, c.fromCount);
    // With one slot for both ends there is a single stack, so a second Put would touch the very
    // stack under test.
    if (c.from != c.to) Put(manager->inventory, c.to, ore, c.toCount);
    Open();
    InventorySlot* from = Slot(SlotType::General, c.from);
    InventorySlot* to = Slot(SlotType::General, c.to);
    // All three positions are read before the press, so the pointer's path cannot depend on what
    // the drag itself moves on the screen.
    const uv::Vec2 a = *from->GetObject().GetComponent<uv::RectTransform>()->ScreenPosition();
    const uv::Vec2 b = *to->GetObject().GetComponent<uv::RectTransform>()->ScreenPosition();
    const uv::Vec2 away = *Slot(SlotType::General, 16)->GetObject().GetComponent<uv::RectTransform>()->ScreenPosition();
    // Press, drag out over another slot, come over the target, release.
    uv::ui::PointerDown(*world, uv::kMousePointerId, a);
    Frames(1);
    // The path leaves the source even when source and target are the same slot: slot 16 is neither
    // end in any case. DroppedOnItsOwnSlot is therefore a real drag that comes back, not a mere
    // click. A frame runs after each step so that the screen handles them one by one.
    for (uv::Vec2 p : {a + uv::Vec2{20, 0}, away, b}) {
        uv::ui::PointerMove(*world, uv::kMousePointerId, p);
        Frames(1);
    }
    uv::ui::PointerUp(*world, uv::kMousePointerId, b);
    Frames(1);

    EXPECT_FALSE(screen->IsDrag());
    ASSERT_FALSE(IsEmptySlot(manager->inventory[c.to]));
    EXPECT_EQ(manager->inventory[c.to]->stack, c.toAfter);
    // The slot must show the same entry object that the inventory holds. An equal copy would fail
    // here, and would go stale at the next change.
    EXPECT_EQ(to->ActItem(), manager->inventory[c.to]);
    if (c.from != c.to) {
        if (c.fromAfter == 0) {
            EXPECT_TRUE(IsEmptySlot(manager->inventory[c.from]));
            EXPECT_FALSE(from->HasItem());
        } else {
            ASSERT_FALSE(IsEmptySlot(manager->inventory[c.from]));
            EXPECT_EQ(manager->inventory[c.from]->stack, c.fromAfter);
        }
    }
}

// The ore's MaxStack is 99. With 60 dropped onto 50 the target takes 49 and is full, so 60 - 49 =
// 11 stay behind. With 30 onto 50 all fit, giving 80 and an empty source. On its own slot the
// stack stays at 30 and is neither doubled nor emptied.
INSTANTIATE_TEST_SUITE_P(Bag, BagMerge,
                         ::testing::Values(MergeCase{"DroppedOnItsOwnSlot", 0, 0, 30, 30, 30, 30},
                                           MergeCase{"SixtyOntoFifty", 0, 1, 60, 50, 11, 99},
                                           MergeCase{"ThirtyOntoFifty", 0, 1, 30, 50, 0, 80}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(BagTest, DropSlotPutsTheWholeStackIntoTheWorld)
{
    const auto gear = Load(kGear);
    Put(manager->inventory, 2, gear, 5);
    Open();
    Drag(Slot(SlotType::General, 2), Slot(SlotType::Drop, 0));
    Frames(1);

    EXPECT_TRUE(IsEmptySlot(manager->inventory[2]));
    std::vector<ItemObject*> dropped = world->FindAll<ItemObject>(true);
    // The five units arrive as one world object that carries the count in PrevStack, not as five
    // objects of one unit.
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0]->item.get(), gear.get());
    EXPECT_EQ(dropped[0]->PrevStack, 5);
    EXPECT_TRUE(dropped[0]->wasDrop);
}

TEST_F(BagTest, LockedSafeSlotRefusesEvenAWeapon)
{
    const auto sword = Load(kSword);
    // One unlocked slot means that only position 0 takes items, so position 1 is the first locked
    // one.
    manager->ActiveSafeSlots = 1;
    Put(manager->inventory, 0, sword, 1);
    Open();
    Drag(Slot(SlotType::General, 0), Slot(SlotType::Safe, 1));
    EXPECT_TRUE(IsEmptySlot(manager->SafeInventory[1]));
    ASSERT_FALSE(IsEmptySlot(manager->inventory[0]));
    EXPECT_EQ(manager->inventory[0]->item.get(), sword.get());
    EXPECT_TRUE(Slot(SlotType::General, 0)->Sprite->Enabled());  // shown in its slot again

    // The same sword goes into the unlocked slot. This shows that the refusal above came from the
    // lock and not from the kind of item.
    Drag(Slot(SlotType::General, 0), Slot(SlotType::Safe, 0));
    EXPECT_TRUE(IsEmptySlot(manager->inventory[0]));
    ASSERT_FALSE(IsEmptySlot(manager->SafeInventory[0]));
    EXPECT_EQ(manager->SafeInventory[0]->item.get(), sword.get());
}

TEST_F(BagTest, SubmitPicksUpAndPutsDownWhereTheFocusIs)
{
    Put(manager->inventory, 0, Load(kOre), 12);
    Open();
    // Submit acts on whatever has the focus, so a failed SetFocus stops the test here instead of
    // showing up later as a wrong slot.
    ASSERT_TRUE(uv::ui::SetFocus(*world, Slot(SlotType::General, 0)));
    uv::ui::Submit(*world);
    Frames(1);
    EXPECT_TRUE(screen->IsDrag());
    // Moving the focus must not end the drag: the second Submit puts the 12 units down where the
    // focus is now.
    ASSERT_TRUE(uv::ui::SetFocus(*world, Slot(SlotType::General, 7)));
    uv::ui::Submit(*world);
    Frames(1);
    EXPECT_FALSE(screen->IsDrag());
    EXPECT_TRUE(IsEmptySlot(manager->inventory[0]));
    ASSERT_FALSE(IsEmptySlot(manager->inventory[7]));
    EXPECT_EQ(manager->inventory[7]->stack, 12);
}

// Hearts destroyed in a frame stay children until its end: a second change in the same frame
// must count only the live ones.
TEST_F(BagTest, HeartRowsFollowMaximumHealthWithinOneFrame)
{
    Open();
    struct Case {
        std::vector<int32_t> maxima;
        int hearts;
    };
    // The last maximum of a case decides, at two health per heart: 16 gives 8. In {20, 12, 16} the
    // row has ten hearts, then four are destroyed but are still children when 16 arrives. Counting
    // them would read ten instead of six, and hearts would be removed where two must be added.
    for (const Case& c : {Case{{20, 12}, 6}, Case{{20, 12, 16}, 8}, Case{{12, 20}, 10}}) {
        for (int32_t max : c.maxima) screen->SetHealth(max, max);
        // The frame's end takes the destroyed hearts out of the children, so the plain child count
        // can be compared afterwards.
        Frames(1);
        EXPECT_EQ(screen->HealthParent->GetObject().Children().size(), static_cast<size_t>(c.hearts));
        EXPECT_EQ(screen->EmptyHealthParent->GetObject().Children().size(), static_cast<size_t>(c.hearts));
    }
}

// Any drag between any two slots moves units but never makes or loses one; the drop slot sends
// units into the world, exactly as many as leave the bag.
TEST_F(BagTest, RandomDragsKeepEveryUnit)
{
    const auto ore = Load(kOre);
    const auto gear = Load(kGear);
    const auto sword = Load(kSword);
    const auto pickaxe = Load(kPickaxe);
    // Two of the three safe slots are open, so the random drags also reach a locked one.
    manager->ActiveSafeSlots = 2;
    Put(manager->inventory, 0, ore, 60);
    Put(manager->inventory, 1, ore, 50);
    // This stack is above the ore's MaxStack of 99, so merges and swaps with an overfull stack are
    // covered too.
    Put(manager->inventory, 2, ore, 150);
    Put(manager->inventory, 3, gear, 5);
    Put(manager->inventory, 4, sword, 1);
    Put(manager->SafeInventory, 0, gear, 3);
    Put(manager->PickaxeSlot, 0, pickaxe, 1);
    Open();

    // Each kind is listed with its number of slots. A pick draws the kind first and then the slot,
    // so the single drop slot comes up about one time in five, not one in 24.
    const std::vector<std::pair<SlotType, size_t>> kinds{
        {SlotType::General, 17}, {SlotType::Safe, 3}, {SlotType::Weapon, 2}, {SlotType::Pickaxe, 1}, {SlotType::Drop, 1}};
    auto pick = [&] {
        const auto& [kind, n] = kinds[static_cast<size_t>(uv::Random::Range(0, static_cast<int>(kinds.size())))];
        return Slot(kind, static_cast<size_t>(uv::Random::Range(0, static_cast<int>(n))));
    };
    // The fixed seed comes before the first pick, so each run makes the same drags and the step
    // number in a failure can be reached again.
    uv::Random::Seed(7);
    std::map<const Item*, int> bag = InInventory();
    std::map<const Item*, int> ground = InWorld();
    int drops = 0;
    for (int step = 0; step < 400; ++step) {
        InventorySlot* from = pick();
        InventorySlot* to = pick();
        Drag(from, to);
        // Most drags follow each other within one frame, so the counts must hold even before
        // objects destroyed in that frame are gone.
        if (step % 20 == 0) Frames(1);
        std::map<const Item*, int> bagNow = InInventory();
        std::map<const Item*, int> groundNow = InWorld();
        for (const Item* item : {ore.get(), gear.get(), sword.get(), pickaxe.get()}) {
            // Both differences are per step. If a stack of 5 gear is dropped from a bag holding 8,
            // the bag falls to 3 and the ground rises by 5, so left and landed are both 5. A
            // negative left would mean that units were made in the bag.
            const int left = bag[item] - bagNow[item];
            const int landed = groundNow[item] - ground[item];
            ASSERT_EQ(left, landed) << "step " << step << " from " << from->GetObject().Name() << " to "
                                    << to->GetObject().Name();
            if (to->slotType != SlotType::Drop) {
                ASSERT_EQ(left, 0) << "step " << step;
            }
            if (left != 0) ++drops;
        }
        bag = bagNow;
        ground = groundNow;
        // The screen shows the model: each bound slot holds its element (or an empty entry for none).
        for (SlotType kind : {SlotType::General, SlotType::Safe, SlotType::Weapon, SlotType::Pickaxe}) {
            const std::vector<InventorySlot*> slots = screen->Slots(kind);
            // The drop slot is missing from this loop because it has no array of its own in the
            // manager.
            const InventorySlots& model = kind == SlotType::General ? manager->inventory
                                          : kind == SlotType::Safe  ? manager->SafeInventory
                                          : kind == SlotType::Weapon ? manager->WeaponInventory
                                                                     : manager->PickaxeSlot;
            for (size_t i = 0; i < slots.size(); ++i) {
                // A missing element and an entry without an item both count as empty, and the slot
                // must show nothing for either.
                if (IsEmptySlot(model[i])) {
                    ASSERT_FALSE(slots[i]->HasItem()) << "step " << step;
                } else {
                    ASSERT_EQ(slots[i]->ActItem(), model[i]) << "step " << step;
                }
            }
        }
    }
    EXPECT_GT(drops, 0);  // the sequence did reach the drop slot
}

}  // namespace
