// The biome entries and floor buttons of the lift's map: what the level progress locks, and what a
// click runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseTestSupport.h"
#include "base/BiomeFloorSelector.h"
#include "base/BiomeSelectionController.h"

namespace {

// Checks how the lift's map follows LevelsProgressManager: LastBiome decides which biome entries
// open, and LastFloor which floor buttons do. Entries and buttons take in the progress when they
// are activated, so a test sets the progress first and then creates the object, or hides and shows
// it again after a change. Biome tests read the lock cover and the shadow, while floor tests
// invoke the click and count which of the two hooks ran.
class BiomeSelectionTest : public BaseTest {};

TEST_F(BiomeSelectionTest, EntriesOpenUpToTheLastBiomeAndShadowTheOnesNotReached)
{
    // Expected flags by biome index. With LastBiome 1, biome 0 is open and keeps the shadow it was
    // made with, biome 1 is open with its shadow turned off, and biome 2 is locked and shadowed.
    struct Case {
        int32_t lastBiome;
        std::vector<bool> unlocked, shadowed;
    };
    // Every shadow starts shown: an unlocked biome before the last one keeps what it had.
    const std::vector<Case> cases = {
        {0, {true, false, false}, {false, true, true}},
        {1, {true, true, false}, {true, false, true}},
        {2, {true, true, true}, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("LastBiome " + std::to_string(c.lastBiome));
        // Must come before MakeEntry, which activates each entry and so makes it read the
        // progress.
        Progress().LastBiome = c.lastBiome;
        std::vector<TestEntry> entries;
        for (int32_t i = 0; i < 3; ++i) entries.push_back(MakeEntry(*world, i, {0, 0}, true));
        for (size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE("biome " + std::to_string(i));
            EXPECT_EQ(entries[i].entry->isUnlocked, c.unlocked[i]);
            EXPECT_EQ(entries[i].shadow->ActiveSelf(), c.shadowed[i]);
            EXPECT_EQ(entries[i].lock->ActiveSelf(), !c.unlocked[i]) << "the lock covers exactly the locked biomes";
            EXPECT_EQ(entries[i].entry->isLast, static_cast<int32_t>(i) == c.lastBiome);
        }
        // Removes this case's entries, with a frame to finish, so that the next case starts
        // without them.
        for (TestEntry& e : entries) world->Destroy(&e.entry->GetObject());
        Frames(1);
    }
}

TEST_F(BiomeSelectionTest, ABiomeWithoutFloorsStaysLockedOnceReached)
{
    // The first boss beaten raises the progress to the second biome before it has floors.
    Progress().LastBiome = 1;
    TestEntry first = MakeEntry(*world, 0, {0, 0}, true);
    TestEntry second = MakeEntry(*world, 1, {0, 0}, false);
    // MakeEntry has already activated the entry with its default, so the changed flag takes effect
    // through the hide and show that follow.
    second.entry->HasFloors = false;
    second.entry->GetObject().SetActive(false);
    second.entry->GetObject().SetActive(true);
    EXPECT_TRUE(first.entry->isUnlocked);
    EXPECT_FALSE(second.entry->isUnlocked);
    EXPECT_TRUE(second.lock->ActiveSelf()) << "the lock cover shows";
}

TEST_F(BiomeSelectionTest, AnEntryShownAgainFollowsTheProgressAndAFormerLastBiomeStaysLit)
{
    Progress().LastBiome = 0;
    TestEntry first = MakeEntry(*world, 0, {0, 0}, true);
    TestEntry second = MakeEntry(*world, 1, {0, 0}, true);
    EXPECT_FALSE(first.shadow->ActiveSelf());
    EXPECT_FALSE(second.entry->isUnlocked);

    Progress().LastBiome = 1;
    // Hiding and showing stands for the map being opened again. The second entry, locked while
    // LastBiome was 0, has to unlock here without being recreated.
    for (TestEntry* e : {&first, &second}) {
        e->entry->GetObject().SetActive(false);
        e->entry->GetObject().SetActive(true);
    }
    EXPECT_TRUE(second.entry->isUnlocked);
    EXPECT_FALSE(second.lock->ActiveSelf());
    EXPECT_FALSE(second.shadow->ActiveSelf());
    // The shadow is put back by hand to prove that the entry itself turns it off. Biome 0 was last
    // when it was made, unlike the earlier biomes in the first test, which were never last and
    // keep their shadow.
    first.shadow->SetActive(true);
    first.entry->GetObject().SetActive(false);
    first.entry->GetObject().SetActive(true);
    EXPECT_TRUE(first.entry->isUnlocked);
    EXPECT_FALSE(first.shadow->ActiveSelf()) << "a biome that was the last one keeps its shadow off";
}

// Pointers into one canvas built by MakeFloorButton; they must not be used once that canvas is
// destroyed.
struct FloorButton {
    BiomeFloorSelector* selector;
    uv::Button* button;
    uv::Label* number;
    uv::Object* lock;
};

// The canvas stays inactive until the fields and hooks are set, so the selector wakes fully wired.
// The hooks hold references to the two counters, which must therefore outlive the last click.
FloorButton MakeFloorButton(uv::World& world, int32_t target, int& lockedRuns, int& unlockedRuns)
{
    uv::Object* canvas = world.CreateObjectInactive("Canvas");
    canvas->AddComponent<uv::Canvas>();
    uv::Object* o = world.CreateObject("Floor");
    o->SetParent(canvas, false);
    o->AddComponent<uv::RectTransform>();
    o->AddComponent<uv::Image>();
    auto* button = o->AddComponent<uv::Button>();
    uv::Object* number = world.CreateObject("Number");
    number->SetParent(o, false);
    number->AddComponent<uv::RectTransform>();
    auto* label = number->AddComponent<uv::Label>();
    uv::Object* lock = world.CreateObject("Lock");
    lock->SetParent(o, false);
    auto* selector = o->AddComponent<BiomeFloorSelector>();
    selector->scene = 8;
    selector->TargetFloor = target;
    selector->FloorButton = button;
    selector->FloorNumber = label;
    selector->Locked = lock;
    selector->IfLocked.AddListener([&lockedRuns] { ++lockedRuns; });
    selector->IfUnlocked.AddListener([&unlockedRuns] { ++unlockedRuns; });
    canvas->SetActive(true);
    return {selector, button, label, lock};
}

TEST_F(BiomeSelectionTest, AFloorButtonLocksUntilTheLastFloorReachesItAndItsClickRunsTheMatchingHook)
{
    struct Case {
        int32_t lastFloor, target;
        bool locked;
    };
    // A floor is locked while lastFloor is below target: 9 against 10 locks, 5 against 5 is
    // already open, and 0 against 0 covers the lowest pair.
    const std::vector<Case> cases = {{9, 10, true}, {9, 5, false}, {5, 5, false}, {0, 1, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("LastFloor " + std::to_string(c.lastFloor) + ", TargetFloor " + std::to_string(c.target));
        Progress().LastFloor = c.lastFloor;
        int lockedRuns = 0;
        int unlockedRuns = 0;
        FloorButton floor = MakeFloorButton(*world, c.target, lockedRuns, unlockedRuns);
        EXPECT_EQ(floor.selector->IsLocked(), c.locked);
        EXPECT_EQ(floor.lock->ActiveSelf(), c.locked);
        EXPECT_EQ(floor.number->Enabled(), !c.locked) << "the number hides on a locked floor";
        // The text is checked on open floors alone, since a locked floor hides its number.
        if (!c.locked) {
            EXPECT_EQ(floor.number->text, std::to_string(c.target));
        }
        floor.button->onClick.Invoke();
        EXPECT_EQ(lockedRuns, c.locked ? 1 : 0);
        EXPECT_EQ(unlockedRuns, c.locked ? 0 : 1);
        // The parent is the canvas made for this case, so the button, number and lock go with it.
        world->Destroy(floor.selector->GetObject().Parent());
        Frames(1);
    }
}

TEST_F(BiomeSelectionTest, TheButtonsOwnClickCallsAreReplacedAndFollowTheProgressWhenShownAgain)
{
    Progress().LastFloor = 0;
    int lockedRuns = 0;
    int unlockedRuns = 0;
    int authored = 0;
    FloorButton floor = MakeFloorButton(*world, 5, lockedRuns, unlockedRuns);
    // Added after the first showing, when the selector has already set up the click. The next
    // showing has to replace this listener, or `authored` would count the click.
    floor.button->onClick.AddListener([&] { ++authored; });
    uv::Object& object = floor.selector->GetObject();
    object.SetActive(false);
    // Floor 5 was locked at LastFloor 0. Raising it to 5 while the object is hidden leaves the
    // next activation to open the floor.
    Progress().LastFloor = 5;
    object.SetActive(true);
    floor.button->onClick.Invoke();
    EXPECT_EQ(authored, 0) << "a click runs only the selector's hook";
    EXPECT_EQ(lockedRuns, 0);
    EXPECT_EQ(unlockedRuns, 1) << "the floor reached since the last showing is open";
    EXPECT_TRUE(floor.number->Enabled());
    EXPECT_EQ(floor.number->text, "5");
    EXPECT_FALSE(floor.lock->ActiveSelf());
}

}  // namespace
