// The biome's floor order, its start and resume, and the change from floor to floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "flow/ChangeScene.h"
#include "flow/PendingNotice.h"
#include "flow/SceneController.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/tilemap/tilemap.h"
#include "progress/GameSaving.h"
#include "progress/LevelsProgressManager.h"
#include "progress/MineProgressState.h"
#include "world/BiomeTestSupport.h"
#include "world/ChangeFloor.h"
#include "world/CompassManager.h"
#include "world/LadderController.h"
#include "world/PlayerFloor.h"

namespace {

// Builds small biomes from floors made in code and checks which floor the player ends on, and what
// is saved, when a run starts, resumes, moves down or ends. BiomeManager orders its floors and
// enters the first while it wakes inside MakeBiome, so the seed, the starting floor and any saved
// run are set before that call. A resumed run is entered later, on the player's first frame. The
// change tests share a two-floor biome and step time past its half-second transition. ActFloor
// reads one more than the index of the floor entered.
class BiomeOrderTest : public BiomeTest {
protected:
    /// Floors named "F<position>" for the forced ones and "R<i>" for the random ones.
    BiomeSetup Setup(int32_t maxFloors, const std::vector<int32_t>& forcedPositions, int randomCount)
    {
        BiomeSetup s;
        s.maxFloors = maxFloors;
        // The list keeps the caller's order, which lets a case give 3 before 1. Floors are created
        // in the current world, so a test that replaces the world calls this afterwards.
        for (int32_t p : forcedPositions) s.forced.emplace_back(p, MakeFloor("F" + std::to_string(p)));
        for (int i = 0; i < randomCount; ++i) s.random.push_back(MakeFloor("R" + std::to_string(i)));
        return s;
    }
    /// The order as names, with every random floor written "?".
    static std::vector<std::string> Pattern(const BiomeManager& biome)
    {
        std::vector<std::string> out;
        for (FloorsManager* f : Order(biome)) out.push_back(f->FloorName[0] == 'R' ? "?" : f->FloorName);
        return out;
    }
};

TEST_F(BiomeOrderTest, ForcedFloorsSitAtTheirPositionsAndRandomFloorsFillTheRestOnce)
{
    struct Case {
        const char* what;
        int32_t maxFloors;
        std::vector<int32_t> forced;
        int random;
        std::vector<std::string> pattern;
    };
    // In the second case the entry for 3 is waited for first, so position 1 goes to a random floor
    // and F1 is never placed; the four random floors take 0, 1, 2 and 4. In the third, one forced
    // and two random floors give three entries although MaxFloors is 5. In the last, positions 1
    // and 2 use two of the three random floors and one is left over.
    const std::vector<Case> cases = {
        {"forced at 0 and 3 of 5", 5, {0, 3}, 3, {"F0", "?", "?", "F3", "?"}},
        {"listed out of order: a skipped position blocks the later entry", 5, {3, 1}, 4, {"?", "?", "?", "F3", "?"}},
        {"random floors run out: the order is shorter", 5, {0}, 2, {"F0", "?", "?"}},
        {"a forced floor past MaxFloors is never placed", 3, {0, 4}, 3, {"F0", "?", "?"}},
    };
    for (const Case& c : cases) {
        // The old world is destroyed before the next is built; assigning alone would build the new
        // one while the old still stood. The fixture's player, pm, pc and useButton belonged to
        // the old world and must not be used after this.
        world.reset();
        world = std::make_unique<uv::World>();
        Spawn("templates/flow/GameManager");
        BiomeManager* biome = MakeBiome(Setup(c.maxFloors, c.forced, c.random));
        EXPECT_EQ(Pattern(*biome), c.pattern) << c.what;
        std::set<FloorsManager*> distinct;
        for (FloorsManager* f : Order(*biome)) distinct.insert(f);
        EXPECT_EQ(distinct.size(), biome->FloorsOrder.size()) << c.what << ": no floor twice";
    }
}

TEST_F(BiomeOrderTest, EveryVisitShufflesTheRandomFloorsAgain)
{
    std::set<std::vector<std::string>> seen;
    // F0 and F3 are fixed, so three random floors share positions 1, 2 and 4, which gives 3! = 6
    // orders. Forty fixed seeds give ample chances to meet them all, and the result is the same on
    // each run.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        world.reset();
        world = std::make_unique<uv::World>();
        // Seeded before MakeBiome, because the shuffle happens as the biome wakes.
        uv::Random::Seed(seed);
        BiomeManager* biome = MakeBiome(Setup(5, {0, 3}, 3));
        std::vector<std::string> order;
        for (FloorsManager* f : Order(*biome)) order.push_back(f->FloorName);
        seen.insert(order);
    }
    EXPECT_EQ(seen.size(), 6u) << "every arrangement of three random floors comes up";
}

