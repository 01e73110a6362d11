#pragma once
// The boss's health, beside its controller: every hit lowers it, fills the health bar to the
// fraction left and plays the hurt feedback; at half health the phase changes, at zero the boss
// dies (a hit that does both changes the phase first, and the death wins).
#include <cstdint>

#include "boss/BossController.h"
#include "enemies/EnemyHealthBar.h"
#include "platform/animation/feedback.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class BossHealthController : public uv::Component {
public:
    uv::Ref<BossController> controller;
    /// Full health.
    int32_t BaseHealth = 100;
    int32_t ActHealth = 0;
    /// Its fill is the fraction of health left.
    uv::Ref<uv::Image> HealthBar;
    /// Optional: a bar with a draining delay part, like an enemy's, fed the same fraction.
    uv::Ref<EnemyHealthBar> DelayBar;
    uv::Ref<uv::FeedbackPlayer> DamageFeedback;

    template <class V>
    void fields(V& v)
    {
        v("controller", controller);
        v("BaseHealth", BaseHealth);
        v("HealthBar", HealthBar);
        v("DelayBar", DelayBar);
        v("DamageFeedback", DamageFeedback);
    }
    static void operations(uv::Operations<BossHealthController>& ops);

    void Damage(int damage);
    int GetActHealth() const { return ActHealth; }

protected:
    void Awake() override;
};
