#pragma once
// The player's HUD, on the player's object next to PlayerManager: the three heart rows, the health
// and stamina bars with the delayed bars that catch up after a loss, the ammunition bar with one
// mark per shot of the held magazine, the magazine and reserve labels, the ore counter (the ore
// picked up in this run, with the icon and "+N" of the last pick-up), and the feedbacks they play.
// It shows what PlayerManager and OrePickUp hand it and keeps no numbers of its own.
#include <cstdint>
#include <string>

#include "platform/animation/feedback.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/ui/ui.h"

class RangeWeapon;

class PlayerHud : public uv::Component {
public:
    /// Delayed bars: wait before catching up, fill removed per step, seconds between steps.
    float delayBarsStart = 1;
    float delayhBarsAmount = 0.1f;
    float delayBarsLerp = 0.05f;

    uv::ObjectRef HUDCanvas;
    uv::Ref<uv::Image> HealthBar;
    uv::Ref<uv::Image> DelayHealthBar;
    uv::Ref<uv::RectTransform> HealthParent;
    uv::Ref<uv::RectTransform> DelayHealthParent;
    uv::Ref<uv::RectTransform> EmptyHealthParent;
    uv::TemplateRef HearthPrefab;
    uv::TemplateRef DelayHearthPrefab;
    uv::TemplateRef EmptyHearthPrefab;
    uv::Ref<uv::FeedbackPlayer> HealthBarRegenFeedback;
    uv::Ref<uv::FeedbackPlayer> HealthBarLoseFeedback;
    uv::Ref<uv::Image> StaminaBar;
    uv::Ref<uv::Image> DelayStaminaBar;
    uv::Ref<uv::FeedbackPlayer> StaminaRegenFeedback;
    uv::Ref<uv::FeedbackPlayer> StaminaLoseFeedback;
    uv::Ref<uv::Image> AmmoBar;
    uv::ObjectRef AmmoBarObject;
    uv::ObjectRef AmmoMarkParent;
    uv::TemplateRef AmmoMark;
    uv::Ref<uv::FeedbackPlayer> AmmoFeedback;
    uv::Ref<uv::Label> GunAmmoText;
    uv::Ref<uv::Label> GlobalAmmoText;
    /// The ore counter: the icon of the last ore picked up, the run's count, and "+N" of the last
    /// pick-up, shown for `orePickupShowTime` seconds.
    uv::Ref<uv::Image> OreIcon;
    uv::Ref<uv::Label> OreCountText;
    uv::Ref<uv::Label> OrePickupText;
    float orePickupShowTime = 2;

    template <class V>
    void fields(V& v)
    {
        v("delayBarsStart", delayBarsStart);
        v("delayhBarsAmount", delayhBarsAmount);
        v("delayBarsLerp", delayBarsLerp);
        v("HUDCanvas", HUDCanvas);
        v("HealthBar", HealthBar);
        v("DelayHealthBar", DelayHealthBar);
        v("HealthParent", HealthParent);
        v("DelayHealthParent", DelayHealthParent);
        v("EmptyHealthParent", EmptyHealthParent);
        v("HearthPrefab", HearthPrefab);
        v("DelayHearthPrefab", DelayHearthPrefab);
        v("EmptyHearthPrefab", EmptyHearthPrefab);
        v("HealthBarRegenFeedback", HealthBarRegenFeedback);
        v("HealthBarLoseFeedback", HealthBarLoseFeedback);
        v("StaminaBar", StaminaBar);
        v("DelayStaminaBar", DelayStaminaBar);
        v("StaminaRegenFeedback", StaminaRegenFeedback);
        v("StaminaLoseFeedback", StaminaLoseFeedback);
        v("AmmoBar", AmmoBar);
        v("AmmoBarObject", AmmoBarObject);
        v("AmmoMarkParent", AmmoMarkParent);
        v("AmmoMark", AmmoMark);
        v("AmmoFeedback", AmmoFeedback);
        v("GunAmmoText", GunAmmoText);
        v("GlobalAmmoText", GlobalAmmoText);
        v("OreIcon", OreIcon);
        v("OreCountText", OreCountText);
        v("OrePickupText", OrePickupText);
        v("orePickupShowTime", orePickupShowTime);
    }

    /// Prepares the bars' feedbacks; the player does it each time it is enabled.
    void InitializeFeedbacks();

    /// Fills the health bar to `health` of `maxHealth`, plays the loss feedback and starts the
    /// delayed bar's catch-up.
    void UpdateHealthBar(int32_t health, int32_t maxHealth);
    /// One heart per two points of maximum health in each of the three rows, then the health bar.
    void UpdateHearthContainers(int32_t health, int32_t maxHealth);
    void PlayHealthRegen();

    /// Fills the stamina bar, plays the loss feedback and starts the delayed bar's catch-up.
    void UpdateStaminaBar(int32_t stamina, int32_t maxStamina);
    void PlayStaminaRegen();

    /// The magazine's fill; nothing without a ranged weapon.
    void UpdateAmmoBar(const RangeWeapon* gun);
    /// Clears the marks and, with a ranged weapon, spawns one per shot its magazine holds.
    void UpdateAmmoContainers(const RangeWeapon* gun);
    void ShowGunAmmo(const std::string& text);
    void ShowGlobalAmmo(int32_t reserve);

    /// The run's ore count, and the last pick-up: its icon and "+amount" for a while.
    void ShowOre(int32_t count, const uv::Sprite& icon, int32_t amount);

    /// Shows or hides the HUD canvas.
    void ShowHud(bool show);

private:
    uv::Routine SetDelayHealthBar();
    uv::Routine SetDelayStaminaBar();
    uv::Routine HideOrePickup(float seconds);
    uv::RoutineHandle orePickupHide_;
};