TEST_F(BiomeOrderTest, AFreshRunSavesAndEntersTheChosenForcedFloor)
{
    // The target is an index into ForcedFloors, not a floor position: entry 1 of {0, 3} is the
    // floor at position 3. After entering it, ActFloor is 4 while the saved Floor is 3.
    LevelsProgressManager::current()->TargetFixedFloor = 1;
    uv::log::Capture log;
    BiomeManager* biome = MakeBiome(Setup(5, {0, 3}, 3));
    FloorsManager* f3 = biome->ForcedFloors[1].Floor.Get();
    ExpectAt(player->Position(), SpawnOf(*f3), "on the spawn point of the forced floor at position 3");
    EXPECT_EQ(PlayerFloor(), f3);
    EXPECT_EQ(biome->ActFloor, 4);
    const MineProgressState* mine = MineProgressState::current();
    EXPECT_EQ(mine->Floor, 3) << "the snapshot holds the floor just entered";
    EXPECT_TRUE(mine->UseMineProgress);
    EXPECT_EQ(mine->BiomeScene, ScenesIndex::Biome_1);
    ExpectAt(mine->PlayerPosition, SpawnOf(*f3), "taken on the floor it names");
    EXPECT_TRUE(log.Contains("no save manager present"));
    EXPECT_EQ(log.Count("next floor"), 1);
    EXPECT_TRUE(pm->inBiome);
    EXPECT_EQ(pc->ActState(), pc->_playerMovementState.get());
}

TEST_F(BiomeOrderTest, AStartingFloorThatTheBiomeDoesNotListStartsAtTheTop)
{
    // Only entries 0 and 1 exist, so 5 matches nothing; the biome logs it and falls back to the
    // first floor of the order.
    LevelsProgressManager::current()->TargetFixedFloor = 5;
    uv::log::Capture log;
    BiomeManager* biome = MakeBiome(Setup(4, {0, 2}, 2));
    EXPECT_TRUE(log.Contains("no forced floor 5"));
    EXPECT_EQ(PlayerFloor(), biome->FloorsOrder[0].Get());
    EXPECT_EQ(biome->ActFloor, 1);
}

TEST_F(BiomeOrderTest, AResumedRunIsEnteredOnlyWhenTheMineStateIsRestored)
{
    MineProgressState* mine = MineProgressState::current();
    // This flag keeps the biome from entering a floor as it wakes, so it is set before MakeBiome.
    // A fresh entry would overwrite the saved values with a new snapshot.
    mine->UseMineProgress = true;
    mine->Floor = 2;
    // These floors have no walkable ground, so this place belongs to none of them. The saved
    // counter alone picks the floor, and the player lands on its spawn point.
    mine->PlayerPosition = {3, 4};
    mine->PlayerCoins = 17;
    mine->PlayerGalactics = 2;
    mine->PlayerHealth = 3;
    mine->PlayerMunition = 40;
    BiomeManager* biome = MakeBiome(Setup(4, {0}, 3));
    EXPECT_EQ(biome->FloorsOrder.size(), 4u) << "the order is built all the same";
    EXPECT_EQ(PlayerFloor(), nullptr) << "no floor entered by the biome itself";
    ExpectAt(player->Position(), kPlayerStart, "the player stays where it was");
    EXPECT_EQ(biome->ActFloor, 0);

    // The player's start-up (its first frame) restores the saved run.
    Frames(2);
    // The saved Floor is an index into the order: 2 is the third floor, and ActFloor becomes 3.
    FloorsManager* floor = biome->FloorsOrder[2].Get();
    EXPECT_EQ(PlayerFloor(), floor);
    ExpectAt(player->Position(), SpawnOf(*floor), "at the start of the saved floor");
    EXPECT_EQ(biome->ActFloor, 3);
    EXPECT_EQ(pm->GoldCoins, 17);
    EXPECT_EQ(pm->GalacticsCoins, 2);
    EXPECT_EQ(pm->ActPlayerHealth(), 3);
    EXPECT_EQ(pm->ActGlobalAmmo(), 40);
}

