/*
 * Runs the player's attacking state and equips weapons. OnEnterState hooks the input, shows the
 * weapon's pivot and sets isAttacking; FrameUpdate then turns the player and the gun, while
 * PhysicsUpdate starts an attack once isAttacking and canAttack are true and no ActAction is held.
 * The attack routines hand canAttack and ActAction back, and as both live in the PlayerController
 * a swing can outlast the state. ChangeWeapon also works outside the state: it stops the running
 * attack and reload before the new weapon's data and visual go in.
 */
#include "player/Attacking.h"

#include <string>

#include "flow/ScriptsTools.h"
#include "input/InputManager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"
#include "player/Facing.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "player/PlayerManager.h"
#include "player/PlayerMovement.h"
#include "player/WeaponVisuals.h"

using uv::input::CallbackContext;

namespace {
void SetGunAmmoText(const std::string& text)
{
    if (PlayerManager* pm = PlayerManager::current()) {
        if (PlayerHud* hud = pm->Hud()) hud->ShowGunAmmo(text);
    }
}

void ShowAmmoBar(bool show)
{
    PlayerManager* pm = PlayerManager::current();
    if (PlayerHud* hud = pm != nullptr ? pm->Hud() : nullptr) WeaponVisuals::Show(hud->AmmoBarObject, show);
}
}  // namespace

// Looks the controller up through the player manager and keeps it, because a weapon can be
// equipped before the first OnEnterState. The result is still null without a manager, so callers
// test it.
PlayerController* Attacking::Controller()
{
    if (PC == nullptr) {
        if (PlayerManager* pm = PlayerManager::current()) PC = pm->PC;
    }
    return PC;
}

// Goes by the controller's ActWeaponType, not by ActAttackType, so a weapon of the other kind
// counts as none. PC is read as it stands, without Controller(): until it is set the result is
// null even with a weapon equipped.
Weapon* Attacking::ActWeapon() const
{
    if (!_actMeleeWeapon && !_actRangeWeapon) return nullptr;
    if (PC == nullptr) return nullptr;
    switch (PC->ActWeaponType) {
        case AttackType::Melee:
            return _actMeleeWeapon.get();
        case AttackType::Range:
            return _actRangeWeapon.get();
        default:
            return nullptr;
    }
}

void Attacking::ActiveWeapons(bool show)
{
    WeaponVisuals::Show(GunPivot, show);
    WeaponVisuals::Show(MeleePivot, show);
}

void Attacking::HideWeaponPivot()
{
    if (PC == nullptr) return;
    if (PC->ActWeaponType == AttackType::Melee) WeaponVisuals::Show(MeleePivot, false);
    if (PC->ActWeaponType == AttackType::Range) WeaponVisuals::Show(GunPivot, false);
}

// The flag changes even without a controller. Controller() also fills PC, which ReloadAnimation
// uses without a null test, and the handle goes into relodanim so that ChangeWeapon can stop the
// routine.
void Attacking::isReloading(bool value)
{
    _isReloading = value;
    if (PlayerController* pc = Controller()) pc->relodanim = pc->StartStateRoutine(ReloadAnimation(value));
}

// ---- equipping ----

