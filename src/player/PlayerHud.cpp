/*
 * Writes the values it is given into bars, labels, hearts and ammunition marks, and plays the
 * matching feedbacks. A health or stamina update sets the front bar at once and starts a routine
 * that lets the delayed bar follow. Heart rows and ammunition marks are fitted to the maximum
 * values. The ore label is shown for a limited time by a routine whose handle is kept so that a
 * new pick-up can restart it. Widgets that are not set are skipped.
 */
#include "player/PlayerHud.h"

#include <algorithm>
#include <string>
#include <vector>

#include "player/HeartRow.h"
#include "flow/ScriptsTools.h"
#include "items/RangeWeapon.h"
#include "platform/content/registry.h"
#include "platform/core/world.h"

UV_REGISTER_COMPONENT(PlayerHud);

void PlayerHud::InitializeFeedbacks()
{
    for (auto* f : {AmmoFeedback.Get(), StaminaLoseFeedback.Get(), StaminaRegenFeedback.Get(),
                    HealthBarLoseFeedback.Get(), HealthBarRegenFeedback.Get()}) {
        if (f != nullptr) f->Initialization();
    }
}

// ---- health and stamina ----

void PlayerHud::UpdateHealthBar(int32_t health, int32_t maxHealth)
{
    if (auto* bar = HealthBar.Get()) {
        bar->fillAmount = ScriptsTools::MapValues(static_cast<float>(health), 0, static_cast<float>(maxHealth), 0, 1);
    }
    if (auto* f = HealthBarLoseFeedback.Get()) f->PlayFeedbacks();
    StartRoutine(SetDelayHealthBar());
}

void PlayerHud::PlayHealthRegen()
{
    if (auto* f = HealthBarRegenFeedback.Get()) f->PlayFeedbacks();
}

void PlayerHud::UpdateStaminaBar(int32_t stamina, int32_t maxStamina)
{
    if (auto* bar = StaminaBar.Get()) {
        bar->fillAmount =
            ScriptsTools::MapValues(static_cast<float>(stamina), 0, static_cast<float>(maxStamina), 0, 1);
    }
    if (auto* f = StaminaLoseFeedback.Get()) f->PlayFeedbacks();
    StartRoutine(SetDelayStaminaBar());
}

void PlayerHud::PlayStaminaRegen()
{
    if (auto* f = StaminaRegenFeedback.Get()) f->PlayFeedbacks();
}

namespace {
// One catch-up routine of a delayed bar: after a wait, the delayed fill steps down towards the
// fill; a fill above it is taken at once.
uv::Routine CatchUp(uv::Ref<uv::Image> bar, uv::Ref<uv::Image> delayed, float start, float amount, float lerp)
{
    // With the default settings, a fill of 0.5 and a delayed fill of 0.75, the delayed bar waits 1
    // second, then goes to 0.65, 0.55 and 0.45 at intervals of 0.05 seconds. Being below the fill
    // by then, it is set to 0.5 and the routine ends.
    co_await uv::WaitForSeconds{start};
    while (true) {
        // Both handles are read again after every wait, because the images may have gone in the
        // meantime.
        uv::Image* fill = bar.Get();
        uv::Image* behind = delayed.Get();
        if (fill == nullptr || behind == nullptr) co_return;
        if (fill->fillAmount < behind->fillAmount) {
            behind->fillAmount = std::max(behind->fillAmount - amount, 0.0f);
            co_await uv::WaitForSeconds{lerp};
        } else {
            if (fill->fillAmount > behind->fillAmount) behind->fillAmount = fill->fillAmount;
            co_return;
        }
    }
}

}  // namespace

uv::Routine PlayerHud::SetDelayHealthBar()
{
    // Not a coroutine itself: it passes on the shared routine, with the timing values copied now,
    // so later changes to them affect only catch-ups started afterwards.
    return CatchUp(HealthBar, DelayHealthBar, delayBarsStart, delayhBarsAmount, delayBarsLerp);
}