TEST_F(BiomeOrderTest, AResumeEntersTheFloorItsSnapshotWasTakenOnAndPutsThePlayerBack)
{
    // Floors lie apart in the world, each on its own 10 x 10 walkable ground: the snapshot's place
    // names the floor it was taken on, wherever a new shuffle put that floor.
    auto ground = [this](FloorsManager& floor) {
        uv::Object* walk = world->CreateObject("Walk");
        walk->SetTag(std::string(Tags::TilesWalk));
        walk->SetParent(&floor.GetObject(), false);
        // One hundred filled cells of 1 x 1 cover 10 x 10 units. With the floors 20 apart, the
        // grounds cannot overlap, so a place lies on one floor at most.
        walk->AddComponent<uv::Tilemap>()->Assign(nullptr, 10, 10, {1, 1}, std::vector<uint32_t>(100, 1));
    };
    struct Case {
        const char* what;
        int takenOn;  // index among F0, R0, R1, R2 (placed at x = 0, 20, 40, 60)
        bool placedBack;
    };
    const std::vector<Case> cases = {
        {"a random floor is brought to the saved counter", 3, true},
        {"a floor with a fixed place elsewhere is not moved", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.reset();
        world = std::make_unique<uv::World>();
        Spawn("templates/flow/GameManager");
        Spawn("templates/progress/SessionData");
        player = Spawn("templates/player/Player", {});
        pm = player->GetComponent<PlayerManager>();
        uv::Object* mineObject = world->CreateObject("Mine");
        MineProgressState* mine = mineObject->AddComponent<MineProgressState>();
        // Setup is called in the new world, and its floors are listed as F0, R0, R1, R2 so that
        // takenOn can index them whatever the shuffle does later.
        BiomeSetup s = Setup(4, {0}, 3);
        std::vector<FloorsManager*> floors = {s.forced[0].second, s.random[0], s.random[1], s.random[2]};
        for (size_t i = 0; i < floors.size(); ++i) {
            floors[i]->GetObject().SetPosition({20.0f * static_cast<float>(i), 0});
            ground(*floors[i]);
        }
        // The offset falls inside the ground: for takenOn 3 the place is (66.5, 7.5), on R2, which
        // begins at x = 60. For takenOn 0 it is (6.5, 7.5), on F0.
        const uv::Vec2 saved = floors[static_cast<size_t>(c.takenOn)]->GetObject().Position() + uv::Vec2{6.5f, 7.5f};
        mine->UseMineProgress = true;
        mine->Floor = 2;
        mine->PlayerPosition = saved;
        mine->PlayerHealth = 5;

        BiomeManager* biome = MakeBiome(s);
        Frames(2);

        const std::vector<FloorsManager*> order = Order(*biome);
        const std::set<FloorsManager*> distinct(order.begin(), order.end());
        // Bringing a floor to the saved counter must exchange places in the order; merely writing
        // it there would list it twice and lose another.
        EXPECT_EQ(distinct.size(), 4u) << "still every floor once";
        EXPECT_EQ(biome->FloorsOrder[0].Get(), floors[0]) << "the fixed floor keeps its place";
        EXPECT_EQ(biome->ActFloor, 3);
        if (c.placedBack) {
            EXPECT_EQ(PlayerFloor(), floors[static_cast<size_t>(c.takenOn)]);
            ExpectAt(player->Position(), saved, "back where the snapshot was taken");
        } else {
            // F0 is fixed at position 0 and the counter says 2, so the counter wins. The saved
            // place is on another floor, hence the spawn point instead.
            EXPECT_EQ(PlayerFloor(), biome->FloorsOrder[2].Get());
            ExpectAt(player->Position(), SpawnOf(*PlayerFloor()), "at the spawn point of the floor in the order");
        }
        EXPECT_EQ(pm->ActPlayerHealth(), 5);
    }
}

class FloorChangeTest : public BiomeTest {
protected:
    // MakeBiome already enters First, so every test here begins on it, with a snapshot taken and
    // ActFloor at 1.
    FloorChangeTest()
    {
        transition = Spawn("UICanvas/Transition")->Find("Fade")->GetComponent<uv::Animator>();
        first = MakeFloor("First", {0, 0});
        second = MakeFloor("Second", {40, 0});
        BiomeSetup s;
        s.forced = {{0, first}, {1, second}};
        s.maxFloors = 2;
        s.transitionDuration = 0.5f;
        s.transition = transition;
        biome = MakeBiome(s);
    }

    uv::Animator* transition = nullptr;
    FloorsManager* first = nullptr;
    FloorsManager* second = nullptr;
    BiomeManager* biome = nullptr;
};

TEST_F(FloorChangeTest, TheChangeRunsTheTransitionAroundTheSaveAndTheMoveToTheNextSpawnPoint)
{
    ExpectAt(player->Position(), SpawnOf(*first), "the run starts on the first floor");
    // Changed after the snapshot of the first entry, which holds 0 coins. Seeing 9 later therefore
    // proves that a new snapshot was taken.
    pm->GoldCoins = 9;
    biome->ChangeFloor();
    EXPECT_EQ(transition->CurrentStateName(), "StartTransition");
    // 0.3 s is inside the 0.5 s transition; the second step reaches 0.6 s, just past the move.
    Seconds(0.3f);
    ExpectAt(player->Position(), SpawnOf(*first), "still on the first floor during the transition");
    EXPECT_EQ(MineProgressState::current()->PlayerCoins, 0) << "not saved yet";
    Seconds(0.3f);
    ExpectAt(player->Position(), SpawnOf(*second), "on the next floor's spawn point");
    EXPECT_EQ(PlayerFloor(), second);
    EXPECT_EQ(transition->CurrentStateName(), "EndTransition");
    EXPECT_EQ(MineProgressState::current()->Floor, 1) << "saved on arrival, naming the floor entered";
    ExpectAt(MineProgressState::current()->PlayerPosition, SpawnOf(*second), "the snapshot's place is on that floor");
    EXPECT_EQ(MineProgressState::current()->PlayerCoins, 9);
    EXPECT_EQ(biome->ActFloor, 2);
    EXPECT_FALSE(biome->ChangingFloor());
}

TEST_F(FloorChangeTest, TheLadderLeftBehindGoesAndTheCompassRestsUntilTheNewFloorSignals)
{
    CompassManager* compass = CompassManager::current();  // on the joystick canvas the biome opened
    ASSERT_NE(compass, nullptr);
    AddLadderRock(*first, {5, 5});
    AddLadderRock(*second, {1, 20});  // out of signal range of the spawn point
    // The rocks were added after the floors woke, so each floor has to collect its candidates
    // again before a ladder can be placed under one.
    first->SetOres();
    second->SetOres();
    first->ResetLevel();  // places the first floor's ladder under its only candidate
    uv::Object* used = first->Ladder();
    ASSERT_NE(used, nullptr);
    used->GetComponent<LadderController>()->LadderFound();
    Frames(2);
    ASSERT_EQ(compass->Shown(), CompassManager::Display::Ladder);
    uv::log::Capture log;
    biome->ChangeFloor();
    Seconds(0.6f);
    ASSERT_EQ(PlayerFloor(), second);
    EXPECT_TRUE(log.Contains("destroy ladder"));
    EXPECT_EQ(first->Ladder(), nullptr) << "the used ladder is gone";
    EXPECT_NE(second->Ladder(), nullptr) << "the new floor has its own";
    // The second floor has a ladder by now, but it has not been found and so has no exit yet.
    EXPECT_TRUE(world->FindAll<ChangeFloor>().empty()) << "no exit is left open to turn the compass";
    EXPECT_EQ(compass->Shown(), CompassManager::Display::None) << "the old floor's arrow is gone";
    EXPECT_EQ(compass->CompasSignal->GetAnimationSet()->assetPath, "anim/world/props/CompassIdle");
    // The second ladder lies under the rock at (1, 20) from its floor. The spawn point at (1, 1)
    // is 19 units away and hears nothing; here the distance is 7.
    player->SetPosition(second->GetObject().Position() + uv::Vec2{1, 13});
    Frames(2);
    EXPECT_EQ(compass->Shown(), CompassManager::Display::Far) << "the new floor's outer ring is heard";
}

TEST_F(FloorChangeTest, UsingTheLadderAgainDuringTheTransitionChangesOneFloorOnly)
{
    // A third floor, so that a second change would have somewhere to go.
    FloorsManager* third = MakeFloor("Third", {80, 0});
    biome->FloorsOrder.emplace_back(third);
    biome->ChangeFloor();
    Seconds(0.2f);
    biome->ChangeFloor();
    // At 1.2 s in all, a second change would have finished whether it restarted at 0.2 s or waited
    // for the first to end, so a wrong one could not go unseen.
    Seconds(1.0f);
    EXPECT_EQ(PlayerFloor(), second);
    EXPECT_EQ(biome->ActFloor, 2);
}

TEST_F(FloorChangeTest, TheLastFloorsLadderEndsTheRunAndReturnsToTheBaseWithAMessage)
{
    auto* controller = world->CreateObject("SceneController")->AddComponent<SceneController>();
    auto* change = biome->GetObject().AddComponent<ChangeScene>();
    change->Scene = ScenesIndex::MainBase;
    biome->changeScene = change;
    biome->BottomMessage = "The bottom of the caves";
    auto* progress = LevelsProgressManager::current();
    ASSERT_NE(progress, nullptr);
    int saves = 0;
    // Starts true, so that only a save made with the flag already cleared can turn it false.
    // Clearing it after the save would store a run that could be resumed.
    bool resumableAtSave = true;
    GameSaving::SetSaver([&] {
        ++saves;
        resumableAtSave = MineProgressState::current()->UseMineProgress;
    });
    biome->ChangeFloor();
    Seconds(0.6f);
    ASSERT_EQ(PlayerFloor(), second);
    // Arriving on the second floor saves too; only saves made by ending the run are to be counted.
    saves = 0;

    // ActFloor is 2 and the order holds two floors, so nothing is below. The run ends within the
    // call, which is why no time is stepped before the checks.
    biome->ChangeFloor();
    biome->ChangeFloor();
    // The saver holds references to this test's locals, so it is taken out once the last use is
    // over.
    GameSaving::SetSaver(nullptr);

    EXPECT_FALSE(biome->ChangingFloor()) << "no floor transition: there is no floor below";
    EXPECT_EQ(progress->LastFloor, 2) << "the deepest floor reached is the run's last";
    EXPECT_EQ(saves, 1) << "saved once, however often the ladder is used";
    EXPECT_FALSE(resumableAtSave) << "a finished run is not resumed";
    EXPECT_EQ(controller->I_GoToScene, static_cast<int>(ScenesIndex::MainBase));
    EXPECT_EQ(PendingNotice::Take(), "The bottom of the caves");
}

TEST_F(FloorChangeTest, StandingInAFoundLaddersExitOffersTheUseButtonThatChangesTheFloor)
{
    // Created inactive so that the layer, the trigger and the listener are in place before the
    // exit wakes.
    uv::Object* exit = world->CreateObjectInactive("Exit");
    exit->SetPosition({10, 10});
    exit->SetLayer(14);
    exit->AddComponent<uv::BoxCollider>()->SetTrigger(true);
    auto* area = exit->AddComponent<ChangeFloor>();
    int entered = 0;
    area->OnEnterLadder.AddListener([&] { ++entered; });
    exit->SetActive(true);

    player->SetPosition({10, 10});
    Frames(3);
    EXPECT_TRUE(useButton->ActiveSelf()) << "the use button is offered";
    // Stands for a press of the use button. One press has to reach both the exit's own event and
    // the biome.
    pc->OnUse.Invoke();
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(biome->ChangingFloor());
    Seconds(0.6f);
    EXPECT_EQ(PlayerFloor(), second);
    // The move to the second floor, 40 units along, carried the player out of the trigger; the
    // frames let the exit notice.
    Frames(3);
    EXPECT_FALSE(useButton->ActiveSelf()) << "leaving the exit withdraws the button";
    pc->OnUse.Invoke();
    EXPECT_EQ(entered, 1) << "and the use hook no longer reaches the exit";
}

TEST_F(FloorChangeTest, ALadderRemovedUnderThePlayerTakesItsUseButtonWithIt)
{
    uv::SpawnOptions at;
    at.position = uv::Vec2{10, 10};
    uv::Object* ladderObject = Spawn("templates/world/Ladder", at);
    auto* ladder = ladderObject->GetComponent<LadderController>();
    ladder->LadderFound();
    player->SetPosition({10, 10});
    Frames(3);
    ASSERT_TRUE(useButton->ActiveSelf());
    // The player stays where it is, so no walking out of the trigger withdraws the offer. Removing
    // the ladder has to hide the button and also unhook the use event, which is why both are
    // checked.
    ladder->RemoveLadder();
    Frames(2);
    EXPECT_FALSE(useButton->ActiveSelf());
    pc->OnUse.Invoke();
    EXPECT_FALSE(biome->ChangingFloor()) << "no floor change from where the ladder was";
}

TEST_F(FloorChangeTest, AFloorThatGoesIsNoLongerThePlayersFloor)
{
    ASSERT_EQ(PlayerFloor(), first);
    world->Destroy(&first->GetObject());
    // The frame lets the destruction take effect before the player's floor is asked for.
    Frames(1);
    EXPECT_EQ(PlayerFloor(), nullptr);
}

}  // namespace
