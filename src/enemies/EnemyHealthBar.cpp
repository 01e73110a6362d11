/*
 * Sets the health image at once and lets a routine lower the delay image towards it. The routine
 * needs an active object, so a hidden bar starts none.
 */
#include "enemies/EnemyHealthBar.h"

#include "platform/core/object.h"

UV_REGISTER_COMPONENT(EnemyHealthBar);

void EnemyHealthBar::UpdateBar(float fill)
{
    if (auto* bar = HealthBar.Get()) bar->SetFillAmount(fill);
    if (fill == 1.0f) {
        if (auto* delay = DelayHealthBar.Get()) delay->SetFillAmount(1);
        return;
    }
    if (GetObject().ActiveInHierarchy()) StartRoutine(UpdateDelayBar());
}

// From 1.0 to 0.8 takes about four steps of 0.05; a step that overshoots is set back to the health
// fill.
uv::Routine EnemyHealthBar::UpdateDelayBar()
{
    co_await uv::WaitForSeconds{delayStartTime};
    while (true) {
        uv::Image* bar = HealthBar.Get();
        uv::Image* delay = DelayHealthBar.Get();
        if (bar == nullptr || delay == nullptr) co_return;
        if (bar->fillAmount < delay->fillAmount) {
            delay->SetFillAmount(delay->fillAmount - delayAmount);
            co_await uv::WaitForSeconds{delayTime};
        } else {
            if (bar->fillAmount > delay->fillAmount) delay->SetFillAmount(bar->fillAmount);
            co_return;
        }
    }
}