uv::Routine PlayerHud::SetDelayStaminaBar()
{
    return CatchUp(StaminaBar, DelayStaminaBar, delayBarsStart, delayhBarsAmount, delayBarsLerp);
}

void PlayerHud::UpdateHearthContainers(int32_t health, int32_t maxHealth)
{
    // Whole-number division drops an odd point: a maximum of 7 gives 3 hearts. A negative maximum
    // gives none.
    const int hearts = std::max(maxHealth / 2, 0);
    // Each heart of the HUD takes 50 canvas units.
    FitHeartRow(HealthParent.Get(), HearthPrefab, hearts, 50.0f);
    FitHeartRow(DelayHealthParent.Get(), DelayHearthPrefab, hearts, 50.0f);
    FitHeartRow(EmptyHealthParent.Get(), EmptyHearthPrefab, hearts, 50.0f);
    UpdateHealthBar(health, maxHealth);
}

// ---- ammunition ----

void PlayerHud::UpdateAmmoBar(const RangeWeapon* gun)
{
    if (gun == nullptr) return;
    if (auto* bar = AmmoBar.Get()) {
        bar->fillAmount = ScriptsTools::MapValues(static_cast<float>(gun->ActLocalAmmo), 0,
                                                  static_cast<float>(gun->MaxLocalAmmo), 0, 1);
    }
    if (auto* f = AmmoFeedback.Get()) f->PlayFeedbacks();
}

void PlayerHud::UpdateAmmoContainers(const RangeWeapon* gun)
{
    uv::Object* parent = AmmoMarkParent.Get();
    if (parent == nullptr) return;
    // Counting up by index reaches every mark only as long as Destroy leaves the child list
    // unchanged during the loop.
    for (size_t i = 0; i < parent->Children().size(); ++i) {
        if (uv::Object* child = parent->Child(i)) parent->GetWorld().Destroy(child);
    }
    // Tested after the clearing, so without a gun the row ends up empty, whereas UpdateAmmoBar
    // leaves its bar untouched.
    if (gun == nullptr || !AmmoMark) return;
    // Every mark of the magazine is shown: one mark per shot the magazine holds.
    uv::SpawnOptions options;
    options.parent = parent;
    for (int32_t n = 0; n < gun->MaxLocalAmmo; ++n) uv::Spawn(AmmoMark, options);
}

void PlayerHud::ShowGunAmmo(const std::string& text)
{
    if (auto* label = GunAmmoText.Get()) label->SetText(text);
}

void PlayerHud::ShowGlobalAmmo(int32_t reserve)
{
    if (auto* label = GlobalAmmoText.Get()) label->SetText(std::to_string(reserve));
}

void PlayerHud::ShowOre(int32_t count, const uv::Sprite& icon, int32_t amount)
{
    if (auto* label = OreCountText.Get()) label->SetText(std::to_string(count));
    // An icon without a sheet keeps the previous picture.
    if (auto* image = OreIcon.Get(); image != nullptr && !icon.sheet.empty()) image->sprite = icon;
    auto* pickup = OrePickupText.Get();
    if (pickup == nullptr) return;
    pickup->SetText("+" + std::to_string(amount));
    pickup->GetObject().SetActive(true);
    // The earlier timer must be stopped first, or it would hide the new text too soon. With the
    // default 2 seconds, pick-ups at 0 and 1.5 seconds keep the label visible until 3.5, not 2.
    if (orePickupHide_) StopRoutine(orePickupHide_);
    orePickupHide_ = StartRoutine(HideOrePickup(orePickupShowTime));
}

uv::Routine PlayerHud::HideOrePickup(float seconds)
{
    co_await uv::WaitForSeconds{seconds};
    // The label is looked up only after the wait, as it may have gone by then.
    if (auto* pickup = OrePickupText.Get()) pickup->GetObject().SetActive(false);
}

void PlayerHud::ShowHud(bool show)
{
    if (auto* hud = HUDCanvas.Get()) hud->SetActive(show);
}
