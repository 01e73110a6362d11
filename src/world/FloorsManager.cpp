/*
 * Keeps a floor's enemies and prepares the floor for a visit. ResetLevel looks up the objects
 * named by path, rebuilds the enemy list, resets the enemies and then places the ladder. Enemies
 * are held as component ids and resolved at each use, so one that no longer exists is skipped.
 * AddEnemy and TakeEnemy extend the list between resets, and ClosestEnemyController searches it,
 * setting target marks as it goes.
 */
#include "world/FloorsManager.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "world/OreController.h"
#include "world/PlayerFloor.h"

UV_REGISTER_COMPONENT(FloorsManager);

void FloorsManager::operations(uv::Operations<FloorsManager>& ops)
{
    ops.Add("ResetLevel", &FloorsManager::ResetLevel);
    ops.Add("SetEnemies", &FloorsManager::SetEnemies);
    ops.Add("CheckEnemies", &FloorsManager::CheckEnemies);
    ops.Add("SetOres", &FloorsManager::SetOres);
}

void FloorsManager::OnDestroy()
{
    // Another floor may have become current already; that one must stay.
    if (PlayerFloor() == this) SetPlayerFloor(nullptr);
}

// Fills in only what is still unset, so each call tries a failed lookup again and a reference from
// the settings wins over its path.
void FloorsManager::ResolveMapObjects()
{
    if (!SpawnPoint && !SpawnPointPath.empty()) {
        SpawnPoint = GetObject().Find(SpawnPointPath);
        if (!SpawnPoint) uv::log::Warn("FloorsManager '" + GetObject().Name() + "': no spawn point at '" + SpawnPointPath + "'");
    }
    // The candidate list is collected only if it is empty, so rocks listed in the settings are
    // kept.
    if (!LadderOresParent && !LadderOresPath.empty()) {
        LadderOresParent = GetObject().Find(LadderOresPath);
        if (!LadderOresParent)
            uv::log::Warn("FloorsManager '" + GetObject().Name() + "': no ladder rocks at '" + LadderOresPath + "'");
        else if (LadderOres.empty()) SetOres();
    }
}

uv::Object* FloorsManager::GetSpawnPoint()
{
    ResolveMapObjects();
    return SpawnPoint.Get();
}

void FloorsManager::SetOres()
{
    LadderOres.clear();
    if (uv::Object* parent = LadderOresParent.Get()) {
        for (OreController* ore : parent->GetComponentsInChildren<OreController>(true)) LadderOres.emplace_back(ore);
    }
}

void FloorsManager::ResetLevel()
{
    ResolveMapObjects();
    // The rebuilt list holds just the enemies under this floor: one added from elsewhere in the
    // hierarchy drops out here.
    SetEnemies();
    // LevelEnemies returns a separate vector, so an AddEnemy call during a reset does not disturb
    // this loop.
    for (IEnemyEntity* enemy : LevelEnemies()) {
        if (auto* c = dynamic_cast<uv::Component*>(enemy)) c->GetObject().SetActive(true);
        enemy->ResetEnemy();
    }
    if (LadderOres.empty()) return;
    // Relies on the integer Range leaving out its upper bound: three rocks give an index from 0 to
    // 2.
    OreController* rock = LadderOres[static_cast<size_t>(uv::Random::Range(0, static_cast<int>(LadderOres.size())))].Get();
    if (rock == nullptr) {
        uv::log::Warn("FloorsManager '" + GetObject().Name() + "': the rock drawn for the ladder is gone");
        return;
    }
    if (!LadderObject) {
        uv::log::Warn("FloorsManager '" + GetObject().Name() + "': no ladder template");
        return;
    }
    uv::SpawnOptions at;
    at.position = rock->GetObject().Position();
    at.rotation = 0;
    at.scene = GetObject().Scene();
    uv::Object* ladder = uv::Spawn(LadderObject, at);
    ladder_ = ladder;
    rock->Ladder = ladder;
    rock->spawnLadder = true;
}

void FloorsManager::SetEnemies()
{
    levelEnemies_.clear();
    for (uv::Component* c : GetObject().GetComponentsInChildren<uv::Component>(true)) {
        if (dynamic_cast<IEnemyEntity*>(c) != nullptr) levelEnemies_.push_back(c->Id());
    }
}

void FloorsManager::AddEnemy(uv::Component& enemy)
{
    if (dynamic_cast<IEnemyEntity*>(&enemy) == nullptr) return;
    if (std::find(levelEnemies_.begin(), levelEnemies_.end(), enemy.Id()) != levelEnemies_.end()) return;
    levelEnemies_.push_back(enemy.Id());
}

void FloorsManager::TakeEnemy(uv::Component& enemy)
{
    if (dynamic_cast<IEnemyEntity*>(&enemy) == nullptr) return;
    // Inactive floors are searched too, so the enemy cannot stay listed on one of them.
    for (FloorsManager* other : GetObject().GetWorld().FindAll<FloorsManager>(true)) {
        if (other != this) std::erase(other->levelEnemies_, enemy.Id());
    }
    AddEnemy(enemy);
}

std::vector<IEnemyEntity*> FloorsManager::LevelEnemies() const
{
    std::vector<IEnemyEntity*> out;
    for (uv::ComponentId id : levelEnemies_) {
        if (auto* e = dynamic_cast<IEnemyEntity*>(uv::ResolveComponent(id))) out.push_back(e);
    }
    return out;
}

uv::Vec2 FloorsManager::PositionOf(const IEnemyEntity& enemy, const uv::Component& component)
{
    if (uv::Object* body = enemy.EnemyObject().Get()) return body->Position();
    return component.GetObject().Position();
}

IEnemyEntity* FloorsManager::ClosestEnemyController(uv::Vec2 t, float maxDis)
{
    closeDis = maxDis;
    IEnemyEntity* result = nullptr;
    for (uv::ComponentId id : levelEnemies_) {
        uv::Component* c = uv::ResolveComponent(id);
        auto* enemy = dynamic_cast<IEnemyEntity*>(c);
        if (enemy == nullptr || !c->GetObject().ActiveInHierarchy() || enemy->isDeath()) continue;
        actDis = uv::Vec2::Distance(t, PositionOf(*enemy, *c));
        // Both limits are strict: an enemy exactly at maxDis is out, and on a tie the earlier one
        // stays. With maxDis 10 and distances 8, 5 and 6, the mark goes to the first, moves to the
        // second and stays there.
        if (actDis < maxDis && actDis < closeDis) {
            closeDis = actDis;
            if (result != nullptr) result->IsTarget(false);
            enemy->IsTarget(true);
            result = enemy;
        } else {
            enemy->IsTarget(false);
        }
    }
    return result;
}

void FloorsManager::CheckEnemies()
{
    for (uv::ComponentId id : levelEnemies_) {
        if (uv::Component* c = uv::ResolveComponent(id)) uv::log::Info(c->GetObject().Name());
    }
}
