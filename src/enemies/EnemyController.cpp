/*
 * Runs one enemy as a state machine whose behaviours are chosen by its stats. Awake applies the
 * stats to the components; each OnEnable builds the behaviours with AddStates and then calls
 * ResetEnemy; Update and FixedUpdate forward to the active behaviour. Switches go through
 * ActState, which finds the kind of the new behaviour, leaves it in entering_ and lets the
 * callbacks set up in the constructor run the exit and the entry. Behaviours in turn call the
 * controller for animations, the hit box and their next state.
 */
#include "enemies/EnemyController.h"

#include <utility>

#include "enemies/DespawnRange.h"
#include "enemies/EnemyCharge.h"
#include "enemies/EnemyChase.h"
#include "enemies/EnemyDashDamage.h"
#include "enemies/EnemyDeath.h"
#include "enemies/EnemyHealthBar.h"
#include "enemies/EnemyImpactDamage.h"
#include "enemies/EnemyKamikaze.h"
#include "enemies/EnemyPatroll.h"
#include "enemies/EnemyResetAggro.h"
#include "enemies/EnemyReturnToOrigin.h"
#include "enemies/EnemyShoot.h"
#include "enemies/EnemySpawn.h"
#include "enemies/EnemyTurret.h"
#include "enemies/KamikazeDeath.h"
#include "enemies/TrailChase.h"
#include "enemies/TrailReturnToOrigin.h"
#include "platform/animation/animation.h"
#include "platform/core/object.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "player/PlayerManager.h"
#include "world/FloorsManager.h"
#include "world/PlayerFloor.h"

UV_REGISTER_COMPONENT(EnemyController);
UV_REGISTER_ASSET(EnemyStats);

// Idle, plain death and cinematic exist from construction, even without stats; movement, attack
// and reset come from AddStates, which can also replace the death state. All kinds share the same
// two callbacks, so the behaviour to enter travels in entering_ and the one to leave is read from
// _actState.
EnemyController::EnemyController()
    : idleState(std::make_shared<EnemyIdle>()),
      enemyDeath(std::make_shared<EnemyDeath>()),
      cinematicMode(std::make_shared<EnemyCinematic>())
{
    constexpr std::pair<EnemyStateId, const char*> kNames[] = {
        {EnemyStateId::Idle, "Idle"},     {EnemyStateId::Movement, "Movement"},
        {EnemyStateId::Attack, "Attack"}, {EnemyStateId::Reset, "Reset"},
        {EnemyStateId::Death, "Death"},   {EnemyStateId::Cinematic, "Cinematic"},
        {EnemyStateId::Other, "Other"},
    };
    for (const auto& [id, name] : kNames) {
        states_.Define(
            id, name,
            [this] {
                // Made active before its entry runs, so that code called from OnEnterState already
                // sees the new behaviour.
                _actState = std::move(entering_);
                _actState->OnEnterState(*this);
            },
            [this] {
                // The local copy keeps the behaviour alive until its exit returns, even if
                // _actState changes meanwhile.
                if (std::shared_ptr<IEnemyState> left = _actState) left->OnExitState();
            });
    }
}

EnemyController::~EnemyController() = default;

