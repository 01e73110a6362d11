// The attacking state's routines: a melee swing, a shot, the reload and the pacing between them.
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"
#include "player/Attacking.h"
#include "player/BulletObject.h"
#include "player/BulletsPool.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "player/PlayerManager.h"

namespace {
// Without a player manager this is 0, and MeleeSwing then refuses even a swing that costs nothing,
// as 0 >= 0 holds.
int32_t Stamina()
{
    const PlayerManager* pm = PlayerManager::current();
    return pm != nullptr ? pm->ActPlayerStamina() : 0;
}

void SetMagazineText(int32_t count)
{
    if (PlayerManager* pm = PlayerManager::current()) {
        if (PlayerHud* hud = pm->Hud()) hud->ShowGunAmmo(std::to_string(count));
        pm->UpdateAmmoBar();
    }
}
}  // namespace

// Picks the routine by the equipped kind, and for a gun by its magazine: above 0 it shoots,
// otherwise it reloads. With no weapon to use, the last branch gives back canAttack and ActAction
// itself, as no inner routine will.
uv::Routine Attacking::Atacking()
{
    if (ActAttackType == AttackType::Melee && _actMeleeWeapon) {
        co_await MeleeSwing(_actMeleeWeapon);
    } else if (ActAttackType == AttackType::Range && _actRangeWeapon) {
        if (_actRangeWeapon->ActLocalAmmo > 0)
            co_await Shot(_actRangeWeapon);
        else
            co_await Reload(_actRangeWeapon);
    } else if (PC != nullptr) {
        PC->canAttack = true;
        PC->ActAction = {};
    }
}

// Takes the weapon by value, so its data stays alive across the waits even if the equipped weapon
// is replaced.
uv::Routine Attacking::MeleeSwing(uv::AssetRef<MeleeWeapon> m)
{
    PlayerController* pc = PC;
    uv::Animator* anim = pc->PlayerAnim;
    // The stamina must exceed the cost: with a cost of 10, a stamina of 10 refuses the swing and
    // 11 allows it.
    if (m->StaminaUsage >= Stamina()) {
        if (anim != nullptr)
            anim->Play(pc->MovementDirection != uv::Vec2{} ? "Character_Caminata_0" : "Character_Idle_0");
        // A refused swing still waits, otherwise the next physics step would try again at once.
        co_await uv::WaitForSeconds{m->UseDelay};
        pc->canAttack = true;
        pc->ActAction = {};
        co_return;
    }
    PlayerController::SetSpeedFactor(m->UsingDebuffSpeed);
    if (anim != nullptr) anim->Play("Character_AtacandoEspada_0", true);
    co_await uv::WaitForSeconds{m->PreAttackTime};

    pc->ShowBlur(m->BlurWeapon);
    if (auto* area = AttackArea.Get()) area->WakeUp();
    if (auto* f = MeleeFedback.Get()) f->PlayFeedbacks();
    // Paid after the wind-up, so a swing stopped before this point costs no stamina.
    if (PlayerManager* pm = PlayerManager::current()) pm->ReduceStamina(m->StaminaUsage);
    co_await uv::WaitForSeconds{m->AttackTime};

    pc->DestroyBlur();
    // Left meanwhile (released, hit, dash): the pause after the swing is skipped.
    if (pc->ActState() == this) co_await uv::WaitForSeconds{m->UseDelay};
    PlayerController::SetSpeedFactor(m->HoldingDebuffSpeed);
    pc->canAttack = true;
    pc->ActAction = {};
}

// Sets up a pooled bullet, activates it, spends a round and then holds the next shot back for
// UseDelay. ChangeWeapon can stop it during that wait, by which time the round is already spent.
uv::Routine Attacking::Shot(uv::AssetRef<RangeWeapon> r)
{
    PlayerController* pc = PC;
    PlayerController::SetSpeedFactor(r->UsingDebuffSpeed);
    if (auto* gun = GunAnimation.Get()) gun->Play("Shoot", true);
    if (auto* f = ShootingFeedback.Get()) f->PlayFeedbacks();

    BulletsPool* pool = BulletsPool::current();
    uv::Object* bullet = pool != nullptr ? pool->GetBullet() : nullptr;
    if (bullet == nullptr) {
        uv::log::Warn("Attacking: no bullet pool on the floor; the shot fires nothing");
    } else {
        const uv::Object* point = ShootingPoint.Get();
        // The muzzle is the visual's first child, else the visual itself; with no visual the
        // bullet starts at the player's position.
        const uv::Object* muzzle = point != nullptr && point->ChildCount() > 0 ? point->Child(0) : point;
        bullet->SetRotation(pc->lookdir);
        // Rotation, position and stats have to be in place before SetActive: the bullet's OnEnable
        // records the start of its range from this position and applies the stats.
        bullet->SetPosition(muzzle != nullptr ? muzzle->Position() : pc->GetObject().Position());
        BulletObject* b = bullet->GetComponent<BulletObject>();
        if (b != nullptr) {
            b->ExtraDamageModifier = r->WeaponDamage;
            b->stats = r->Bullet;
        }
        bullet->SetTag(std::string(Tags::PlayerBullet));
        bullet->SetActive(true);
        if (b != nullptr) b->ApplyBulletStats();
    }
    // Counted even when no bullet could be fetched.
    r->ActLocalAmmo -= 1;
    SetMagazineText(r->ActLocalAmmo);

    co_await uv::WaitForSeconds{r->UseDelay};
    PlayerController::SetSpeedFactor(r->HoldingDebuffSpeed);
    pc->ActAction = {};
    pc->canAttack = true;
}

