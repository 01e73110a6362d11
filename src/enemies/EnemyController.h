#pragma once
// The component on an enemy's root object. It builds one movement, attack, reset and death
// behaviour from the enemy's stats every time the enemy is activated and runs them as a state
// machine with one active state; the trigger relays of its ranges, the behaviours, damage and
// cinematics move it between them. It owns the enemy's health, takes the player's hits through its
// hit box, flashes white when hurt, dies with its death feedback and drops, and is put back to its
// start by ResetEnemy (floor reset, reuse from the pool).
//
// Layout of an enemy template (the code relies on it): the root carries this component and is the
// enemy's origin; the child EnemyObject carries the body and the path-following agent, with the
// sprite, the hit box, the ranges, the shooting point, the target marker, the canvas with the
// health bar and the despawn area below it; MaxFollowRange stays at the origin.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "enemies/EnemyCinematic.h"
#include "enemies/EnemyIdle.h"
#include "enemies/EnemyStats.h"
#include "enemies/IEnemyState.h"
#include "platform/animation/feedback.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/state_machine.h"
#include "platform/render/render.h"
#include "vocabulary/GameVocabulary.h"
#include "vocabulary/IEnemyEntity.h"

class EnemyHealthBar;
class EnemyImpactDamage;
class FloorsManager;
class DespawnRange;

namespace uv {
class Animator;
class CapsuleCollider;
class CircleCollider;
class NavAgent;
class Rigidbody;
}  // namespace uv

/// The kinds of behaviour state an enemy switches between. Other is a state object that is in no
/// slot of the controller any more (one a cinematic hands back after the behaviours were rebuilt).
enum class EnemyStateId { Idle, Movement, Attack, Reset, Death, Cinematic, Other };

class EnemyController : public uv::Component, public IEnemyEntity {
public:
    EnemyController();
    ~EnemyController() override;

    /// Body of EnemyObject, taken on activation (and at reset when missing).
    uv::Ref<uv::Rigidbody> rb;
    uv::Ref<::EnemyHealthBar> enemyHealthBar;
    uv::AssetRef<EnemyStats> enemyStats;
    /// Gate of trail damage: closed for 0.5 s after each trail hit.
    bool canTrailDamage = true;
    uv::ObjectRef targetIcon;
    /// Kept for the behaviour labels; nothing fills or reads it.
    std::map<EnemyBehaviours, std::shared_ptr<IEnemyState>> States;
    std::shared_ptr<EnemyIdle> idleState;
    std::shared_ptr<IEnemyDeath> enemyDeath;
    std::shared_ptr<EnemyCinematic> cinematicMode;
    /// Built from the stats on every activation; empty when the stats name no kind.
    std::shared_ptr<IEnemyMovement> MoveState;
    std::shared_ptr<IEnemyAttack> AttackState;
    std::shared_ptr<IEnemyReset> ResetState;
    /// Label of the kind of state now active (nothing branches on it).
    EnemyBehaviours ActBehaviour = EnemyBehaviours::Idle;
    /// Set once the enemy has started to explode or to burst into spawns in this life.
    bool wasKamikaze = false;
    /// Stopped at death when set; the attacks check the death themselves and never set it.
    uv::RoutineHandle AttackCoroutine;
    /// The enemy's origin: its own root object.
    uv::ObjectRef StartingPoint;
    uv::Ref<uv::Animator> EnemyAnim;
    uv::Ref<uv::SpriteRenderer> EnemySprite;
    /// Put on the sprite at every state switch.
    uv::Material DefaultMaterial = uv::Material::Normal;
    uv::Ref<EnemyImpactDamage> ImpactDamage;
    uv::ObjectRef EnemyCanvas;
    /// The bar's object: shown from the first hurt on.
    uv::ObjectRef EnemyHealthBar;
    uv::ObjectRef MaxFollowRange;
    uv::Ref<uv::CircleCollider> AggroRange;
    uv::Ref<uv::CircleCollider> AttackRange;
    uv::ObjectRef ShootingPoint;
    uv::Ref<uv::FeedbackPlayer> MoveFeedback;
    uv::Ref<uv::FeedbackPlayer> AttackFeedback;
    uv::Ref<uv::FeedbackPlayer> DeathFeedback;
    uv::Ref<uv::FeedbackPlayer> DamageFeedback;
    /// The two materials of the white flash.
    uv::Material OriginalMaterial = uv::Material::Normal;
    uv::Material WhiteMaterial = uv::Material::White;
    /// Seconds of each half of a flash, and the number of flashes.
    float DamageWhiteTime = 0.1f;
    int32_t DamageWhiteRepetitions = 4;
    /// True while a cinematic controls the enemy.
    bool isCinematic = false;
    /// True after the enemy left its maximum-follow range, until it comes back in.
    bool OnMaxRange = false;

    template <class V>
    void fields(V& v)
    {
        v("enemyHealthBar", enemyHealthBar);
        v("enemyStats", enemyStats);
        v("targetIcon", targetIcon);
        v("EnemyAnim", EnemyAnim);
        v("EnemySprite", EnemySprite);
        v("DefaultMaterial", DefaultMaterial);
        v("EnemyObject", _EnemyObject);
        v("Target", _target);
        v("ImpactDamage", ImpactDamage);
        v("EnemyCanvas", EnemyCanvas);
        v("EnemyHealthBar", EnemyHealthBar);
        v("MaxFollowRange", MaxFollowRange);
        v("AggroRange", AggroRange);
        v("AttackRange", AttackRange);
        v("ShootingPoint", ShootingPoint);
        v("MoveFeedback", MoveFeedback);
        v("AttackFeedback", AttackFeedback);
        v("DeathFeedback", DeathFeedback);
        v("DamageFeedback", DamageFeedback);
        v("OriginalMaterial", OriginalMaterial);
        v("WhiteMaterial", WhiteMaterial);
        v("DamageWhiteTime", DamageWhiteTime);
        v("DamageWhiteRepetitions", DamageWhiteRepetitions);
    }
    static void operations(uv::Operations<EnemyController>& ops);