void EnemyController::operations(uv::Operations<EnemyController>& ops)
{
    ops.Add("ResetEnemy", &EnemyController::ResetEnemy);
    ops.Add("DamageEnemy", &EnemyController::DamageEnemy);
    ops.Add("Kill", &EnemyController::Kill);
    ops.Add("TrailDamage", &EnemyController::TrailDamage);
    ops.Add("DeactiveEnemy", &EnemyController::DeactiveEnemy);
    ops.Add("ResetMaterial", &EnemyController::ResetMaterial);
    ops.Add("OnPlayerEnterAggro", &EnemyController::OnPlayerEnterAggro);
    ops.Add("OnPlayerStayAggro", &EnemyController::OnPlayerStayAggro);
    ops.Add("OnPlayerExitAgro", &EnemyController::OnPlayerExitAgro);
    ops.Add("OnPlayerEnterAttack", &EnemyController::OnPlayerEnterAttack);
    ops.Add("OnPlayerStayAttack", &EnemyController::OnPlayerStayAttack);
    ops.Add("OnPlayerExitAttack", &EnemyController::OnPlayerExitAttack);
    ops.Add("OnEnemyEnterMaxRange", &EnemyController::OnEnemyEnterMaxRange);
    ops.Add("OnEnemyExitMaxRange", &EnemyController::OnEnemyExitMaxRange);
    ops.Add("GoToMovement", &EnemyController::GoToMovement);
    ops.Add("GoToAttack", &EnemyController::GoToAttack);
    ops.Add("GoToReset", &EnemyController::GoToReset);
    ops.Add("GoToIdle", &EnemyController::GoToIdle);
    ops.Add("TrailEnemy", &EnemyController::TrailEnemy);
    ops.Add("TrailReturn", &EnemyController::TrailReturn);
    ops.Add("EnterCinematicMode", &EnemyController::EnterCinematicMode);
    ops.Add("ApplyStats", &EnemyController::ApplyStats);
}

// ---- Life cycle ---------------------------------------------------------------------------------

void EnemyController::Awake()
{
    // ResetEnemy puts the body back at this object's position.
    StartingPoint = &GetObject();
    ApplyStats();
    // Taken before a charge or an explosion can resize the hit box, as ResetEnemy restores it for
    // each new life.
    if (auto* hitBox = ImpactDamage.Get()) hitBox->RememberShape();
}

void EnemyController::Start()
{
    // The floor this enemy was placed under, whichever floor the player stands on (a biome runs
    // all its floors at once); one under no floor, from the pool, counts for the floor a spawner
    // brought it out for, else for the player's.
    FloorsManager* floor = HomeFloor();
    if (floor == nullptr) floor = PlayerFloor();
    if (floor != nullptr) floor->AddEnemy(*this);
}

// A floor among the parents wins over the one recorded by CountForFloor; null when there is
// neither.
FloorsManager* EnemyController::HomeFloor() const
{
    if (auto* floor = GetComponentInParent<FloorsManager>(true)) return floor;
    return broughtOutFor_.Get();
}

void EnemyController::CountForFloor(FloorsManager& floor)
{
    // Recorded before the hand-over, so that a Start still to come finds this floor through
    // HomeFloor, unless the enemy sits under another.
    broughtOutFor_ = &floor;
    floor.TakeEnemy(*this);
}

void EnemyController::OnEnable()
{
    for (auto* f : {MoveFeedback.Get(), AttackFeedback.Get(), DeathFeedback.Get(), DamageFeedback.Get()}) {
        if (f != nullptr) f->Initialization(&GetObject());
    }
    // The order matters: AddStates can put a KamikazeDeath into enemyDeath, so the death feedback
    // is assigned after it, and ResetEnemy comes last because it may enter a state.
    AddStates();
    enemyDeath->StateFeedback = DeathFeedback;
    if (uv::Object* body = _EnemyObject.Get()) rb = body->GetComponent<uv::Rigidbody>();
    // The gate's routine died with the last deactivation; left shut, trails could never hurt
    // this enemy again.
    canTrailDamage = true;
    ResetEnemy();
}

void EnemyController::Update()
{
    if (_actState) _actState->FrameUpdate();
}

void EnemyController::FixedUpdate()
{
    if (_actState) _actState->PhysicsUpdate();
}

void EnemyController::OnDestroy()
{
    // Otherwise a feedback that completes later could still call into a destroyed enemy.
    if (auto* f = DeathFeedback.Get()) f->onComplete.RemoveListener(deathListener_);
}

// ---- Stats and behaviours -----------------------------------------------------------------------

uv::NavAgent* EnemyController::Agent() const
{
    uv::Object* body = _EnemyObject.Get();
    return body != nullptr ? body->GetComponent<uv::NavAgent>() : nullptr;
}

// Null when the hit box or its collider is missing, so callers test the result before resizing.
uv::CapsuleCollider* EnemyController::HitBoxCollider() const
{
    EnemyImpactDamage* hitBox = ImpactDamage.Get();
    return hitBox != nullptr ? hitBox->EnemyCollider.Get() : nullptr;
}

