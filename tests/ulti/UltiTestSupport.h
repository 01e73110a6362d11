#pragma once
// The enemy tests' floor with the player's ability controller at hand, and abilities made in code
// so that each case chooses its kind, cooldown, duration and what it spawns or changes.
#include <memory>
#include <string>
#include <vector>

#include "enemies/EnemyTestSupport.h"
#include "items/Ulti.h"
#include "platform/content/resources.h"
#include "progress/SessionData.h"
#include "player/PlayerUltiController.h"
#include "player/UltiButton.h"

class UltiTest : public EnemyTest {
protected:
    UltiTest()
    {
        ulti = player->GetComponent<PlayerUltiController>();
        SetPlayerFloor(floor);  // now that the player is there, its targeting asks this floor
        Frames(1);
        pc->EnterMovementState();
    }

    static uv::AssetRef<Ulti> MakeUlti(Ultis kind, float cooldown, float duration,
                                       std::vector<StatsModifier> stats = {}, const std::string& spawn = "")
    {
        auto u = std::make_shared<Ulti>();
        u->assetPath = "test/ulti/" + std::to_string(static_cast<int>(kind));
        u->ulti = kind;
        u->Cooldown = cooldown;
        u->Duration = duration;
        u->StatsToChange = std::move(stats);
        if (!spawn.empty()) u->ObjectToSpawn = {uv::resources::LoadTemplate(spawn)};
        return {u};
    }
    /// An enemy of the floor the player is on (what turrets search).
    EnemyController* FloorEnemy(const std::string& kind, uv::Vec2 at)
    {
        EnemyController* ec = SpawnEnemy(kind, at);
        floor->AddEnemy(*ec);
        return ec;
    }
    static std::vector<StatsModifier> SpeedAndLuck(float speed, float luck)
    {
        return {{PlayerStats::MovSpeed, StatsModifier::TypeModify::suma, speed},
                {PlayerStats::Luck, StatsModifier::TypeModify::suma, luck}};
    }
    /// The ability button's fill (the HUD's) and whether it shows the ability ready.
    static float Fill() { return UltiButton::ButtonFill.Get() != nullptr ? UltiButton::ButtonFill->fillAmount : -1; }
    static bool Usable() { return UltiButton::ShownReady(); }

    PlayerUltiController* ulti = nullptr;
};
