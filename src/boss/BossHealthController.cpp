/*
 * Turns damage into lower health, bar fills and a feedback, then tells the controller which
 * threshold was reached. Damage relies on Awake having filled ActHealth and raised BaseHealth to
 * at least 1. Whether a hit is allowed is not checked here.
 */
#include "boss/BossHealthController.h"

#include <algorithm>

#include "boss/BossController.h"
#include "enemies/EnemyHealthBar.h"
#include "flow/ScriptsTools.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

UV_REGISTER_COMPONENT(BossHealthController);

void BossHealthController::operations(uv::Operations<BossHealthController>& ops)
{
    ops.Add("Damage", &BossHealthController::Damage);
}

void BossHealthController::Awake()
{
    if (BaseHealth <= 0) {
        uv::log::Error("BossHealthController: '" + GetObject().Name() + "' has no health (BaseHealth " +
                       std::to_string(BaseHealth) + "); it takes 1");
        BaseHealth = 1;
    }
    ActHealth = BaseHealth;
    if (!controller) controller = GetComponent<BossController>();
    if (auto* f = DamageFeedback.Get()) f->Initialization(&GetObject());
    if (auto* bar = HealthBar.Get()) bar->fillAmount = 1;
}

void BossHealthController::Damage(int damage)
{
    ActHealth -= damage;
    // An overkill hit can take ActHealth below zero, and the clamp then keeps the fill at 0.
    const float fill = std::clamp(ScriptsTools::MapValues(static_cast<float>(ActHealth), 0, static_cast<float>(BaseHealth), 0, 1), 0.0f, 1.0f);
    if (auto* bar = HealthBar.Get()) bar->fillAmount = fill;
    if (auto* bar = DelayBar.Get()) bar->UpdateBar(fill);
    if (auto* f = DamageFeedback.Get()) f->PlayFeedbacks();
    BossController* boss = controller.Get();
    if (boss == nullptr) return;
    // Integer halving: a BaseHealth of 5 changes phase at 2. Later hits call this again, so
    // SetSecondFase must tolerate repeats.
    if (ActHealth <= BaseHealth / 2) boss->SetSecondFase();
    if (ActHealth <= 0) boss->SetDeath();
}