void EnemyController::PlayAnimation(std::string_view state)
{
    if (auto* anim = EnemyAnim.Get()) anim->Play(state);
}

// Without a player manager the player counts as alive, while PlayerObject gives an empty
// reference; a behaviour that follows the player has to check both.
bool EnemyController::PlayerIsDead()
{
    const PlayerManager* pm = PlayerManager::current();
    return pm != nullptr && pm->IsDeath;
}

uv::ObjectRef EnemyController::PlayerObject()
{
    PlayerManager* pm = PlayerManager::current();
    return pm != nullptr ? uv::ObjectRef(&pm->GetObject()) : uv::ObjectRef();
}

void EnemyController::ApplyStats()
{
    // ApplyMovement and ApplyAttack dereference the stats unchecked and rely on this test.
    if (!enemyStats) return;
    const EnemyStats& s = *enemyStats;
    if (auto* anim = EnemyAnim.Get()) anim->SetAnimationSet(s.animations);
    if (auto* sprite = EnemySprite.Get()) sprite->sprite = s.sprite;
    ApplyMovement();
    ApplyAttack();
}

void EnemyController::ApplyMovement()
{
    const EnemyStats& s = *enemyStats;
    // Only chase and trail movement get an agent and a follow range here; the other types leave
    // both untouched.
    if (s.MoveType != EnemyMove::Chase && s.MoveType != EnemyMove::Trail) return;
    uv::Object* body = _EnemyObject.Get();
    if (body == nullptr) return;
    uv::NavAgent* agent = body->GetComponent<uv::NavAgent>();
    // An existing agent is reused, so applying the stats again adds no second one.
    if (agent == nullptr) agent = body->AddComponent<uv::NavAgent>();
    agent->speed = s.MaxSpeed;
    if (uv::Object* range = MaxFollowRange.Get()) {
        range->SetActive(s.IsMaxChase);
        if (auto* circle = range->GetComponent<uv::CircleCollider>()) circle->SetRadius(s.MaxChaseRange);
    }
}

void EnemyController::ApplyAttack()
{
    const EnemyStats& s = *enemyStats;
    if (auto* aggro = AggroRange.Get()) aggro->SetRadius(s.AggroRange);
    if (auto* attack = AttackRange.Get()) attack->SetRadius(s.AttackRange);
    if (auto* hitBox = ImpactDamage.Get()) {
        hitBox->ImpactDamage = s.BaseImpactDamage;
        // The dash area takes the charge damage only for charging enemies; for the others it keeps
        // the value it has.
        if (auto* dash = hitBox->DashDamage.Get(); dash != nullptr && s.AttackType == EnemyDamages::Charge)
            dash->damage = s.ChargeDamage;
    }
}

