/*
 * Aims at the player once, then fires a burst along that fixed direction. The first clip stores
 * the direction in actDir and asks for the next; the second passes it to Burst, which runs beside
 * the ShootDuration wait. DirectionOf and BaseAngle share one numbering, so change them together.
 */
#include "boss/ShotgunShootAttack.h"

#include <cmath>

#include "boss/BossBullets.h"
#include "boss/BossController.h"
#include "platform/animation/animation.h"
#include "platform/core/object.h"
#include "platform/core/random.h"

UV_REGISTER_COMPONENT(ShotgunShootAttack);

int32_t ShotgunShootAttack::DirectionOf(float angle)
{
    float a = std::fmod(angle, 360.0f);
    // fmod keeps the sign of its input, so -30 becomes 330 here and gives direction 3.
    if (a < 0) a += 360.0f;
    // Straight directions span 24 degrees and diagonals 66; direction 2 straddles zero, so 350 and
    // 5 both give it.
    if (a < 12) return 2;
    if (a < 78) return 1;
    if (a < 102) return 0;
    if (a < 168) return 7;
    if (a < 192) return 6;
    if (a < 258) return 5;
    if (a < 282) return 4;
    if (a < 348) return 3;
    return 2;
}

float ShotgunShootAttack::BaseAngle(int32_t dir)
{
    constexpr float kBase[] = {90, 45, 0, 315, 270, 225, 180, 135};
    return dir >= 0 && dir < 8 ? kBase[dir] : 0.0f;
}

uv::Routine ShotgunShootAttack::NextBehaviours(int32_t clip)
{
    BossController* boss = controller.Get();
    if (boss == nullptr) co_return;
    if (clip == 0) {
        uv::Vec2 player;
        // Without a player point actDir keeps its last value, 0 at first.
        if (PlayerPoint(player)) actDir = DirectionOf(AngleBetween(boss->GetObject().Position(), player));
        if (auto* sprite = boss->BossSprite.Get()) sprite->flipX = actDir >= 5 && actDir <= 7;
        PlayAnimation(EnterDirections);
        if (auto* anim = boss->BossAnimations.Get(); anim != nullptr && anim->HasParameter("DirectionShotgun"))
            anim->SetInteger("DirectionShotgun", actDir);
        co_await uv::WaitForSeconds{PreDuration};
        NextClip();
    } else {
        StartActionRoutine(Burst(actDir), uv::StateRoutine::OutlivesState);
        co_await uv::WaitForSeconds{ShootDuration};
        EndAction();
    }
}

uv::Routine ShotgunShootAttack::Burst(int32_t dir)
{
    PlayActionFeedback();
    const float base = BaseAngle(dir);
    for (int32_t i = 0; i < BulletsAmount; ++i) {
        // Looked up afresh for each bullet, since the boss can die or go during the wait.
        const BossController* boss = controller.Get();
        if (boss == nullptr || boss->isDeath()) co_return;
        // A missing shooting point falls back to the boss's own position.
        const uv::Object* point = dir >= 0 && static_cast<size_t>(dir) < ShootingPoint.size() ? ShootingPoint[static_cast<size_t>(dir)].Get() : nullptr;
        const uv::Vec2 from = point != nullptr ? point->Position() : boss->GetObject().Position();
        FireBossBullet(Bullet, ExtraDamage, from, uv::Random::Range(base - Size, base + Size));
        co_await uv::WaitForSeconds{BulletsDelay};
    }
}
