// The second biome's boss as shipped (scenes/Biome_Boss_2): the Shard Colossus plays its own order
// of actions in each phase, and its death leaves its loot, raises the biome reached and opens the
// way back; the arena's secret cache is found once and shows opened on a later visit.
#include <set>
#include <string>
#include <vector>

#include "boss/BossLevelManager.h"
#include "boss/BossTestSupport.h"
#include "boss/DeathAction.h"
#include "progress/LevelsProgressManager.h"
#include "savegame/SecretsController.h"
#include "savegame/SecretsSaveManager.h"
#include "world/BiomeManager.h"
#include "world/ChestController.h"
#include "world/Drops.h"
#include "world/InteractuableElement.h"
#include "world/PlayerFloor.h"

namespace {

/// One entry of a phase's order as the fight shows it: a fixed action's name, or any of the
/// phase's random attacks.
struct Expected {
    std::string fixed;
    std::set<std::string> anyOf;

    bool Matches(const std::string& played) const { return fixed.empty() ? anyOf.count(played) > 0 : played == fixed; }
};

class ColossusScene : public WorldTest {
protected:
    void SetUp() override
    {
        SecretsSaveManager::SecretsFounds.clear();
        LoadScene("Biome_Boss_2");
        Frames(3);
        const std::vector<BossController*> bosses = world->FindAll<BossController>();
        ASSERT_EQ(bosses.size(), 1u);
        boss = bosses.front();
        pm = PlayerManager::current();
        ASSERT_NE(pm, nullptr);
    }
    void TearDown() override { SecretsSaveManager::SecretsFounds.clear(); }

    /// The player crosses the start line, then waits in the nook of the top-left corner, out of
    /// reach of the shots, and takes no damage: the fight goes on for as long as a test watches.
    void StartTheFight()
    {
        pm->GetObject().SetPosition({15.5f, 9.0f});
        Frames(3);
        ASSERT_TRUE(boss->Started());
        pm->GetObject().SetPosition({2.5f, 16.5f});
        pm->CanReciveDamage = false;
    }

    /// The next `count` actions the boss plays (the idle gaps between them left out), watched frame
    /// by frame for at most `seconds`.
    std::vector<std::string> NextActions(size_t count, float seconds = 60.0f)
    {
        std::vector<std::string> played;
        std::string last(boss->CurrentStateName());
        for (int frame = 0; played.size() < count && frame < static_cast<int>(seconds * 60); ++frame) {
            Frames(1);
            const std::string now(boss->CurrentStateName());
            if (now != last && now != "Idle") played.push_back(now);
            last = now;
        }
        return played;
    }

    /// `played` follows `order` round and round from its entry `start`.
    static void ExpectOrder(const std::vector<std::string>& played, const std::vector<Expected>& order, size_t start,
                            size_t count)
    {
        ASSERT_EQ(played.size(), count);
        for (size_t i = 0; i < played.size(); ++i) {
            const Expected& e = order[(start + i) % order.size()];
            EXPECT_TRUE(e.Matches(played[i])) << "entry " << (start + i) % order.size() << " played " << played[i];
        }
    }

