#pragma once
// A floor for enemy tests: the game manager, the session record, the test room (its walkable layer
// feeds the navigation grid and the level tiles), a floor that is the player's current one, the
// shared bullet pool and the player, standing far from the enemies until a test moves it. Enemies
// come from their templates in content/templates/enemies/.
//
// The room's floor is walkable from cell (1, 1) to (20, 11); walls fill cells (4..6, 8..9) and
// (10..11, 4..5), holes cells (14..15, 7..8) and (16..18, 4). Its walk layer has tiles under those
// too, so the level tiles (the walk layer only) count them as ground.
#include <gtest/gtest.h>

#include <string>

#include "enemies/EnemyController.h"
#include "enemies/EnemyImpactDamage.h"
#include "enemies/EnemyPool.h"
#include "input/InputManager.h"
#include "platform/animation/animation.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/tilemap/tilemap.h"
#include "player/IDamageSource.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "support/world_fixture.h"
#include "world/FloorsManager.h"
#include "world/LevelTiles.h"
#include "world/PlayerFloor.h"

/// The damage unit of a test bomb area (a bomb area is a damage source like any other).
class TestBombArea : public uv::Component, public IDamageSource {
public:
    int Damage = 1;
    int DamageToPlayer() const override { return Damage; }
};

class EnemyTest : public WorldTest {
protected:
    /// Where the player waits: far from every enemy a test places.
    static constexpr uv::Vec2 kPlayerAway{2.5f, 1.5f};

    EnemyTest()
    {
        InputManager::IsTouch = false;
        Spawn("templates/flow/GameManager");
        Spawn("templates/progress/SessionData");
        uv::Object* room = world->CreateObjectInactive("Room");
        auto* map = room->AddComponent<uv::TiledMap>();
        map->map.map = uv::LoadTilemap("maps/test_room.tmj");
        map->objects = false;  // the room's props belong to the demo
        room->SetActive(true);
        floor = world->CreateObject("Floor")->AddComponent<FloorsManager>();
        SetPlayerFloor(floor);
        world->CreateObject("LevelTiles")->AddComponent<LevelTiles>()->TilesTag = "Tiles/Walk";
        Spawn("templates/player/BulletsPool");
        uv::SpawnOptions at;
        at.position = kPlayerAway;
        player = Spawn("templates/player/Player", at);
        pm = player->GetComponent<PlayerManager>();
        pc = player->GetComponent<PlayerController>();
    }
    ~EnemyTest() override { InputManager::IsTouch = false; }

    /// An enemy of a kind ("Chaser", "Turret", ...) with its origin at `at`.
    EnemyController* SpawnEnemy(const std::string& kind, uv::Vec2 at)
    {
        uv::SpawnOptions options;
        options.position = at;
        return Spawn("templates/enemies/" + kind, options)->GetComponent<EnemyController>();
    }
    /// The scene's enemy pool, made in code so each test picks what it holds.
    EnemyPool* MakePool(std::vector<std::string> kinds, int starSize, const std::string& trail = "")
    {
        uv::Object* o = world->CreateObjectInactive("EnemyPool");
        auto* pool = o->AddComponent<EnemyPool>();
        for (const auto& k : kinds) pool->Enemies.push_back({uv::resources::LoadTemplate("templates/enemies/" + k)});
        if (!trail.empty()) pool->trailObject = {uv::resources::LoadTemplate(trail)};
        pool->StarSize = starSize;
        o->SetActive(true);
        return pool;
    }

    void PlacePlayer(uv::Vec2 p) { player->SetPosition(p); }
    static uv::Vec2 Body(const EnemyController& ec) { return ec.EnemyObject()->Position(); }
    static std::string Anim(const EnemyController& ec) { return ec.EnemyAnim->CurrentStateName(); }
    static uv::Object& HitBox(const EnemyController& ec) { return ec.ImpactDamage->GetObject(); }

    /// A trigger that enters whatever it is moved onto: a kinematic body with a circle, tagged.
    uv::Object* MakeStriker(const std::string& tag, uv::Vec2 at, float radius = 0.3f)
    {
        uv::Object* o = world->CreateObjectInactive("Striker " + tag);
        o->SetTag(tag);
        o->SetLayer(LayerOf(GameLayers::PlayerHitbox));
        o->SetPosition(at);
        o->AddComponent<uv::Rigidbody>()->SetType(uv::BodyType::Kinematic);
        o->AddComponent<uv::CircleCollider>()->SetRadius(radius);
        o->GetComponent<uv::CircleCollider>()->SetTrigger(true);
        return o;
    }

    /// Runs frames until `done` holds or `seconds` have passed; true when it held.
    template <class F>
    bool RunUntil(F done, float seconds)
    {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            world->Step(kFrame);
        }
        return done();
    }

    FloorsManager* floor = nullptr;
    uv::Object* player = nullptr;
    PlayerManager* pm = nullptr;
    PlayerController* pc = nullptr;
};