// Builds new behaviour objects on each activation, so flags such as isCharging do not carry over
// from an earlier life. A routine still holding an old behaviour keeps that object, not the new
// one. A type of none assigns nothing, so its slot keeps what it had, null at first. Without stats
// no slot changes at all.
void EnemyController::AddStates()
{
    if (!enemyStats) return;
    const EnemyStats& s = *enemyStats;
    uv::Ref<uv::NavAgent> agent = Agent();
    if (auto* a = agent.Get()) a->speed = s.MaxSpeed;

    switch (s.MoveType) {
        case EnemyMove::Chase: {
            auto chase = std::make_shared<EnemyChase>();
            // EnemyChase does not look for an agent itself; without this reference its fixed step
            // returns early and the enemy stands still.
            chase->EnemyAgent = agent;
            MoveState = chase;
            break;
        }
        case EnemyMove::Turret: MoveState = std::make_shared<EnemyTurret>(); break;
        case EnemyMove::Patroll: MoveState = std::make_shared<EnemyPatroll>(); break;
        case EnemyMove::Trail: {
            auto trail = std::make_shared<TrailChase>();
            trail->EnemyAgent = agent;
            trail->Trail = s.TrailPrefab;
            trail->SpawnTrailTime = s.TrailTime;
            MoveState = trail;
            break;
        }
        case EnemyMove::none: break;
    }
    // Set once for whichever movement type was chosen; the slot may be null when the type is none.
    if (MoveState) MoveState->StateFeedback = MoveFeedback;

    switch (s.AttackType) {
        case EnemyDamages::Charge: {
            auto charge = std::make_shared<EnemyCharge>();
            charge->ChargeForce = s.ChargeForce;
            charge->ChargeTime = s.ChargeTime;
            charge->PreChargeTime = s.PreChargeTime;
            charge->PostChargeTime = s.PostChargeTime;
            charge->ChargeDamage = s.ChargeDamage;
            AttackState = charge;
            break;
        }
        case EnemyDamages::Shoot: {
            auto shoot = std::make_shared<EnemyShoot>();
            shoot->Bullet = s.BulletPrefab;
            shoot->fireRate = s.FireRate;
            shoot->preShoot = s.PreShoot;
            shoot->postShoot = s.PostShoot;
            shoot->enemyDamage = s.ShootingExtraDamage;
            AttackState = shoot;
            break;
        }
        case EnemyDamages::Spawn: {
            auto spawn = std::make_shared<EnemySpawn>();
            spawn->SpawnRange = s.SpawnRange;
            spawn->EnemyToSpawn = s.EnemyToSpawn;
            spawn->MinDistance = s.MinDistance;
            AttackState = spawn;
            break;
        }
        case EnemyDamages::Explotion: {
            auto attack = std::make_shared<EnemyKamikaze>();
            auto death = std::make_shared<KamikazeDeath>();
            // An exploding enemy gets a special attack and a special death. The chained
            // assignments give both the same damage, size and times, so the two cannot drift
            // apart.
            attack->ExplotionDamage = death->ExplotionDamage = s.ExplotionDamage;
            attack->ExplotionSize = death->ExplotionSize = static_cast<float>(s.ExplotionSize);
            attack->PreExplotionTime = death->PreExplotionTime = s.PreExplotionTime;
            attack->ExplotionTime = death->ExplotionTime = s.ExplotionTime;
            AttackState = attack;
            enemyDeath = death;
            break;
        }
        case EnemyDamages::none: break;
    }
    if (AttackState) AttackState->StateFeedback = AttackFeedback;

    // The two behaviours that travel back need the agent and use the movement feedback; ResetAggro
    // is given neither.
    switch (s.ResetType) {
        case EnemyReset::TrailOrigin: {
            auto back = std::make_shared<TrailReturnToOrigin>();
            back->EnemyAgent = agent;
            back->StateFeedback = MoveFeedback;
            back->Trail = s.TrailPrefab;
            back->SpawnTrailTime = s.TrailTime;
            ResetState = back;
            break;
        }
        case EnemyReset::ResetAggro: ResetState = std::make_shared<EnemyResetAggro>(); break;
        case EnemyReset::BackToOrigin: {
            auto back = std::make_shared<EnemyReturnToOrigin>();
            back->EnemyAgent = agent;
            back->StateFeedback = MoveFeedback;
            ResetState = back;
            break;
        }
        case EnemyReset::none: break;
    }
    ActBehaviour = EnemyBehaviours::Idle;
}

// Searches under the body if there is one, else under the controller's own object. The result can
// be null.
DespawnRange* EnemyController::Despawn() const
{
    uv::Object* body = _EnemyObject.Get();
    return body != nullptr ? body->GetComponentInChildren<DespawnRange>(true) : GetComponentInChildren<DespawnRange>(true);
}

// ---- Reset and state switch ---------------------------------------------------------------------

