/*
 * Chains a boss's actions through a state machine and handles damage, the phase change and death
 * around that chain. NextAction goes to idle, takes an entry from the phase's order and schedules
 * ChangeAction, which enters the action half a second later; the action's end calls NextAction
 * again. SetSecondFase and SetDeath break into this from outside: both cancel the pending start
 * and stop the running action before entering their own. While _isDeath is set, NextAction does
 * nothing.
 */
#include "boss/BossController.h"

#include <string>
#include <utility>

#include "boss/BossAction.h"
#include "boss/BossHealthController.h"
#include "boss/BossHitController.h"
#include "enemies/EnemyController.h"
#include "enemies/SpawnBall.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "player/PlayerManager.h"
#include "world/FloorsManager.h"
#include "world/PlayerFloor.h"

UV_REGISTER_COMPONENT(BossController);

BossController::BossController()
{
    states_.Define(kIdleState, "Idle");
}

BossController::~BossController() = default;

void BossController::operations(uv::Operations<BossController>& ops)
{
    ops.Add("StartBoss", &BossController::StartBoss);
    ops.Add("NextAction", &BossController::NextAction);
    ops.Add("CheckDamage", &BossController::CheckDamage);
    ops.Add("TrailDamage", &BossController::TrailDamage);
    ops.Add("SetSecondFase", &BossController::SetSecondFase);
    ops.Add("SetDeath", &BossController::SetDeath);
    ops.Add("ResetEnemy", &BossController::ResetEnemy);
    ops.Add("DeactiveCanvas", &BossController::DeactiveCanvas);
}

void BossController::Awake()
{
    BHC = GetComponent<BossHealthController>();
    hitBox = GetComponentInChildren<BossHitController>(true);
    if (FloorsManager* floor = PlayerFloor()) floor->AddEnemy(*this);
}

void BossController::OnDestroy()
{
    // playerManager_ is filled by StartBoss, so a boss whose fight never began has no listener to
    // remove.
    if (PlayerManager* pm = playerManager_.Get()) pm->OnPlayerDeath.RemoveListener(playerDeathListener_);
}

// ---- The chain of actions -----------------------------------------------------------------------

void BossController::StartBoss()
{
    if (started_) {
        uv::log::Info("BossController: the fight has already started");
        return;
    }
    started_ = true;
    NextAction();
    if (uv::Object* canvas = BossCanvas.Get()) canvas->SetActive(true);
    if (PlayerManager* pm = PlayerManager::current()) {
        playerManager_ = pm;
        uv::Ref<BossController> self = this;
        // The player's death only hides the canvas here; the chain of actions is not stopped by
        // this listener.
        playerDeathListener_ = pm->OnPlayerDeath.AddListener([self] {
            if (BossController* boss = self.Get()) boss->DeactiveCanvas();
        });
    }
}

void BossController::NextAction()
{
    if (_isDeath) return;
    // Going through idle first ends the finished action, so the same action drawn twice in a row
    // is left and entered anew, with its clip number back at 0.
    CurrentAction(nullptr);
    PlayAnimation("Idle");
    BossAction* next = isSecondFase ? TakeFrom(ActionsOrderFase2, AttacksFase2) : TakeFrom(ActionsOrderFase1, AttacksFase1);
    if (next == nullptr) {
        // A phase without a single playable entry: the boss goes on with the other phase's actions
        // rather than stand idle for the rest of the fight.
        next = isSecondFase ? TakeFrom(ActionsOrderFase1, AttacksFase1) : TakeFrom(ActionsOrderFase2, AttacksFase2);
    }
    if (next == nullptr) {
        uv::log::Error("BossController: '" + GetObject().Name() + "' has no action to play");
        return;
    }
    // One chain only: a start still pending is replaced, never doubled.
    StopRoutine(setAction);
    // Started on the component and not through states_, so a change of state does not end it;
    // SetSecondFase and SetDeath have to stop it themselves.
    setAction = StartRoutine(ChangeAction(next));
}

