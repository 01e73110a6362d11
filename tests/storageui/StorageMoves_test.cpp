// The storage's moves between its grid, the junk slot and the player's slots: what moves, what is
// refused, and that no move loses or makes a unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "platform/core/log.h"

namespace {

// What one slot holds before or after a move. A default Stack, written {} in the table, means an
// empty slot, and its count is then not looked at.
struct Stack {
    const char* item = nullptr;  // none: an empty slot
    int count = 0;
};

// One row of the table: a lies in from and b in to, n units are asked for, and aAfter and bAfter
// are what those same two places must hold afterwards. In a swap aAfter is therefore the item that
// came from to.
struct MoveCase {
    const char* name;
    Place from;
    Stack a;
    Place to;
    Stack b;
    // Equal to a.count it asks for the whole stack, below it for a part, and the rules differ: 20
    // of 20 ore onto another item swaps, 5 of 20 is refused. Zero and more than the stack holds
    // are rows too, both refused.
    int n;
    // What Move must return. On false the test also wants a log line with "refused" in it, and the
    // row repeats a and b as the after state.
    bool moved;
    Stack aAfter;
    Stack bAfter;
    /// Every other unlocked storage slot holds something.
    bool fullStorage = false;
    /// Units the move throws away on purpose (the junk slot's old content).
    int thrown = 0;
};

// Shorthands that keep the table's rows short. The index is not checked, so a row can name a
// locked slot on purpose, as S(12) does.
constexpr Place S(int i) { return {SlotType::Storage, i}; }
constexpr Place G(int i) { return {SlotType::General, i}; }
constexpr Place W(int i) { return {SlotType::Weapon, i}; }
constexpr Place P() { return {SlotType::Pickaxe, 0}; }
constexpr Place J() { return {SlotType::Junk, 0}; }

const char* const kOre = "ores/Lowrone";
const char* const kOtherOre = "ores/Sillium";
const char* const kRifle = "weapons/range/Rifle";
const char* const kPick = "pickaxes/StonePickaxe";

// clang-format off
const std::vector<MoveCase> kMoves = {
    {"WholeSixtyOntoFiftyFillsToMaxAndTheSourceKeepsTheRest", S(0), {kOre, 60}, S(1), {kOre, 50}, 60, true, {kOre, 11}, {kOre, 99}},
    {"FiveOfTwentyOntoAnEmptySlotSplits", S(0), {kOre, 20}, S(1), {}, 5, true, {kOre, 15}, {kOre, 5}},
    {"PartOverflowIntoAFullStorageMovesOnlyWhatFits", G(0), {kOre, 40}, S(1), {kOre, 90}, 30, true, {kOre, 31}, {kOre, 99}, true},
    {"WholeOverflowIntoAFullStorageMovesOnlyWhatFits", G(0), {kOre, 40}, S(1), {kOre, 90}, 40, true, {kOre, 31}, {kOre, 99}, true},
    {"PartOntoAFullStackIsRefused", G(0), {kOre, 40}, S(1), {kOre, 99}, 5, false, {kOre, 40}, {kOre, 99}},
    {"PartOntoAnotherItemIsRefused", S(0), {kOre, 20}, S(1), {kRifle, 1}, 5, false, {kOre, 20}, {kRifle, 1}},
    {"WholeOntoAnotherItemSwaps", S(0), {kOre, 20}, S(1), {kOtherOre, 7}, 20, true, {kOtherOre, 7}, {kOre, 20}},
    {"PartOntoAnEmptyWeaponSlotIsRefused", S(0), {kRifle, 2}, W(0), {}, 1, false, {kRifle, 2}, {}},
    {"PartOntoAnEmptyPickaxeSlotIsRefused", S(0), {kPick, 3}, P(), {}, 2, false, {kPick, 3}, {}},
    {"AWholeWeaponGoesIntoItsSlot", S(0), {kRifle, 1}, W(0), {}, 1, true, {}, {kRifle, 1}},
    {"OreIntoAWeaponSlotIsRefused", S(0), {kOre, 5}, W(0), {}, 5, false, {kOre, 5}, {}},
    {"AWeaponOntoOreIsRefusedSinceTheOreCannotTakeItsSlot", W(0), {kRifle, 1}, S(0), {kOre, 5}, 1, false, {kRifle, 1}, {kOre, 5}},
    {"TheWholeJunkOntoAMatchingStackEmptiesTheJunk", J(), {kOre, 10}, S(0), {kOre, 50}, 10, true, {}, {kOre, 60}},
    {"WholeOntoTheJunkThrowsItsOldContentAway", S(0), {kOre, 5}, J(), {kOtherOre, 3}, 5, true, {}, {kOre, 5}, false, 3},
    {"OntoTheFirstLockedStorageSlotIsRefused", S(0), {kOre, 5}, S(12), {}, 5, false, {kOre, 5}, {}},
    {"OntoALockedSafeSlotIsRefused", S(0), {kOre, 5}, {SlotType::Safe, 1}, {}, 5, false, {kOre, 5}, {}},
    {"MoreUnitsThanTheStackHoldsIsRefused", S(0), {kOre, 5}, S(1), {}, 6, false, {kOre, 5}, {}},
    {"NoUnitsIsRefused", S(0), {kOre, 5}, S(1), {}, 0, false, {kOre, 5}, {}},
};
// clang-format on

class StorageMoves : public StorageTest, public ::testing::WithParamInterface<MoveCase> {};

// Compares a model entry with the row. Empty means a null pointer here, so an entry object left
// behind with no units fails. The ASSERT leaves only this helper, and the calling test goes on to
// its other checks.
void ExpectStack(const std::shared_ptr<InventoryItem>& entry, const Stack& want, const char* which)
{
    SCOPED_TRACE(which);
    if (want.item == nullptr) {
        EXPECT_EQ(entry, nullptr);
        return;
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->item.get(), LoadItem(want.item).get());
    EXPECT_EQ(entry->stack, want.count);
}

}  // namespace

