#pragma once
// The boss of a biome, on the boss's root object, with a BossHealthController beside it and a
// BossHitController on its hit box. Its fight is a chain of actions (BossAction components on its
// children): the controller runs one at a time as a state of its state machine, half a second
// after the last one ended, taking the next from the order list of the phase. At half health the
// running action is cut short for the phase-change action and the second phase's list is used;
// at zero the death action runs and every other enemy of the floor dies.
//
// The boss counts among the floor's enemies (IEnemyEntity), so the player's aim, bombs and turrets
// treat it like any enemy.
#include <cstdint>
#include <string_view>
#include <vector>

#include "boss/BossAction.h"
#include "boss/BossActionOrder.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/state_machine.h"
#include "platform/render/render.h"
#include "vocabulary/IEnemyEntity.h"

class BossHealthController;
class BossHitController;
class PlayerManager;

namespace uv {
class Animator;
}

class BossController : public uv::Component, public IEnemyEntity {
public:
    /// The state between two actions (and after the death action ended its work, none).
    static constexpr int32_t kIdleState = 0;

    uv::Ref<BossHealthController> BHC;
    uv::Ref<BossHitController> hitBox;
    /// Damage gate of hits; cleared at the death.
    bool CanReciveDamage = true;
    bool isSecondFase = false;
    /// Position in the current phase's order list (one index for both phases; it wraps).
    int32_t ActActionIndex = 0;
    /// The boss's health display: shown by StartBoss, hidden at the death or the player's death.
    uv::ObjectRef BossCanvas;
    uv::Ref<uv::Animator> BossAnimations;
    uv::Ref<uv::SpriteRenderer> BossSprite;
    std::vector<BossActionOrder> ActionsOrderFase1;
    std::vector<BossActionOrder> ActionsOrderFase2;
    std::vector<uv::Ref<BossAction>> FixedActions;
    uv::Ref<BossAction> ChangeFaseAction;
    uv::Ref<BossAction> BossDeath;
    std::vector<uv::Ref<BossAction>> AttacksFase1;
    std::vector<uv::Ref<BossAction>> AttacksFase2;
    uv::Material OriginalMaterial = uv::Material::Normal;
    uv::Material WhiteMaterial = uv::Material::White;
    /// Seconds of each half of a white flash, and the number of flashes.
    float DamageWhiteTime = 0.1f;
    int32_t DamageWhiteRepetitions = 4;
    /// Gate of trail damage: shut for 0.5 s after each trail hit.
    bool canReciveTrailDamage = true;
    /// The pending start of the next action.
    uv::RoutineHandle setAction;

    template <class V>
    void fields(V& v)
    {
        v("Target", _target);
        v("EnemyObject", _EnemyObject);
        v("CanReciveDamage", CanReciveDamage);
        v("BossCanvas", BossCanvas);
        v("BossAnimations", BossAnimations);
        v("BossSprite", BossSprite);
        v("ActionsOrderFase1", ActionsOrderFase1);
        v("ActionsOrderFase2", ActionsOrderFase2);
        v("FixedActions", FixedActions);
        v("ChangeFaseAction", ChangeFaseAction);
        v("BossDeath", BossDeath);
        v("AttacksFase1", AttacksFase1);
        v("AttacksFase2", AttacksFase2);
        v("OriginalMaterial", OriginalMaterial);
        v("WhiteMaterial", WhiteMaterial);
        v("DamageWhiteTime", DamageWhiteTime);
        v("DamageWhiteRepetitions", DamageWhiteRepetitions);
    }
    static void operations(uv::Operations<BossController>& ops);

    BossController();
    ~BossController() override;

    // IEnemyEntity.
    uv::ObjectRef Target() const override { return _target; }
    void Target(uv::ObjectRef target) override { _target = target; }
    /// Stored only: a boss shows no target marker.
    bool IsTarget() const override { return _isTarget; }
    void IsTarget(bool isTarget) override { _isTarget = isTarget; }
    bool isDeath() const override { return _isDeath; }
    void isDeath(bool dead) override { _isDeath = dead; }
    uv::ObjectRef EnemyObject() const override { return _EnemyObject; }
    void EnemyObject(uv::ObjectRef body) override { _EnemyObject = body; }
    /// The floor's reset does nothing to a boss.
    void ResetEnemy() override {}

    /// The start of the fight: the first action, the health display shown. Once per boss; a
    /// second call is ignored.
    void StartBoss();
    /// Ends the running action (the boss idles) and, unless the boss is dead, starts the next
    /// action of the phase's order half a second later. Entries that name no action (none, a
    /// fixed index past the list, a random attack of an empty pool) are passed over; a phase whose
    /// list names none at all falls back on the other phase's list.
    void NextAction();
    /// A hit of `i`: flashes and lowers the health, while damage is allowed and the boss lives.
    void CheckDamage(int i);
    /// A trail's hit: at most one every 0.5 seconds.
    void TrailDamage(int i);
    /// Half health: the running action is cut short for the phase-change action. Once.
    void SetSecondFase();
    /// Zero health: the death action runs, the hit box and health display go, every other living
    /// enemy of the floor dies. Once.
    void SetDeath();
    /// Hides the health display (the player died).
    void DeactiveCanvas();

    /// The running action, or none.
    BossAction* CurrentAction() const { return _act.Get(); }
    /// Leaves the running action (its OnExitAction) and enters `action` (its OnEnterAction); none
    /// leaves the boss idle.
    void CurrentAction(BossAction* action);
    /// The state machine whose states are the idle gap and the actions, named after the actions.
    const uv::StateMachine<int32_t>& Machine() const { return states_; }
    std::string_view CurrentStateName() const { return states_.CurrentName(); }
    /// Starts a routine of the running action (see uv::StateMachine::StartRoutine).
    uv::RoutineHandle StartActionRoutine(uv::Routine routine, uv::StateRoutine kind);
    /// True once StartBoss ran.
    bool Started() const { return started_; }
    /// Plays an animation state of the boss; in the second phase its variant "<state>_Fase2"
    /// where the set has one.
    void PlayAnimation(std::string_view state);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// The state of `action`, defined on first use.
    int32_t StateOf(BossAction& action);
    /// The next action of `order` from ActActionIndex on, passing over entries that name none.
    BossAction* TakeFrom(const std::vector<BossActionOrder>& order, const std::vector<uv::Ref<BossAction>>& attacks);
    uv::Routine ChangeAction(uv::Ref<BossAction> action);
    uv::Routine DamageFeedbackWhite();
    uv::Routine TrailDamageCD();
    /// Every other living enemy of the player's floor dies, and balls still in flight are removed.
    void KillAllEnemies();

    uv::StateMachine<int32_t> states_{*this};
    std::vector<uv::Ref<BossAction>> stateActions_;
    uv::Ref<BossAction> _act;
    uv::ObjectRef _target;
    uv::ObjectRef _EnemyObject;
    bool _isDeath = false;
    bool _isTarget = false;
    bool started_ = false;
    uv::ListenerId playerDeathListener_;
    uv::Ref<PlayerManager> playerManager_;
};