// Walks the order once at most, from ActActionIndex on, and returns the first entry that yields an
// action. The index is shared by both phases and is not reset between them, hence the wrap to the
// length of the order at hand: 4 carried into an order of 3 entries reads entry 1 and leaves 2 for
// the next call. An empty order skips the loop, so there is no division by zero, and gives null.
BossAction* BossController::TakeFrom(const std::vector<BossActionOrder>& order,
                                     const std::vector<uv::Ref<BossAction>>& attacks)
{
    const auto n = static_cast<int32_t>(order.size());
    for (int32_t tried = 0; tried < n; ++tried) {
        const int32_t i = ((ActActionIndex % n) + n) % n;
        ActActionIndex = (i + 1) % n;
        const BossActionOrder& entry = order[static_cast<size_t>(i)];
        switch (entry.actionType) {
            case Actions::FixedAction: {
                const int32_t k = entry.ActionIndex;
                if (k >= 0 && static_cast<size_t>(k) < FixedActions.size()) {
                    if (BossAction* action = FixedActions[static_cast<size_t>(k)].Get()) return action;
                }
                uv::log::Warn("BossController: order entry " + std::to_string(i) + " names no fixed action " +
                              std::to_string(k));
                break;
            }
            case Actions::RandomAction: {
                // Only references that still resolve enter the draw, so an empty slot in the
                // attacks costs no turn.
                std::vector<BossAction*> pool;
                for (const uv::Ref<BossAction>& a : attacks) {
                    if (BossAction* action = a.Get()) pool.push_back(action);
                }
                if (!pool.empty()) return pool[static_cast<size_t>(uv::Random::Range(0, static_cast<int>(pool.size())))];
                uv::log::Warn("BossController: order entry " + std::to_string(i) + " draws from no attacks");
                break;
            }
            case Actions::none: uv::log::Warn("Not action set"); break;
        }
    }
    return nullptr;
}

uv::Routine BossController::ChangeAction(uv::Ref<BossAction> action)
{
    co_await uv::WaitForSeconds{0.5f};
    // The handle is cleared before the action is entered: an action that ends at once calls
    // NextAction, which stops setAction and would otherwise stop this very routine.
    setAction = {};
    if (!_isDeath) CurrentAction(action.Get());
}

// Gives each action a state of its own on first use and finds it again by address later. The id is
// the place in stateActions_ plus one, so the first action gets 1 and the second 2; removing or
// reordering entries would break the link to the states already defined.
int32_t BossController::StateOf(BossAction& action)
{
    for (size_t i = 0; i < stateActions_.size(); ++i) {
        if (stateActions_[i].Get() == &action) return static_cast<int32_t>(i) + 1;
    }
    stateActions_.emplace_back(&action);
    const auto id = static_cast<int32_t>(stateActions_.size());
    uv::Ref<BossAction> ref = &action;
    std::string name = action.Name.empty() ? action.GetObject().Name() : action.Name;
    // The handlers keep a Ref, so an action destroyed in the meantime is skipped while _act is
    // still updated.
    states_.Define(
        id, std::move(name),
        [this, ref] {
            _act = ref;
            if (BossAction* a = ref.Get()) a->OnEnterAction();
        },
        [this, ref] {
            _act = {};
            if (BossAction* a = ref.Get()) a->OnExitAction();
        });
    return id;
}

void BossController::CurrentAction(BossAction* action)
{
    // Null selects idle. Leaving an action's state runs its exit handler, which is where the clip
    // number is reset.
    states_.Set(action != nullptr ? StateOf(*action) : kIdleState);
}

uv::RoutineHandle BossController::StartActionRoutine(uv::Routine routine, uv::StateRoutine kind)
{
    return states_.StartRoutine(std::move(routine), kind);
}

void BossController::PlayAnimation(std::string_view state)
{
    auto* anim = BossAnimations.Get();
    if (anim == nullptr || state.empty()) return;
    // The second phase has its own look wherever the set has a variant "<state>_Fase2".
    if (isSecondFase) {
        const std::string variant = std::string(state) + "_Fase2";
        // In the second phase "Idle" is tried as "Idle_Fase2"; when the set lacks that state, the
        // plain name is played below.
        if (const uv::AnimationSet* set = anim->GetAnimationSet(); set != nullptr && set->FindState(variant) >= 0) {
            anim->Play(variant);
            return;
        }
    }
    anim->Play(state);
}