TEST_P(StorageMoves, MovesWhatTheRulesAllowAndLosesNothing)
{
    const MoveCase& c = GetParam();
    Open();
    // The filler must go in before a and b, which then overwrite their own slots. It is another
    // item than the ore, so units that don't fit cannot merge into it: 30 of 40 ore onto 90 move
    // 9, leaving 31 and 99.
    if (c.fullStorage) {
        for (size_t i = 0; i < 12; ++i) Put(S(static_cast<int>(i)), LoadItem("collectables/GlowShard"), 1);
    }
    if (c.a.item != nullptr) Put(c.from, LoadItem(c.a.item), c.a.count);
    if (c.b.item != nullptr) Put(c.to, LoadItem(c.b.item), c.b.count);
    // Taken after the filler and both stacks are in place, so it counts all that the move could
    // lose or double.
    const auto before = Owned();
    int total = 0;
    for (const auto& [item, units] : before) total += units;

    // Has to exist before Move runs, or the refusal would be logged with nothing capturing it.
    uv::log::Capture log;
    EXPECT_EQ(storage->Move(c.from, c.to, c.n), c.moved);
    if (!c.moved) {
        EXPECT_TRUE(log.Contains("refused")) << "a refusal says why";
    }

    ExpectStack(Read(c.from), c.aAfter, "source");
    ExpectStack(Read(c.to), c.bAfter, "target");
    int after = 0;
    for (const auto& [item, units] : Owned()) after += units;
    // The row gives only a number of thrown units, not their item, so this compares sums: 5 ore
    // onto a junk slot with 3 of another ore must leave 3 units fewer.
    EXPECT_EQ(after, total - c.thrown);
    // With nothing thrown the counts must match item by item, since an equal sum would also pass
    // if units of one item had turned into another.
    if (c.thrown == 0) {
        EXPECT_EQ(Owned(), before);
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits alone.
INSTANTIATE_TEST_SUITE_P(Cases, StorageMoves, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<MoveCase>& p) { return std::string(p.param.name); });

// Shares the fixture but not the table: as a TEST_F it has no parameter, and GetParam must not be
// called here or in the tests below.
TEST_F(StorageMoves, ADragOfTheChosenAmountMovesThatPartThroughTheSlots)
{
    Put(S(0), LoadItem(kOre), 20);
    Open();
    InventoryUIController* screen = storage->playerInventory.Get();
    ASSERT_NE(screen, nullptr);
    InventorySlot* from = storage->StorageSlots.at(0).Get();
    InventorySlot* to = screen->Slots(SlotType::General).at(3);
    storage->ItemChosen(from->ActItem());
    // Choosing the stack sets the amount to all 20, and each press takes one off, so 15 presses
    // leave 5.
    for (int i = 0; i < 15; ++i) storage->RestStackSwap();
    EXPECT_EQ(storage->StackSwap, 5);

    // The drag by hand, in order: the first SetItemSlot names the source, the second the target,
    // and OnEndDrag on the target's controller completes the move. The target is empty in the
    // model, yet its slot still has an ActItem to mark as selected.
    screen->SetItemSlot(from);
    to->ActItem()->isSelected = true;
    screen->SetItemSlot(to);
    to->controller->OnEndDrag();

    EXPECT_FALSE(screen->IsDrag());
    ExpectStack(Read(S(0)), {kOre, 15}, "storage slot");
    ExpectStack(Read(G(3)), {kOre, 5}, "general slot");
    // Compares pointers, not contents: a slot showing an equal copy would fail.
    EXPECT_EQ(to->ActItem(), manager->inventory[3]) << "the screen shows the model";
    // The 15 units left behind still take up storage slot 0, while the 5 moved lie in the bag and
    // don't count.
    EXPECT_EQ(storage->UsedSlotsText->text, "1");
}

// The amount runs from 1 to the stack's size: with 3 chosen, one more goes round to 1, and one
// less from 1 goes back to 3.
TEST_F(StorageMoves, TheAmountSelectorWrapsAtBothEnds)
{
    Put(S(0), LoadItem(kOre), 3);
    Open();
    storage->ItemChosen(storage->StorageSlots.at(0)->ActItem());
    EXPECT_EQ(storage->StackSwap, 3);
    storage->AddStackSwap();
    EXPECT_EQ(storage->StackSwap, 1);
    storage->RestStackSwap();
    EXPECT_EQ(storage->StackSwap, 3);
    EXPECT_EQ(storage->ActText->text, "3");
}

TEST_F(StorageMoves, ChoosingAnEmptyLockedSlotShowsTheLockedNotice)
{
    Open();
    struct Case {
        int slot;
        bool locked;
    };
    // Slots 11 and 12 lie on either side of the lock. The open one comes first, so its check for a
    // hidden notice runs before a locked choice has shown it.
    for (const Case c : {Case{11, false}, Case{12, true}, Case{13, true}}) {
        SCOPED_TRACE(c.slot);
        InventorySlot* slot = storage->StorageSlots.at(static_cast<size_t>(c.slot)).Get();
        EXPECT_EQ(slot->CanDrag, !c.locked);
        storage->ItemChosen(slot->ActItem());
        EXPECT_EQ(storage->LockedPanel->ActiveSelf(), c.locked);
    }
}

TEST_F(StorageMoves, ChoosingAStackSaysWhatItIsInPlaceOfTheLockedNotice)
{
    Put(S(0), LoadItem("ores/Lowrone"), 23);
    Put(S(1), LoadItem("pickaxes/IronPickaxe"), 1);
    Open();
    struct Case {
        int slot;
        const char* name;
        const char* line;
    } const cases[] = {
        {0, "Lowrone", "Ore - 23 of 99 - sells for 3 gold each"},
        {1, "Iron pickaxe", "Pickaxe - tier 2 - sells for 60 gold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage->ItemChosen(storage->StorageSlots.at(static_cast<size_t>(c.slot))->ActItem());
        EXPECT_TRUE(storage->InfoPanel->ActiveSelf());
        EXPECT_FALSE(storage->LockedPanel->ActiveSelf());
        EXPECT_EQ(storage->ItemName->text, c.name);
        EXPECT_EQ(storage->ItemInfo->text, c.line);
    }
    // Comes after the stacks on purpose: the info panel is showing by now, so this proves that a
    // locked slot hides it again.
    storage->ItemChosen(storage->StorageSlots.at(12)->ActItem());
    EXPECT_FALSE(storage->InfoPanel->ActiveSelf()) << "an empty locked slot shows the notice alone";
    EXPECT_TRUE(storage->LockedPanel->ActiveSelf());
}
