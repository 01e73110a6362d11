#pragma once
// The attacking state, entered while Attack is held with a weapon equipped (or, with the AttackHold
// setting off, from one press of Attack to the next). A melee weapon swings at the rhythm of its
// data (wind-up, hit, pause), spending stamina per swing; a gun fires pooled
// bullets along the aim, one per UseDelay, and reloads its magazine from the reserve when it is
// empty. The state also owns the equipped weapon: equipping, swapping and removing weapons go
// through ActWeapon, which spawns the weapon's visual under its pivot.
//
// The melee swing damages nothing itself: the attack area ("Player/AtckArea") is what enemies react
// to, and the swing animation opens its collider inside the hit phase.
#include <memory>

#include "items/MeleeWeapon.h"
#include "items/RangeWeapon.h"
#include "platform/animation/animation.h"
#include "platform/animation/feedback.h"
#include "platform/content/resources.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "player/HoldOrToggle.h"
#include "player/IPlayerState.h"
#include "player/InputHandlers.h"
#include "player/PlayerAtckArea.h"
#include "vocabulary/GameVocabulary.h"

class Attacking : public IPlayerState {
public:
    /// The owner: set on entry, or taken from the player manager when first needed.
    PlayerController* PC = nullptr;
    /// At most one of the two is set.
    uv::AssetRef<MeleeWeapon> _actMeleeWeapon;
    uv::AssetRef<RangeWeapon> _actRangeWeapon;
    /// The kind of the equipped weapon.
    AttackType ActAttackType = AttackType::Range;
    /// Pivot of the gun's visual, turned to the aim.
    uv::ObjectRef GunPivot;
    /// The gun visual itself; bullets leave at its first child.
    uv::ObjectRef ShootingPoint;
    uv::Ref<uv::SpriteRenderer> GunSprite;
    /// The gun visual's animations: "Shoot", "Reload", "Idle".
    uv::Ref<uv::Animator> GunAnimation;
    /// The gun visual's effect, played per shot.
    uv::Ref<uv::FeedbackPlayer> ShootingFeedback;
    /// Played when a reload refills the magazine.
    uv::Ref<uv::FeedbackPlayer> ReloadingFeedback;
    /// Pivot of the melee weapon's visual.
    uv::ObjectRef MeleePivot;
    uv::Ref<uv::SpriteRenderer> MeleeSprite;
    /// The melee attack area.
    uv::Ref<PlayerAtckArea> AttackArea;
    /// The melee weapon visual's effect, played per swing.
    uv::Ref<uv::FeedbackPlayer> MeleeFedback;
    /// Attacking is requested: swings and shots start while it is true.
    bool isAttacking = false;
    /// Seconds into the running reload.
    float reloadTimeElapsed = 0;
    /// This state's running attack routine.
    uv::RoutineHandle attackInternal;
    /// Unused: the swing blur lives in the controller's Blur.
    uv::ObjectRef Blur;

    template <class V>
    void fields(V& v)
    {
        v("GunPivot", GunPivot);
        v("MeleePivot", MeleePivot);
        v("AttackArea", AttackArea);
        v("ReloadingFeedback", ReloadingFeedback);
    }

    Attacking() = default;
    Attacking(const Attacking&) = delete;
    Attacking& operator=(const Attacking&) = delete;
    ~Attacking() override = default;

    /// The equipped weapon of the controller's weapon kind, or none.
    Weapon* ActWeapon() const;
    Weapon* GetWeapon() const { return ActWeapon(); }
    /// Equips `w` (a melee weapon or a gun), or takes the weapon away with none.
    void ActWeapon(const uv::AssetRef<Weapon>& w) { ChangeWeapon(w); }
    void ChangeWeapon(const uv::AssetRef<Weapon>& w);
    void ChangeWeapon(const uv::AssetRef<MeleeWeapon>& m);
    void ChangeWeapon(const uv::AssetRef<RangeWeapon>& r);

    /// Shows or hides both weapon pivots.
    void ActiveWeapons(bool show);
    /// Hides the pivot of the equipped weapon's kind (the pickaxe comes out).
    void HideWeaponPivot();

    bool isReloading() const { return _isReloading; }
    /// Stores the value and starts the reload progress (true) or hides the ring (false).
    void isReloading(bool value);

    void OnEnterState(PlayerController& controller) override;
    /// Facing, the gun's aim and the walk animations with a gun.
    void FrameUpdate() override;
    /// With a gun and a target: whether the player faces right for an aim of `lookdir` degrees
    /// (the window -90..90 degrees; outside it the player faces left).
    static bool FacesRightWhileAiming(float lookdir) { return lookdir >= -90.0f && lookdir <= 90.0f; }
    /// Starts the next swing or shot, then the movement step.
    void PhysicsUpdate() override;
    void OnExitState() override;

    /// The walking state's mapping (the on-screen joystick).
    void Move(float x, float y);
    /// The attacking mapping of an input callback (see MapAttackMovement); a horizontal input
    /// turns the player.
    void Move(const uv::input::CallbackContext& context);
    /// Each axis from 0..threshold onto minMove..1 (not clamped; a zero axis gives minMove), the
    /// result normalised above length 1; the raw value too is normalised above length 1 first.
    static uv::Vec2 MapAttackMovement(uv::Vec2 raw, float threshold, float minMove);
    void Attack() { isAttacking = true; }
    /// The release of Attack (or, in toggle mode, the next press): no more attacks, the hit window
    /// and blur go, back to walking.
    void BackToMovement(const uv::input::CallbackContext& context);
    void EnterDash(const uv::input::CallbackContext& context);
    /// Refills the magazine from the reserve (nothing when the reserve is empty).
    void ReloadGun();

    /// One swing or shot (or the start of a reload).
    uv::Routine Atacking();
    /// Frees the next attack after the weapon's rhythm.
    uv::Routine AttackDelay();
    /// The reload ring: its progress and the refill at the end (true), or hiding it (false).
    uv::Routine ReloadAnimation(bool value);

private:
    PlayerController* Controller();
    uv::Routine MeleeSwing(uv::AssetRef<MeleeWeapon> m);
    uv::Routine Shot(uv::AssetRef<RangeWeapon> r);
    uv::Routine Reload(uv::AssetRef<RangeWeapon> r);

    bool _isReloading = false;
    InputHandlers handlers_;
    /// Hold (the release stops) or toggle (the next press stops), from the settings.
    HoldOrToggle mode_{Setting::AttackHold};
};
