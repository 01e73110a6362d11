#pragma once
// A biome in miniature: the game manager (with the level progress among its services), the lasting
// session values, the mine-progress state and the player spawned from its template, with a Use
// button of its own; floors made in code, each with a spawn point and a parent for its candidate
// ladder rocks; and an enemy stand-in that the floors can list and target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "input/InputManager.h"
#include "platform/content/resources.h"
#include "platform/physics/physics.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "progress/LevelsProgressManager.h"
#include "progress/MineProgressState.h"
#include "support/world_fixture.h"
#include "vocabulary/IEnemyEntity.h"
#include "world/BiomeManager.h"
#include "world/FloorsManager.h"
#include "world/OreController.h"

/// An enemy as the floors see it: a body to measure from, a target mark, a dead flag.
class TestEnemy : public uv::Component, public IEnemyEntity {
public:
    uv::ObjectRef target;
    uv::ObjectRef body;
    bool marked = false;
    bool dead = false;
    int resets = 0;

    uv::ObjectRef Target() const override { return target; }
    void Target(uv::ObjectRef t) override { target = t; }
    bool IsTarget() const override { return marked; }
    void IsTarget(bool m) override { marked = m; }
    bool isDeath() const override { return dead; }
    void isDeath(bool d) override { dead = d; }
    uv::ObjectRef EnemyObject() const override { return body; }
    void EnemyObject(uv::ObjectRef b) override { body = b; }
    void ResetEnemy() override
    {
        ++resets;
        dead = false;
    }
};

inline void ExpectAt(uv::Vec2 got, uv::Vec2 want, const char* what, float eps = 1e-4f)
{
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
}

class BiomeTest : public WorldTest {
protected:
    BiomeTest()
    {
        InputManager::IsTouch = false;
        Spawn("templates/flow/GameManager");
        Spawn("templates/progress/SessionData");
        uv::Object* mine = world->CreateObject("MineProgress");
        mine->AddComponent<MineProgressState>();
        uv::SpawnOptions options;
        options.position = kPlayerStart;
        player = Spawn("templates/player/Player", options);
        pm = player->GetComponent<PlayerManager>();
        pc = player->GetComponent<PlayerController>();
        useButton = world->CreateObject("UseButton");
        useButton->SetActive(false);
        pc->UseButton = useButton;
    }
    ~BiomeTest() override { InputManager::IsTouch = false; }

    static constexpr uv::Vec2 kPlayerStart{-50, -50};

    /// A floor whose spawn point lies one unit right of and above `origin`.
    FloorsManager* MakeFloor(const std::string& name, uv::Vec2 origin = {})
    {
        uv::Object* root = world->CreateObjectInactive(name);
        root->SetPosition(origin);
        uv::Object* spawn = world->CreateObject("SpawnPoint");
        spawn->SetParent(root, false);
        spawn->SetLocalPosition({1, 1});
        uv::Object* rocks = world->CreateObject("LadderRocks");
        rocks->SetParent(root, false);
        auto* floor = root->AddComponent<FloorsManager>();
        floor->FloorName = name;
        floor->SpawnPoint = spawn;
        floor->LadderOresParent = rocks;
        floor->LadderObject = {uv::resources::LoadTemplate("templates/world/Ladder")};
        root->SetActive(true);
        return floor;
    }

    /// A shipped small rock under the floor's candidate parent, at `local` from the floor.
    OreController* AddLadderRock(FloorsManager& floor, uv::Vec2 local)
    {
        uv::SpawnOptions options;
        options.parent = floor.LadderOresParent.Get();
        options.position = floor.GetObject().Position() + local;
        return Spawn("templates/world/rocks/SmallLowroneRock", options)->GetComponent<OreController>();
    }

    /// An enemy stand-in under `parent` whose body is its own object, at `at`.
    TestEnemy* AddEnemy(uv::Object& parent, uv::Vec2 at, const std::string& name = "Enemy")
    {
        uv::Object* o = world->CreateObjectInactive(name);
        o->SetParent(&parent, false);
        o->SetPosition(at);
        auto* enemy = o->AddComponent<TestEnemy>();
        enemy->body = o;
        enemy->target = o;
        o->SetActive(true);
        return enemy;
    }

    struct BiomeSetup {
        std::vector<FloorsManager*> random;
        std::vector<std::pair<int32_t, FloorsManager*>> forced;
        int32_t maxFloors = 0;
        float transitionDuration = 0.5f;
        uv::Animator* transition = nullptr;
    };
    /// A biome manager with these settings; it starts (and, unless a run is resumed, enters its
    /// first floor) as it wakes.
    BiomeManager* MakeBiome(const BiomeSetup& setup)
    {
        uv::Object* o = world->CreateObjectInactive("Biome");
        auto* biome = o->AddComponent<BiomeManager>();
        biome->BiomeScene = static_cast<int32_t>(ScenesIndex::Biome_1);
        for (FloorsManager* f : setup.random) biome->RandomFloors.emplace_back(f);
        for (const auto& [position, floor] : setup.forced) biome->ForcedFloors.push_back({position, floor});
        biome->MaxFloors = setup.maxFloors;
        biome->transitionDuration = setup.transitionDuration;
        biome->FloorTransition = setup.transition;
        o->SetActive(true);
        return biome;
    }

    static std::vector<FloorsManager*> Order(const BiomeManager& biome)
    {
        std::vector<FloorsManager*> out;
        for (const auto& f : biome.FloorsOrder) out.push_back(f.Get());
        return out;
    }

    static uv::Vec2 SpawnOf(FloorsManager& floor) { return floor.GetSpawnPoint()->Position(); }

    uv::Object* player = nullptr;
    PlayerManager* pm = nullptr;
    PlayerController* pc = nullptr;
    uv::Object* useButton = nullptr;
};