void Attacking::ChangeWeapon(const uv::AssetRef<Weapon>& w)
{
    PlayerController* pc = Controller();
    ActiveWeapons(false);
    if (pc != nullptr) {
        // Must come before the weapon changes: ReloadAnimation ends by refilling whatever gun
        // _actRangeWeapon then holds, so a reload left running would fill the new gun's magazine.
        pc->StopStateRoutine(pc->attacking);
        pc->StopStateRoutine(pc->relodanim);
    }
    // A reload stopped above never lowers its own flag; left true, it would make later Reload
    // calls return at once. This also hides the ring.
    isReloading(false);
    if (!w) {
        // With no weapon passed in, the kind equipped last decides which reference is dropped.
        if (ActAttackType == AttackType::Melee) {
            _actMeleeWeapon = {};
        } else if (ActAttackType == AttackType::Range) {
            _actRangeWeapon = {};
        } else {
            return;
        }
        if (pc != nullptr) pc->ActToolType = pc->ActWeaponType = AttackType::none;
        return;
    }
    if (pc != nullptr) {
        WeaponVisuals::Show(pc->_playerMining->PickaxePivot, false);
        pc->ActToolType = pc->ActWeaponType = w->WeaponType;
    }
    // Stands for a weapon without a magazine; the gun overload below replaces it with the round
    // count.
    SetGunAmmoText("--");
    if (auto melee = std::dynamic_pointer_cast<MeleeWeapon>(w.asset)) {
        ChangeWeapon(uv::AssetRef<MeleeWeapon>{melee});
    } else if (auto gun = std::dynamic_pointer_cast<RangeWeapon>(w.asset)) {
        ChangeWeapon(uv::AssetRef<RangeWeapon>{gun});
    } else {
        uv::log::Warn("Attacking: '" + w->assetPath + "' is neither a melee weapon nor a gun");
    }
}

void Attacking::ChangeWeapon(const uv::AssetRef<MeleeWeapon>& m)
{
    if (!m) return;
    ShowAmmoBar(false);
    ActAttackType = AttackType::Melee;
    _actMeleeWeapon = m;
    _actRangeWeapon = {};

    // Cleared before the swap, so a weapon that brings no visual does not keep references into the
    // previous one's.
    MeleeSprite = nullptr;
    MeleeFedback = nullptr;
    if (uv::Object* visual = WeaponVisuals::Replace(MeleePivot, m->WeaponObject)) {
        MeleeSprite = visual->GetComponentInChildren<uv::SpriteRenderer>(true);
        MeleeFedback = visual->GetComponentInChildren<uv::FeedbackPlayer>(true);
        if (auto* f = MeleeFedback.Get()) f->Initialization();
    }
    if (auto* area = AttackArea.Get()) {
        area->weapon = uv::AssetRef<Weapon>{m.asset};
        if (auto* box = area->Box()) {
            // With an AttackRange.x of 3 the box is 3 wide and its offset is (3 - 1) * 0.5 = 1, so
            // it spans -0.5 to 2.5.
            box->SetSize(m->AttackRange);
            // The box starts half a unit behind the player's centre and reaches forward.
            box->SetOffset({(m->AttackRange.x - 1) * 0.5f, 0});
        }
    }
    PlayerController::SetSpeedFactor(m->HoldingDebuffSpeed);
    WeaponVisuals::Show(MeleePivot, true);
}

void Attacking::ChangeWeapon(const uv::AssetRef<RangeWeapon>& r)
{
    if (!r) return;
    _actRangeWeapon = r;
    _actMeleeWeapon = {};
    ActAttackType = AttackType::Range;

    GunSprite = nullptr;
    GunAnimation = nullptr;
    ShootingFeedback = nullptr;
    ShootingPoint = nullptr;
    if (uv::Object* visual = WeaponVisuals::Replace(GunPivot, r->WeaponObject)) {
        GunSprite = visual->GetComponentInChildren<uv::SpriteRenderer>(true);
        GunAnimation = visual->GetComponentInChildren<uv::Animator>(true);
        // Shot takes the first child of this visual as the muzzle, and the visual itself when it
        // has no child.
        ShootingPoint = visual;
        ShootingFeedback = visual->GetComponentInChildren<uv::FeedbackPlayer>(true);
        if (auto* f = ShootingFeedback.Get()) f->Initialization();
    }
    PlayerController::SetSpeedFactor(r->HoldingDebuffSpeed);
    SetGunAmmoText(std::to_string(r->ActLocalAmmo));
    if (PlayerManager* pm = PlayerManager::current()) {
        pm->UpdateAmmoContainers();
        pm->UpdateAmmoBar();
    }
    ShowAmmoBar(true);
    WeaponVisuals::Show(GunPivot, true);
}

// ---- the state ----

