/*
 * Takes one snapshot of a boss fight out of the world. The first boss found gates the rest: its
 * beams, the enemy shots and the other living enemies become threats, then pick-ups, a shut chest
 * and the lift are noted. The boss and chest are kept as raw pointers, so a view is good only
 * while those objects live.
 */
#include "bot/BossView.h"

#include <cmath>

#include "boss/BossController.h"
#include "boss/LaserObject.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "player/BulletObject.h"
#include "vocabulary/GameVocabulary.h"
#include "vocabulary/IEnemyEntity.h"
#include "world/ChestController.h"
#include "world/FloorsManager.h"
#include "world/InteractuableElement.h"
#include "world/ItemObject.h"

BossView BossView::Look(uv::World& world)
{
    BossView view;
    const std::vector<BossController*> bosses = world.FindAll<BossController>();
    // Without a boss the view keeps its defaults, and pick-ups, chest and lift are not looked for
    // either.
    if (bosses.empty()) return view;
    BossController& boss = *bosses.front();
    view.boss = &boss;
    view.started = boss.Started();
    view.dead = boss.isDeath();
    view.threats.bossAlive = !view.dead;
    if (const uv::Object* body = boss.EnemyObject().Get()) view.threats.boss = body->Position();
    for (LaserObject* laser : world.FindAll<LaserObject>()) {
        const uv::Object& o = laser->GetObject();
        BossThreats::Beam beam;
        beam.from = o.Position();
        beam.degrees = o.Rotation();
        beam.turnSpeed = laser->speed;
        beam.burning = laser->canRotate;
        // The beam's far end is the capsule's right edge along its own x axis: offset 3 and size 6
        // give 3 + 6 / 2 = 6. Without a collider the default length stays.
        if (const auto* capsule = laser->col.Get()) beam.length = capsule->Offset().x + capsule->Size().x / 2;
        view.threats.beams.push_back(beam);
    }
    for (BulletObject* bullet : world.FindAll<BulletObject>()) {
        const uv::Object& o = bullet->GetObject();
        // The stats are tested here because the velocity is read from them below.
        if (!o.CompareTag(Tags::EnemyBullet) || !bullet->stats) continue;
        const float r = o.Rotation() * uv::kDegToRad;
        // A shot flies the way it is turned: at 90 degrees with Velocity 8 this gives about (0,
        // 8).
        view.threats.shots.push_back({o.Position(), uv::Vec2{std::cos(r), std::sin(r)} * bullet->stats->Velocity});
    }
    const std::vector<FloorsManager*> floors = world.FindAll<FloorsManager>();
    if (!floors.empty()) {
        for (IEnemyEntity* e : floors.front()->LevelEnemies()) {
            // The boss is left out because it already stands in the threats as `boss`.
            if (e == &boss || e->isDeath()) continue;
            const uv::Object* body = e->EnemyObject().Get();
            if (body != nullptr && body->ActiveInHierarchy()) view.threats.adds.push_back(body->Position());
        }
    }
    for (ItemObject* item : world.FindAll<ItemObject>()) {
        if (item->Picked() || item->wasDrop || !item->item) continue;
        view.pickups.push_back({item->GetObject().Position(), item->item->itemType == ItemType::Ammo});
    }
    for (ChestController* chest : world.FindAll<ChestController>()) {
        // Of several shut chests the last one found is kept.
        if (chest->isOpen) continue;
        view.chest = chest;
        view.chestPosition = chest->GetObject().Position();
    }
    // The lift back: the interactable element whose use returns to the base, once it is shown.
    for (InteractuableElement* use : world.FindAll<InteractuableElement>()) {
        if (!use->isActive) continue;
        for (const auto& call : use->OnUse.calls) {
            if (call.component != "BossLevelManager") continue;
            view.liftShown = true;
            view.liftPosition = use->GetObject().Position();
        }
    }
    return view;
}
