/*
 * Entering the state picks four landing points, throws one ball to each from the enemy's body,
 * then deals the enemy its whole remaining health as damage.
 */
#include "enemies/EnemySpawn.h"

#include "enemies/EnemyController.h"
#include "enemies/LandingPoints.h"
#include "enemies/SpawnBall.h"
#include "platform/core/object.h"
#include "world/FloorsManager.h"
#include "world/PlayerFloor.h"

void EnemySpawn::ChooseLandingPoints(uv::Vec2 p)
{
    // The leading :: is needed: inside the class the plain name finds this member, which hides the
    // free function.
    SpawnPos = ::ChooseLandingPoints(p, SpawnRange, MinDistance);
}

void EnemySpawn::OnEnterState(EnemyController& controller)
{
    EC = &controller;
    PlayStateFeedback();
    uv::Object* body = EC->EnemyObject().Get();
    const uv::Vec2 p = body != nullptr ? body->Position() : EC->GetObject().Position();
    ChooseLandingPoints(p);
    if (EnemyToSpawn) {
        for (const uv::Vec2& point : SpawnPos) {
            uv::SpawnOptions options;
            options.position = p;
            options.rotation = 0.0f;
            options.scene = EC->GetObject().Scene();
            if (auto* ball = uv::Spawn(EnemyToSpawn, options)->GetComponent<SpawnBall>()) {
                ball->EndPos(point);
                FloorsManager* home = EC->HomeFloor();
                // An enemy without a home floor passes on the player's floor instead.
                ball->ThrownFor(home != nullptr ? home : PlayerFloor());
            }
        }
    }
    EC->PlayAnimation("Enemy_Muerte_0");
    // Set before the damage, so the flag already holds while DamageEnemy runs.
    EC->wasKamikaze = true;
    EC->DamageEnemy(EC->ActHealth());
}