// ---- Damage, phases and death -------------------------------------------------------------------

void BossController::CheckDamage(int i)
{
    if (!CanReciveDamage || _isDeath) return;
    // Each accepted hit starts its own flash, which a change of action does not stop.
    StartRoutine(DamageFeedbackWhite());
    if (BossHealthController* health = BHC.Get()) health->Damage(i);
}

void BossController::TrailDamage(int i)
{
    if (_isDeath || !canReciveTrailDamage) return;
    // Trail hits count at most once per half second: of calls at 0, 0.3 and 0.6 seconds the first
    // and last do damage. CanReciveDamage is not asked here, so this path stays open when that
    // flag alone is off.
    canReciveTrailDamage = false;
    if (BossHealthController* health = BHC.Get()) health->Damage(i);
    StartRoutine(TrailDamageCD());
}

uv::Routine BossController::TrailDamageCD()
{
    co_await uv::WaitForSeconds{0.5f};
    // SetDeath closes trail damage, and a cooldown still running at that moment must not open it
    // again.
    if (!_isDeath) canReciveTrailDamage = true;
}

uv::Routine BossController::DamageFeedbackWhite()
{
    // One repetition takes twice DamageWhiteTime: 3 repetitions of 0.1 seconds last 0.6. The
    // sprite is fetched again after each wait because it may be gone, and each round ends on
    // OriginalMaterial.
    for (int32_t i = 0; i < DamageWhiteRepetitions; ++i) {
        if (auto* sprite = BossSprite.Get()) sprite->SetMaterial(WhiteMaterial);
        co_await uv::WaitForSeconds{DamageWhiteTime};
        if (auto* sprite = BossSprite.Get()) sprite->SetMaterial(OriginalMaterial);
        co_await uv::WaitForSeconds{DamageWhiteTime};
    }
}

void BossController::SetSecondFase()
{
    if (isSecondFase || _isDeath) return;
    // A start still waiting would otherwise replace the phase-change action half a second later.
    StopRoutine(setAction);
    // Set before anything new is played, so the phase-change action already uses the "_Fase2"
    // animations and the following NextAction reads the second order.
    isSecondFase = true;
    if (BossAction* running = CurrentAction()) running->StopAction();
    if (BossAction* change = ChangeFaseAction.Get()) {
        CurrentAction(change);
    } else {
        NextAction();  // no phase-change action: straight on with the second phase
    }
}

void BossController::SetDeath()
{
    if (_isDeath) return;
    StopRoutine(setAction);
    canReciveTrailDamage = false;
    // Set before the running action is stopped and the death action entered, so a NextAction call
    // from either one returns without scheduling anything.
    _isDeath = true;
    CanReciveDamage = false;
    if (BossAction* running = CurrentAction()) running->StopAction();
    // Entered directly, since NextAction refuses a dead boss. Without a BossDeath action this goes
    // to idle.
    CurrentAction(BossDeath.Get());
    if (BossHitController* box = hitBox.Get()) box->GetObject().SetActive(false);
    DeactiveCanvas();
    KillAllEnemies();
}

void BossController::DeactiveCanvas()
{
    if (uv::Object* canvas = BossCanvas.Get()) canvas->SetActive(false);
}

void BossController::KillAllEnemies()
{
    FloorsManager* floor = PlayerFloor();
    if (floor == nullptr) return;
    for (IEnemyEntity* entity : floor->LevelEnemies()) {
        // Awake put the boss on the floor's list as well, so it has to pass over itself.
        if (entity == static_cast<IEnemyEntity*>(this)) continue;
        auto* enemy = dynamic_cast<EnemyController*>(entity);
        if (enemy != nullptr && !enemy->isDeath()) enemy->Kill();
    }
    // A ball still in the air would land a live enemy after the fight.
    uv::World& world = GetObject().GetWorld();
    // The balls are gathered first and destroyed afterwards, so the search is finished before
    // objects start to go. Those with `finish` set are left alone.
    std::vector<uv::Object*> balls;
    for (SpawnBall* ball : world.FindAll<SpawnBall>()) {
        if (!ball->finish) balls.push_back(&ball->GetObject());
    }
    for (uv::Object* ball : balls) world.Destroy(ball);
}