// Only starts the reload and waits beside it; the refill, the ring and the release of ActAction
// belong to ReloadAnimation, which isReloading(true) launches.
uv::Routine Attacking::Reload(uv::AssetRef<RangeWeapon> r)
{
    // A reload already running frees the next shot when it ends.
    if (_isReloading) co_return;
    isReloading(true);
    if (auto* gun = GunAnimation.Get()) gun->Play("Reload");
    co_await uv::WaitForSeconds{r->ReloadTime};
    PC->canAttack = true;
}

uv::Routine Attacking::AttackDelay()
{
    PlayerController* pc = PC;
    if (ActAttackType == AttackType::Range && _actRangeWeapon) {
        co_await uv::WaitForSeconds{_actRangeWeapon->UseDelay};
    } else if (ActAttackType == AttackType::Melee && _actMeleeWeapon) {
        const MeleeWeapon& m = *_actMeleeWeapon;
        co_await uv::WaitForSeconds{m.PreAttackTime + m.AttackTime + m.UseDelay};
    }
    pc->canAttack = true;
}

uv::Routine Attacking::ReloadAnimation(bool value)
{
    PlayerController* pc = PC;
    uv::Image* ring = pc->ReloadCircle.Get();
    if (!value) {
        if (ring != nullptr) ring->GetObject().SetActive(false);
        co_await uv::WaitForEndOfFrame{};
        co_return;
    }
    // Read once, so the duration stays fixed for this reload. Without a gun it is 0: the loop is
    // skipped and ReloadGun returns without a refill.
    const float reloadTime = _actRangeWeapon ? _actRangeWeapon->ReloadTime : 0.0f;
    reloadTimeElapsed = 0;
    if (ring != nullptr) {
        ring->SetFillAmount(0);
        ring->GetObject().SetActive(true);
    }
    const uv::World& world = pc->GetObject().GetWorld();
    while (reloadTimeElapsed < reloadTime) {
        // The ring is fetched anew each frame, as it may have gone during the wait. Half a second
        // into a 2 second reload fills a quarter of it.
        if (auto* r = pc->ReloadCircle.Get()) r->SetFillAmount(reloadTimeElapsed / reloadTime);
        reloadTimeElapsed += world.time().deltaTime;
        co_await uv::WaitForEndOfFrame{};
    }
    if (auto* gun = GunAnimation.Get()) gun->Play("Idle");
    ReloadGun();
    pc->canAttack = true;
    // Starts a fresh ReloadAnimation(false), which hides the ring and takes over relodanim.
    isReloading(false);
    pc->ActAction = {};
}

// Draws a whole magazine from the reserve without counting rounds still loaded, so it expects an
// empty gun; Atacking reloads only at 0 or below.
void Attacking::ReloadGun()
{
    PlayerManager* pm = PlayerManager::current();
    RangeWeapon* gun = _actRangeWeapon.get();
    if (pm == nullptr || gun == nullptr) return;
    if (pm->ActGlobalAmmo() <= 0) return;
    if (auto* f = ReloadingFeedback.Get()) f->PlayFeedbacks();
    // With a magazine of 12, a reserve of 30 gives d = 18 and a full magazine. A reserve of 5
    // gives d = -7, and the magazine gets 12 - 7 = 5.
    const int32_t d = pm->ActGlobalAmmo() - gun->MaxLocalAmmo;
    pm->ActGlobalAmmo(d);
    gun->ActLocalAmmo = gun->MaxLocalAmmo;
    if (d < 0) gun->ActLocalAmmo -= -d;
    SetMagazineText(gun->ActLocalAmmo);
}
