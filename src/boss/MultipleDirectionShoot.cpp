/*
 * Fires full circles of bullets, repeated as often as configured. NextBehaviours steps through the
 * clips and counts repetitions, while Rounds fires in a routine of its own beside it. The two are
 * not joined by a signal: they stay in step because both take their timing from RoundsDelay and
 * RoundsToFire.
 */
#include "boss/MultipleDirectionShoot.h"

#include <string>

#include "boss/BossBullets.h"
#include "boss/BossController.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

UV_REGISTER_COMPONENT(MultipleDirectionShoot);

std::vector<int32_t> MultipleDirectionShoot::RoundAngles(int32_t count)
{
    std::vector<int32_t> angles;
    if (count < 1) return angles;
    // Whole-number division: 8 bullets give steps of 45, from 0 to 315. With 7 the step is 51, the
    // last angle is 306 and the closing gap is 54.
    const int32_t step = 360 / count;
    for (int32_t j = 0; j < count; ++j) angles.push_back(step * j);
    return angles;
}

uv::Routine MultipleDirectionShoot::NextBehaviours(int32_t clip)
{
    switch (clip) {
        case 0:
        case 1:
            co_await WaitForClip(controller);
            NextClip();
            break;
        case 2:
            shootsCoroutine = StartActionRoutine(Rounds());
            // Three rounds 0.3 seconds apart wait 0.9 seconds, which matches Rounds, as that also
            // waits after its last round.
            co_await uv::WaitForSeconds{RoundsDelay * static_cast<float>(RoundsToFire)};
            // With Repetitions 3, the counter goes back at 0 and 1 and moves on at 2, giving three
            // volleys. A value of 1 or less still fires one.
            if (actRepetition < Repetitions - 1) {
                ++actRepetition;
                actClip = 1;
            }
            NextClip();
            break;
        default:
            co_await WaitForClip(controller);
            EndAction();
            break;
    }
}

uv::Routine MultipleDirectionShoot::Rounds()
{
    PlayActionFeedback();
    const std::vector<int32_t> angles = RoundAngles(BulletsPerRound);
    if (angles.empty()) {
        uv::log::Warn("MultipleDirectionShoot: '" + GetObject().Name() + "' fires " +
                      std::to_string(BulletsPerRound) + " bullets a round: nothing to fire");
    }
    for (int32_t r = 0; r < RoundsToFire; ++r) {
        // Read anew for each round, so the bullets leave from wherever the point has moved to.
        const uv::Object* point = ShootingPoint.Get();
        const uv::Vec2 from = point != nullptr ? point->Position() : GetObject().Position();
        for (const int32_t angle : angles) FireBossBullet(Bullet, ExtraDamage, from, static_cast<float>(angle));
        co_await uv::WaitForSeconds{RoundsDelay};
    }
}

void MultipleDirectionShoot::OnExitAction()
{
    BossAction::OnExitAction();
    // The component is reused when the action comes up again, and a leftover count would shorten
    // that run.
    actRepetition = 0;
}

void MultipleDirectionShoot::StopAction()
{
    BossAction::StopAction();
    // The rounds run in a separate routine, which is stopped by its handle so that no more bullets
    // follow.
    if (BossController* boss = controller.Get()) boss->StopRoutine(shootsCoroutine);
    shootsCoroutine = {};
}