void Attacking::OnEnterState(PlayerController& controller)
{
    PC = &controller;
    // Another state's action is cut off and canAttack restored, or PhysicsUpdate could not start
    // an attack. An attack begun here earlier is left to finish, since its own end frees the next.
    if (PC->ActAction && PC->ActAction != attackInternal) {
        PC->StopStateRoutine(PC->ActAction);
        PC->ActAction = {};
        PC->canAttack = true;
    }
    PC->DestroyBlur();

    // Entering again without an exit in between must not stack a second set of handlers.
    handlers_.Clear();
    if (InputManager* input = InputManager::current(); input != nullptr && input->PlayerInput) {
        auto p = input->PlayerInput->Player();
        auto move = [this](const CallbackContext& c) { Move(c); };
        handlers_.Add(p.Movement().started, move);
        handlers_.Add(p.Movement().performed, move);
        handlers_.Add(p.Movement().canceled, move);
        // Both Attack handlers stay registered and ask mode_ when the event arrives, so a setting
        // changed during the attack takes effect at once: the release ends it in hold mode, the
        // next press in toggle mode.
        handlers_.Add(p.Attack().canceled, [this](const CallbackContext& c) {
            if (mode_.Holds()) BackToMovement(c);
        });
        handlers_.Add(p.Attack().started, [this](const CallbackContext& c) {
            if (!mode_.Holds()) BackToMovement(c);
        });
        // Switched to hold while attacking with the button up: that is a release.
        mode_.OnChanged = [this](bool holds) {
            InputManager* im = InputManager::current();
            if (holds && im != nullptr && im->PlayerInput && !im->PlayerInput->Player().Attack().IsPressed())
                BackToMovement({});
        };
        handlers_.Add(p.Dash().started, [this](const CallbackContext& c) { EnterDash(c); });
    } else {
        uv::log::Warn("Attacking: no input map, Attack cannot be released");
    }

    WeaponVisuals::Show(PC->_playerMining->PickaxePivot, false);
    if (PC->ActWeaponType == AttackType::Melee) {
        WeaponVisuals::Show(MeleePivot, true);
        WeaponVisuals::Show(GunPivot, false);
    } else if (PC->ActWeaponType == AttackType::Range) {
        WeaponVisuals::Show(GunPivot, true);
        WeaponVisuals::Show(MeleePivot, false);
    }
    // FrameUpdate aims the gun by ActToolType, so the tool has to match the weapon again once the
    // pickaxe is hidden.
    PC->ActToolType = PC->ActWeaponType;
    // Nothing usable for the controller's weapon kind: slot 0 is equipped, if it holds a weapon.
    if (ActWeapon() == nullptr) {
        if (auto first = PC->WeaponInSlot(0)) ChangeWeapon(first);
    }
    for (auto* f : {ShootingFeedback.Get(), ReloadingFeedback.Get(), MeleeFedback.Get()}) {
        if (f != nullptr) f->Initialization();
    }
    // Entered with Attack pressed: attacking is wanted even while the tail of an earlier swing or
    // shot runs (that one's end frees the next).
    isAttacking = true;
}

void Attacking::OnExitState()
{
    // The handlers and the callback capture this state; left in place, a later release or press of
    // Attack would still call BackToMovement.
    handlers_.Clear();
    mode_.OnChanged = nullptr;
    // Enemy targeting comes with the enemies: no enemy is marked as targeted yet.
    isAttacking = false;
    // The exit can fall inside a hit phase, so the hit window is shut here and does not wait for
    // the swing to end.
    if (auto* area = AttackArea.Get()) area->SetColliderEnabled(false);
    if (PC != nullptr) PC->DestroyBlur();
}

void Attacking::BackToMovement(const CallbackContext&)
{
    isAttacking = false;
    if (auto* area = AttackArea.Get()) area->SetColliderEnabled(false);
    if (PC == nullptr) return;
    PC->DestroyBlur();
    PC->EnterMovementState();
}

void Attacking::EnterDash(const CallbackContext&)
{
    if (PC != nullptr) PC->DashEntry();
}