void EnemyController::ResetEnemy()
{
    // Brings the enemy to the start of a life: flags, hit box, ranges, health, state, body and
    // position. Each reference is tested before use, so an enemy lacking some of these parts is
    // still reset in the rest.
    _isDeath = false;
    // An explosion or a burst happens once per life: a revived or reused enemy starts afresh, with
    // the hit box its template gave it.
    wasKamikaze = false;
    if (auto* hitBox = ImpactDamage.Get()) {
        hitBox->RestoreHitBox();
        // KamikazeDeath overwrites this damage with that of its explosion, so a reused enemy needs
        // its base value back.
        if (enemyStats) hitBox->ImpactDamage = enemyStats->BaseImpactDamage;
    }
    if (auto* aggro = AggroRange.Get()) aggro->GetObject().SetActive(true);
    if (auto* attack = AttackRange.Get()) attack->GetObject().SetActive(true);
    if (auto* capsule = HitBoxCollider()) capsule->SetEnabled(true);
    if (uv::Object* canvas = EnemyCanvas.Get()) canvas->SetActive(true);
    // The bar is active while CheckHealth sets the full health, and is hidden again just after, so
    // a fresh enemy shows none.
    if (uv::Object* bar = EnemyHealthBar.Get()) bar->SetActive(true);
    CheckHealth(enemyStats ? enemyStats->MaxHealth : 0);
    if (uv::Object* bar = EnemyHealthBar.Get()) bar->SetActive(false);
    // A new enemy has no state yet; a dead one must not live on in its death state.
    if (!_actState || dynamic_cast<IEnemyDeath*>(_actState.get()) != nullptr) {
        ActState(idleState);
        ActBehaviour = EnemyBehaviours::Idle;
    }
    // Covers a reset that comes before OnEnable has found the body.
    if (!rb) {
        if (uv::Object* body = _EnemyObject.Get()) rb = body->GetComponent<uv::Rigidbody>();
    }
    // KamikazeDeath switches the simulation off at its end; a reused body would otherwise stay out
    // of the physics.
    if (auto* body = rb.Get()) body->SetSimulated(true);
    if (auto* sprite = EnemySprite.Get()) sprite->sortingLayer = "Character";
    if (uv::Object* body = _EnemyObject.Get(); body != nullptr && StartingPoint)
        body->SetPosition(StartingPoint->Position());
    if (DespawnRange* despawn = Despawn()) despawn->SetEnabled(false);  // also stops a running despawn
}

// Compares object identity with the current slots. An EnemyChase that was in MoveState before a
// rebuild no longer matches and counts as Other, whereas the new one is Movement. The caller must
// pass a non-null state, since null would match an empty slot.
EnemyStateId EnemyController::KindOf(const IEnemyState* state) const
{
    if (state == idleState.get()) return EnemyStateId::Idle;
    if (state == MoveState.get()) return EnemyStateId::Movement;
    if (state == AttackState.get()) return EnemyStateId::Attack;
    if (state == ResetState.get()) return EnemyStateId::Reset;
    if (state == enemyDeath.get()) return EnemyStateId::Death;
    if (state == cinematicMode.get()) return EnemyStateId::Cinematic;
    return EnemyStateId::Other;
}

void EnemyController::ActState(std::shared_ptr<IEnemyState> state)
{
    // Null covers slots left empty by a type of none: asking for such a behaviour keeps the
    // present one. Asking for the active object does not restart it.
    if (!state || state == _actState) return;
    const EnemyStateId kind = KindOf(state.get());
    // Another object of the active kind (its slot was rebuilt on activation): the old one is left
    // first, with its own exit.
    if (states_.Is(kind)) {
        // If leaving is refused, the old behaviour stays active and the new one is dropped.
        if (!states_.Leave()) return;
        _actState.reset();
    }
    entering_ = std::move(state);
    const bool entered = states_.Set(kind);
    // The entry callback has normally moved it out already; after a refused switch this drops the
    // behaviour, so that it cannot be entered later by mistake.
    entering_.reset();
    if (!entered) return;
    // Reached only after a successful switch; a refused one leaves the sprite's material as it is.
    if (auto* sprite = EnemySprite.Get()) sprite->SetMaterial(DefaultMaterial);
}

void EnemyController::ResetMaterial()
{
    if (auto* sprite = EnemySprite.Get()) sprite->SetMaterial(DefaultMaterial);
}

void EnemyController::IsTarget(bool isTarget)
{
    // The flag is kept even when the enemy has no icon to show it.
    _isTarget = isTarget;
    if (uv::Object* icon = targetIcon.Get()) icon->SetActive(isTarget);
}
