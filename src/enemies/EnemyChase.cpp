#include "enemies/EnemyChase.h"

#include <limits>

#include "enemies/EnemyController.h"
#include "platform/core/object.h"
#include "platform/render/render.h"

void EnemyChase::OnEnterState(EnemyController& controller)
{
    EC = &controller;
    PlayStateFeedback();
    Player = EnemyController::PlayerObject();
    EC->PlayAnimation("Enemy_Walk_0");
    if (auto* agent = EnemyAgent.Get()) agent->isStopped = false;
    isChasing = true;
}

void EnemyChase::FrameUpdate()
{
    if (isChasing && EnemyController::PlayerIsDead()) LoseAgro();
}

void EnemyChase::PhysicsUpdate()
{
    if (!isChasing || EnemyController::PlayerIsDead()) return;
    uv::NavAgent* agent = EnemyAgent.Get();
    uv::Object* player = Player.Get();
    if (agent == nullptr || player == nullptr) return;
    const uv::Vec2 target = player->Position();
    agent->SetDestination(target);
    if (auto* sprite = EC->EnemySprite.Get()) {
        const float x = agent->GetObject().Position().x;
        sprite->GetObject().SetLocalScale({target.x < x ? -1.0f : 1.0f, 1.0f});
    }
}

void EnemyChase::OnExitState()
{
    uv::NavAgent* agent = EnemyAgent.Get();
    if (agent == nullptr) return;
    agent->isStopped = true;
    constexpr float inf = std::numeric_limits<float>::infinity();
    agent->SetDestination({inf, inf});
    agent->ResetPath();
}

void EnemyChase::AggroPlayer() { isChasing = true; }

void EnemyChase::LoseAgro()
{
    isChasing = false;
    // Never entered (the player came in while the enemy was held, by a cinematic or a dead player,
    // and leaves after): no controller known yet, and no chase to give up.
    if (EC == nullptr) return;
    EC->PlayAnimation("Enemy_Idle_0");
    EC->GoToReset();
}
