// Many seeded random sessions at the storage screen, worked as a player works it: pointer drags
// between any two slots shown, Submit pick-ups and put-downs (with a tab change between them), a
// chosen amount before a drag, the junk emptied, the storage sorted, the tabs switched. After every
// step each item's units over the bag, the storage, the junk slot and the world are what they were,
// save for what the junk threw away, and every slot shows its own model element.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "StorageScreenSupport.h"

namespace {

const std::vector<const char*> kStackable = {"ores/Lowrone", "ores/Sillium", "collectables/GlowShard", "coins/GoldCoin",
                                             "ammo/AmmoPackSmall", "consumables/HealthPotion", "keys/LiftKey"};
const std::vector<const char*> kWeapons = {"weapons/range/Rifle", "weapons/range/Pistol", "weapons/melee/RustySword"};
const std::vector<const char*> kPickaxes = {"pickaxes/StonePickaxe", "pickaxes/IronPickaxe"};

constexpr int kSequencesPerCase = 6;
constexpr int kStepsPerSequence = 60;

struct Held {
    const Item* item = nullptr;
    int units = 0;
};

Held HeldBy(const std::shared_ptr<InventoryItem>& entry)
{
    return IsEmptySlot(entry) ? Held{} : Held{entry->item.get(), entry->stack};
}

/// Units by item name, for a readable failure.
std::map<std::string, int> Named(const std::map<const Item*, int>& units)
{
    std::map<std::string, int> out;
    for (const auto& [item, n] : units) out[item->assetPath] += n;
    return out;
}

std::string Describe(const InventorySlot& slot)
{
    return slot.GetObject().Parent()->Name() + "/" + slot.GetObject().Name();
}

class StorageInvariant : public StorageScreenTest, public ::testing::WithParamInterface<int> {
protected:
    template <class T>
    const T& Pick(const std::vector<T>& from)
    {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    std::shared_ptr<InventoryItem> Random(const std::vector<const char*>& names, int index)
    {
        auto item = Item_(Pick(names));
        const int most = std::max(item->MaxStack, 1);
        // Often close to full, so that merges overflow.
        const int units = most == 1 ? 1 : (Chance(0.4) ? Between(std::max(1, most - 5), most) : Between(1, most));
        return std::make_shared<InventoryItem>(item, index, units);
    }

    void Fill()
    {
        manager->ActiveSafeSlots = 2;
        auto fill = [&](InventorySlots& model, size_t count, const std::vector<const char*>& names, double p) {
            for (size_t i = 0; i < count; ++i) model[i] = Chance(p) ? Random(names, static_cast<int>(i)) : nullptr;
        };
        std::vector<const char*> any = kStackable;
        any.insert(any.end(), kWeapons.begin(), kWeapons.end());
        any.insert(any.end(), kPickaxes.begin(), kPickaxes.end());
        for (auto& entry : holder->PlayerStorageInventory) entry = nullptr;
        fill(holder->PlayerStorageInventory, 12, any, 0.6);
        // Past the unlocked slots, as an old save may have left it.
        holder->PlayerStorageInventory[40] = Random(kStackable, 40);
        fill(manager->inventory, manager->inventory.size(), any, 0.5);
        fill(manager->SafeInventory, 2, kStackable, 0.5);
        fill(manager->WeaponInventory, manager->WeaponInventory.size(), kWeapons, 0.6);
        fill(manager->PickaxeSlot, manager->PickaxeSlot.size(), kPickaxes, 0.6);
        pc->UpdateActWeapon();
        pc->UpdatePickaxe();
    }

    std::vector<InventorySlot*> Shown(bool focusable)
    {
        std::vector<InventorySlot*> all;
        for (const auto& ref : storage->StorageSlots) all.push_back(ref.Get());
        all.push_back(storage->JunkSlot.Get());
        for (SlotType kind : {SlotType::General, SlotType::Safe, SlotType::Weapon, SlotType::Pickaxe}) {
            for (InventorySlot* slot : side->Slots(kind)) all.push_back(slot);
        }
        std::erase_if(all, [&](InventorySlot* s) {
            return s == nullptr || !s->GetObject().ActiveInHierarchy() || (focusable && !s->IsInteractable());
        });
        return all;
    }
    /// Mostly a slot with something in it.
    InventorySlot* Source(bool focusable)
    {
        std::vector<InventorySlot*> shown = Shown(focusable);
        std::vector<InventorySlot*> full;
        std::copy_if(shown.begin(), shown.end(), std::back_inserter(full), [](InventorySlot* s) { return s->HasItem(); });
        return !full.empty() && Chance(0.85) ? Pick(full) : Pick(shown);
    }

    /// Mostly a slot that takes drops (the locked storage slots are most of the grid).
    InventorySlot* Target(bool focusable)
    {
        std::vector<InventorySlot*> shown = Shown(focusable);
        std::vector<InventorySlot*> open;
        std::copy_if(shown.begin(), shown.end(), std::back_inserter(open), [](InventorySlot* s) { return s->CanDrag; });
        return !open.empty() && Chance(0.9) ? Pick(open) : Pick(shown);
    }

    void SwitchTab(bool bySubmit)
    {
        const char* tab = Chance(0.5) ? "Panel/InvTab" : "Panel/EqTab";
        if (bySubmit) {
            SubmitOn(*Widget(tab).GetComponent<uv::Button>());
        } else {
            ClickAt(tab);
        }
    }

    /// One thing done by Submit or Cancel while an item is carried.
    std::string WhileCarrying(bool& cleaned)
    {
        switch (Between(0, 4)) {
        case 0: SwitchTab(true); return ", tab";
        case 1: {
            if (!canvas->Find("Panel/Amount")->ActiveInHierarchy()) return ", (no amount)";
            const char* button = Chance(0.5) ? "Panel/Amount/More" : "Panel/Amount/Less";
            SubmitOn(*Widget(button).GetComponent<uv::Button>());
            return std::string(", ") + button + " " + std::to_string(storage->StackSwap);
        }
        case 2: SubmitOn(*Widget("Panel/Sort").GetComponent<uv::Button>()); return ", sort";
        case 3:
            cleaned = true;
            SubmitOn(*Widget("Panel/Clean").GetComponent<uv::Button>());
            return ", empty the junk";
        default:
            uv::ui::Cancel(*world);
            Frames(1);
            EXPECT_TRUE(canvas->ActiveSelf()) << "a Cancel while carrying closed the screen";
            EXPECT_FALSE(side->IsDrag()) << "a Cancel while carrying kept the item";
            if (!canvas->ActiveSelf()) OpenScreen();
            return ", cancel";
        }
    }

    /// Runs one random step; returns what it did and whether its drop target was the junk slot.
    std::string Step(bool& ontoJunk, bool& cleaned)
    {
        ontoJunk = false;
        cleaned = false;
        const int roll = Between(0, 99);
        if (roll < 35 || chosen_ != nullptr) {
            InventorySlot* from = chosen_ != nullptr && chosen_->GetObject().ActiveInHierarchy() ? chosen_ : Source(false);
            chosen_ = nullptr;
            InventorySlot* to = Target(false);
            ontoJunk = to == storage->JunkSlot.Get();
            PointerDrag(*from, *to);
            return "pointer drag " + Describe(*from) + " -> " + Describe(*to);
        }
        if (roll < 60) {
            InventorySlot* from = Source(true);
            SubmitOn(*from);
            std::string what = "submit " + Describe(*from);
            const std::shared_ptr<InventoryItem> carried = side->IsDrag() ? side->FirstItem()->ActItem() : nullptr;
            // What a keyboard player does while carrying: another tab, the amount, sort, the junk
            // emptied, Cancel.
            for (int k = Between(0, 2); k > 0 && side->IsDrag(); --k) {
                what += WhileCarrying(cleaned);
                if (side->IsDrag()) {
                    EXPECT_EQ(side->FirstItem()->ActItem(), carried) << what << ": the item carried changed under the hand";
                }
            }
            InventorySlot* to = Target(true);
            ontoJunk = to == storage->JunkSlot.Get();
            SubmitOn(*to);
            // A pick-up from a slot that starts no drag leaves the second Submit carrying an item.
            side->CancelDrag();
            return what + " -> " + Describe(*to);
        }
        if (roll < 72) {
            std::vector<InventorySlot*> full = Shown(false);
            std::erase_if(full, [](InventorySlot* s) { return !s->HasItem() || !s->CanDrag; });
            if (full.empty()) return "nothing to choose";
            chosen_ = Pick(full);
            ClickAt(chosen_->GetObject());
            const bool more = Chance(0.5);
            const int presses = Between(1, 8);
            if (canvas->Find("Panel/Amount")->ActiveInHierarchy()) {
                for (int i = 0; i < presses; ++i) ClickAt(more ? "Panel/Amount/More" : "Panel/Amount/Less");
            }
            return "choose " + Describe(*chosen_) + " and press " + (more ? "+ " : "- ") + std::to_string(presses) +
                   " times: " + std::to_string(storage->StackSwap);
        }
        if (roll < 80) {
            cleaned = true;
            ClickAt("Panel/Clean");
            return "empty the junk";
        }
        if (roll < 88) {
            ClickAt("Panel/Sort");
            return "sort";
        }
        SwitchTab(false);
        return "switch tab";
    }

    void ExpectShows(const InventorySlot* slot, const std::shared_ptr<InventoryItem>& entry, int index, const std::string& where)
    {
        SCOPED_TRACE(where);
        ASSERT_NE(slot, nullptr);
        if (IsEmptySlot(entry)) {
            EXPECT_FALSE(slot->HasItem()) << "an empty element shows an item";
            return;
        }
        EXPECT_EQ(slot->ActItem(), entry) << "the slot shows another entry than its model element";
        EXPECT_EQ(entry->index, index);
        if (entry->item->MaxStack > 1 && slot->StackText) {
            EXPECT_TRUE(slot->StackText->Enabled());
            EXPECT_EQ(slot->StackText->text, std::to_string(entry->stack));
        }
        if (slot->Sprite) {
            EXPECT_TRUE(slot->Sprite->Enabled()) << "the icon is hidden";
        }
    }

    void ExpectScreenShowsModel()
    {
        EXPECT_FALSE(side->IsDrag()) << "a drag is left open";
        for (size_t i = 0; i < storage->StorageSlots.size(); ++i) {
            ExpectShows(storage->StorageSlots[i].Get(), holder->PlayerStorageInventory[i], static_cast<int>(i),
                        "storage slot " + std::to_string(i));
        }
        const std::pair<SlotType, InventorySlots*> kinds[] = {{SlotType::General, &manager->inventory},
                                                              {SlotType::Safe, &manager->SafeInventory},
                                                              {SlotType::Weapon, &manager->WeaponInventory},
                                                              {SlotType::Pickaxe, &manager->PickaxeSlot}};
        for (const auto& [kind, model] : kinds) {
            const auto slots = side->Slots(kind);
            for (size_t i = 0; i < slots.size(); ++i) {
                ExpectShows(slots[i], model->at(i), static_cast<int>(i), Describe(*slots[i]));
            }
        }
        ExpectShows(storage->JunkSlot.Get(), storage->Junk(), 0, "junk slot");
    }

    /// What every slot holds, to tell a step that changed something.
    std::vector<std::pair<const void*, int>> Layout() const
    {
        std::vector<std::pair<const void*, int>> out;
        for (const InventorySlots* model : {&manager->inventory, &manager->SafeInventory, &manager->WeaponInventory,
                                            &manager->PickaxeSlot, &holder->PlayerStorageInventory}) {
            for (const auto& e : *model) {
                out.emplace_back(IsEmptySlot(e) ? nullptr : e->item.get(), IsEmptySlot(e) ? 0 : e->stack);
            }
        }
        out.emplace_back(storage->Junk()->item.get(), storage->Junk()->stack);
        return out;
    }
    int changed = 0;
    std::mt19937 rng;
    InventorySlot* chosen_ = nullptr;
};

}  // namespace

TEST_P(StorageInvariant, NoStepMakesOrLosesAUnitButTheJunkAndEverySlotShowsItsModel)
{
    for (int sequence = 0; sequence < kSequencesPerCase; ++sequence) {
        const unsigned seed = static_cast<unsigned>(GetParam() * kSequencesPerCase + sequence);
        SCOPED_TRACE("seed " + std::to_string(seed));
        rng.seed(seed);
        chosen_ = nullptr;
        canvas->SetActive(false);
        storage->CleanJunk();
        Fill();
        OpenScreen();
        ExpectScreenShowsModel();
        for (int n = 0; n < kStepsPerSequence; ++n) {
            const auto before = Owned();
            const Held junk = HeldBy(storage->Junk());
            bool ontoJunk = false, cleaned = false;
            const auto layoutBefore = Layout();
            const std::string what = Step(ontoJunk, cleaned);
            if (Layout() != layoutBefore) ++changed;
            SCOPED_TRACE("step " + std::to_string(n) + ": " + what);

            auto expected = before;
            const Held junkNow = HeldBy(storage->Junk());
            // The junk's old content goes when it is emptied, or when a whole stack of another item
            // replaces it; then by exactly what it held.
            if (junk.item != nullptr && (cleaned || (ontoJunk && junkNow.item != junk.item))) {
                expected[junk.item] -= junk.units;
                if (expected[junk.item] == 0) expected.erase(junk.item);
            }
            ASSERT_EQ(Named(Owned()), Named(expected));
            ExpectScreenShowsModel();
            if (HasFailure()) return;
        }
        storage->Close();
        Frames(1);
    }
    // The sessions really move things: most refusals are fine, all of them would mean the drags
    // no longer reach the slots.
    EXPECT_GT(changed, kSequencesPerCase * kStepsPerSequence / 4);
}

INSTANTIATE_TEST_SUITE_P(Seeds, StorageInvariant, ::testing::Range(0, 8));