    // IEnemyEntity.
    uv::ObjectRef Target() const override { return _target; }
    void Target(uv::ObjectRef target) override { _target = target; }
    bool IsTarget() const override { return _isTarget; }
    /// Also shows or hides the target marker.
    void IsTarget(bool isTarget) override;
    bool isDeath() const override { return _isDeath; }
    void isDeath(bool dead) override { _isDeath = dead; }
    uv::ObjectRef EnemyObject() const override { return _EnemyObject; }
    void EnemyObject(uv::ObjectRef body) override { _EnemyObject = body; }
    /// Full health, living, the ranges and the hit box on, the bar hidden, the body simulated and
    /// back at the origin, the despawn stopped. An enemy with no state yet, or a dead one, goes idle.
    void ResetEnemy() override;

    /// The active state (none before the first reset).
    IEnemyState* ActState() const { return _actState.get(); }
    /// The state switch: the active state's OnExitState, then the new one's OnEnterState, then the
    /// default material. The same state again does nothing; an empty slot is ignored.
    void ActState(std::shared_ptr<IEnemyState> state);
    /// The state machine behind ActState, with the kinds' names ("Idle", "Movement", ...).
    const uv::StateMachine<EnemyStateId>& Machine() const { return states_; }
    /// The name of the active state's kind ("none" before the first reset).
    std::string_view CurrentStateName() const { return states_.CurrentName(); }

    int32_t ActHealth() const { return _actHealth; }
    /// Writing the health runs the health check (0 kills, or bursts a spawner).
    void ActHealth(int32_t value) { CheckHealth(value); }

    /// A hit: wakes an idle enemy, then lowers its health by `i`.
    void DamageEnemy(int i);
    /// A trail's hit: at most one every 0.5 seconds.
    void TrailDamage(int i);
    /// Dies at once by the plain death, whatever its kind: a spawner does not burst and an
    /// exploder does not blow up (a blast under way stops), so nothing new comes of it. It drops
    /// its loot as usual. Nothing for a dead enemy. (A boss's death kills the floor this way.)
    void Kill();
    /// The corpse stops interacting: ranges, hit box and canvas off, sprite to the foreground, and
    /// its despawn starts.
    void DeactiveEnemy();
    void ResetMaterial();

    // Transitions, from the trigger relays, the behaviours and the templates.
    void OnPlayerEnterAggro();
    void OnPlayerStayAggro() {}
    void OnPlayerExitAgro();
    void OnPlayerEnterAttack();
    void OnPlayerStayAttack();
    void OnPlayerExitAttack() {}
    void OnEnemyEnterMaxRange();
    void OnEnemyExitMaxRange();
    void GoToMovement();
    void GoToAttack();
    void GoToReset();
    void GoToIdle();
    /// One trail piece through the trail behaviours (invoked by name, repeatedly).
    void TrailEnemy();
    void TrailReturn();
    void EnterCinematicMode();
    void ExitCinematicMode(std::shared_ptr<IEnemyState> prevstate);
    /// The active state as a shared object (what a cinematic hands back to ExitCinematicMode).
    std::shared_ptr<IEnemyState> CurrentStateShared() const { return _actState; }
    /// Applies the stats to the template: animations, sprite, ranges, contact and charge damage,
    /// and for the chasing kinds the agent and the maximum-follow range. Run once on creation.
    void ApplyStats();

    // What the behaviours use.
    /// Makes the enemy count for `floor` alone, now and at its first start: a spawner of that
    /// floor brought it out of the pool.
    void CountForFloor(FloorsManager& floor);
    /// The floor the enemy stands under, else the floor it was brought out for; none for an enemy
    /// under no floor that no spawner brought out.
    FloorsManager* HomeFloor() const;

    /// The path-following agent of EnemyObject, or none.
    uv::NavAgent* Agent() const;
    /// The capsule of the hit box, or none.
    uv::CapsuleCollider* HitBoxCollider() const;
    void PlayAnimation(std::string_view state);
    /// True when the player is dead (no player counts as alive).
    static bool PlayerIsDead();
    /// The player's object, or none.
    static uv::ObjectRef PlayerObject();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void CheckHealth(int32_t value);
    void Death();
    void DropItems();
    uv::Routine TrailDamageCD();
    uv::Routine DamageFeedbackWhite();
    void AddStates();
    void ApplyMovement();
    void ApplyAttack();
    DespawnRange* Despawn() const;
    bool Blocked() const;

    /// The kind a state object is switched in as.
    EnemyStateId KindOf(const IEnemyState* state) const;

    uv::StateMachine<EnemyStateId> states_{*this};
    /// The object of the active state: the one entered, even when its slot was rebuilt since.
    std::shared_ptr<IEnemyState> _actState;
    /// The object the switch under way enters.
    std::shared_ptr<IEnemyState> entering_;
    int32_t _actHealth = 0;
    bool _isDeath = false;
    bool _isTarget = false;
    uv::ObjectRef _EnemyObject;
    uv::ObjectRef _target;
    uv::ListenerId deathListener_;
    /// The floor a spawner last brought this enemy out for, or none.
    uv::Ref<FloorsManager> broughtOutFor_;
};