    BossController* boss = nullptr;
    PlayerManager* pm = nullptr;
};

TEST_F(ColossusScene, EachPhasePlaysItsOwnOrderOfActions)
{
    const std::set<std::string> attacks1{"Rounds", "ShotgunWide"};
    const std::set<std::string> attacks2{"RoundsFast", "ShotgunWide", "LaserFast"};
    const std::vector<Expected> phase1 = {{"Rest", {}},  {"ShotgunWide", {}}, {"Rest", {}}, {"", attacks1},
                                          {"Laser", {}}, {"Rest", {}},        {"", attacks1}, {"Spawn", {}}};
    const std::vector<Expected> phase2 = {{"", attacks2}, {"LaserFast", {}}, {"", attacks2},
                                          {"Spawn", {}},  {"", attacks2},    {"Rest", {}}};
    StartTheFight();
    {
        SCOPED_TRACE("the first phase, from its first entry, and round again");
        // The first entry may already be under way once the start line is crossed.
        std::vector<std::string> played;
        if (boss->CurrentStateName() != "Idle") played.emplace_back(boss->CurrentStateName());
        for (const std::string& a : NextActions(phase1.size() + 2 - played.size())) played.push_back(a);
        ExpectOrder(played, phase1, 0, phase1.size() + 2);
        EXPECT_FALSE(boss->isSecondFase);
    }
    {
        SCOPED_TRACE("the second phase, from half health on");
        boss->CheckDamage(boss->BHC->BaseHealth / 2);
        ASSERT_TRUE(boss->isSecondFase);
        EXPECT_EQ(boss->CurrentStateName(), "PhaseChange");
        // The index is shared by both phases: the second goes on from where the first stopped.
        const size_t start = static_cast<size_t>(boss->ActActionIndex) % phase2.size();
        ExpectOrder(NextActions(phase2.size() + 2), phase2, start, phase2.size() + 2);
        EXPECT_FALSE(boss->isDeath());
    }
}

TEST_F(ColossusScene, ItsDeathLeavesTheCrystalChestReachesTheThirdBiomeAndOpensTheWayBack)
{
    EXPECT_EQ(PlayerFloor()->FloorName, "Arena");
    auto* death = dynamic_cast<DeathAction*>(boss->BossDeath.Get());
    ASSERT_NE(death, nullptr);
    uv::Object* lift = death->NextBiomeLadder.Get();
    ASSERT_NE(lift, nullptr);
    EXPECT_FALSE(lift->ActiveSelf());
    LevelsProgressManager::current()->LastBiome = 1;  // the first boss beaten
    StartTheFight();
    pm->GetObject().SetPosition({3.5f, 3.0f});  // by the lift's spot, where the floor mark reaches
    Seconds(1.0f);
    const size_t chestsBefore = world->FindAll<ChestController>().size();
    boss->CheckDamage(boss->BHC->BaseHealth);
    ASSERT_TRUE(boss->isDeath());
    Seconds(2.5f);
    const std::vector<ChestController*> chests = world->FindAll<ChestController>();
    ASSERT_EQ(chests.size(), chestsBefore + 1) << "the loot chest";
    const auto crystalLoot = uv::resources::Load<Drops>("data/drops/chests/CrystalChest");
    bool crystal = false;
    for (const ChestController* c : chests) crystal = crystal || c->loot.get() == crystalLoot.get();
    EXPECT_TRUE(crystal) << "the loot is the crystal chest";
    EXPECT_TRUE(lift->ActiveSelf()) << "the way back";
    EXPECT_EQ(LevelsProgressManager::current()->LastBiome, 2) << "the floor mark, reaching the player";
    const std::vector<BossLevelManager*> levels = world->FindAll<BossLevelManager>();
    ASSERT_EQ(levels.size(), 1u);
    BossLevelManager* level = levels.front();
    EXPECT_EQ(level->changeScene->Scene, ScenesIndex::MainBase);
    EXPECT_EQ(level->ReturnMessage, "base.boss2_beaten");
}

TEST_F(ColossusScene, TheSecretCacheIsFoundOnceAndShowsOpenedOnTheNextVisit)
{
    uv::Object* cache = world->FindByName("SecretCache");
    ASSERT_NE(cache, nullptr);
    auto* secret = cache->GetComponent<SecretsController>();
    auto* chest = cache->GetComponent<ChestController>();
    ASSERT_NE(secret, nullptr);
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(chest->isOpen);
    auto* use = cache->GetComponentInChildren<InteractuableElement>(true);
    ASSERT_NE(use, nullptr);
    use->OnUse.Invoke();
    Seconds(0.5f);
    EXPECT_TRUE(chest->isOpen);
    EXPECT_TRUE(SecretsSaveManager::IsFound(secret->SecretID));
    EXPECT_EQ(SecretsSaveManager::SecretsFounds.size(), 1u);

    // The next visit: the arena built again while the secret is still among those found.
    world.reset();  // one world at a time
    world = std::make_unique<uv::World>();
    LoadScene("Biome_Boss_2");
    Frames(2);
    uv::Object* again = world->FindByName("SecretCache");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetComponent<ChestController>()->isOpen) << "shown open, its loot gone";
    EXPECT_EQ(again->GetComponent<uv::Animator>()->CurrentStateName(), "Chest_Empty");
    again->GetComponentInChildren<InteractuableElement>(true)->OnUse.Invoke();
    Seconds(0.5f);
    EXPECT_EQ(again->GetComponent<uv::Animator>()->CurrentStateName(), "Chest_Empty") << "it does not open again";
}

}  // namespace

namespace {

using SecondBiomeToBoss = WorldTest;

TEST_F(SecondBiomeToBoss, TheSecondBiomesLastLadderLeadsToTheColossus)
{
    LoadScene("Biome_2");
    Frames(1);
    BiomeManager* biome = BiomeManager::current();
    ASSERT_NE(biome, nullptr);
    ASSERT_NE(biome->changeScene.Get(), nullptr);
    EXPECT_EQ(biome->changeScene->Scene, ScenesIndex::Biome_Boss_2);
}

}  // namespace