// The first normalising keeps a diagonal from exceeding length 1, the second repairs what the
// unclamped mapping overshoots. With threshold 0.5 and minMove 0.2, (1, 1) becomes (0.71, 0.71),
// maps to about (1.33, 1.33) and ends as (0.71, 0.71).
uv::Vec2 Attacking::MapAttackMovement(uv::Vec2 raw, float threshold, float minMove)
{
    if (raw.Length() > 1) raw = raw.Normalized();
    uv::Vec2 w{ScriptsTools::MapValues(raw.x, 0, threshold, minMove, 1),
               ScriptsTools::MapValues(raw.y, 0, threshold, minMove, 1)};
    if (w.Length() > 1) w = w.Normalized();
    return w;
}

void Attacking::Move(float x, float y)
{
    if (PC != nullptr) PC->MovementDirection = PlayerMovement::MapMovement({x, y});
}

void Attacking::Move(const CallbackContext& context)
{
    if (PC == nullptr) return;
    const uv::Vec2 v = context.ReadValue<uv::Vec2>();
    PC->MovementDirection = MapAttackMovement(v, PC->MaxStickThreshold, PC->MinMove);
    // Tests the raw value, because the mapped one is minMove, not 0, for an idle axis. Purely
    // vertical input and a release therefore keep the current facing.
    if (v.x != 0) {
        uv::Object& player = PC->GetObject();
        player.SetLocalScale({v.x > 0 ? 1.0f : -1.0f, player.LocalScale().y});
    }
}

void Attacking::FrameUpdate()
{
    if (PC == nullptr) return;
    // Done before lookdir and closestEnemyController are read below.
    PC->RefreshTarget();
    uv::Object& player = PC->GetObject();
    if (PC->ActToolType == AttackType::Range) {
        uv::Object* gun = GunPivot.Get();
        if (gun != nullptr) gun->SetRotation(PC->lookdir);
        if (PC->closestEnemyController != nullptr) {
            // A target: the player and the gun face the aim.
            Facing::TowardsAim(player, gun, FacesRightWhileAiming(PC->lookdir));
        } else {
            // No target: the gun follows the player, who faces the movement.
            Facing::GunFollowsPlayer(player, gun);
            Facing::TowardsMovement(player, PC->MovementDirection);
        }
    }
    if (ActAttackType != AttackType::Range) return;  // a melee swing's animation is left alone
    uv::Animator* anim = PC->PlayerAnim;
    const float magnitude = PC->MovementDirection.Length();
    if (magnitude != 0) {
        uv::FeedbackPlayer* feedback = nullptr;
        if (PC->isRunning) {
            if (anim != nullptr) {
                anim->Play("Character_Corre_0");
                // Undoes the slower playback that walking may have left on the animator.
                anim->speed = 1;
            }
            feedback = PC->RunFeedback.Get();
        } else {
            if (anim != nullptr) {
                anim->Play("Character_Caminata_0");
                // The steps slow down with the stick: with a walkMinAnimationSpeed of 0.4, a
                // magnitude of 0.5 plays at 0.7.
                anim->speed = ScriptsTools::MapValues(magnitude, 0, 1, PC->walkMinAnimationSpeed, 1);
            }
            feedback = PC->WalkFeedback.Get();
        }
        if (feedback != nullptr) feedback->PlayFeedbacks();
    } else if (anim != nullptr) {
        anim->Play("Character_Idle_0");
    }
}

void Attacking::PhysicsUpdate()
{
    if (PC == nullptr) return;
    // canAttack paces the attacks and ActAction keeps two actions from overlapping; both have to
    // be free. Atacking does the work, while AttackDelay runs beside it and restores canAttack by
    // the weapon's timing. isAttacking stays true, so attacks repeat until the state is left.
    if (isAttacking && PC->canAttack && !PC->ActAction) {
        PC->canAttack = false;
        attackInternal = PC->StartStateRoutine(Atacking());
        PC->attacking = attackInternal;
        PC->ActAction = attackInternal;
        PC->StartStateRoutine(AttackDelay());
    }
    // Runs whether or not an attack started, so the player can move while attacking.
    PlayerMovement::StepBody(*PC);
}
