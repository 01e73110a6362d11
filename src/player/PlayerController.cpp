/*
 * Keeps one current player state, passes the frame and physics steps to it and carries out the
 * switches. The state machine works with ids while callers of ActState pass objects; StateObject
 * and OwnStateId translate between the two. The Enter methods check or prepare what their state
 * needs and then go through ActState. Update refreshes the aim before the state acts on it.
 * Trigger contacts do not pass through the states: TakeHit filters them by tag and sends the
 * damage to the player manager. The joystick listener added in OnEnable must be removed in
 * OnDisable.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "flow/UIManager.h"
#include "input/InputManager.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "player/IDamageSource.h"
#include "player/PlayerHud.h"
#include "player/PlayerManager.h"
#include "vocabulary/IEnemyEntity.h"
#include "vocabulary/IEnemyFloor.h"

UV_REGISTER_COMPONENT(PlayerController);

namespace {
// 180 divided by pi: atan2 returns radians, while lookdir is kept in degrees.
constexpr float kRadToDeg = 57.29578f;
}

// The state objects have to exist when the constructor ends, because fields() dereferences several
// of these pointers without testing them.
PlayerController::PlayerController()
{
    // One object of every state, in this order, owned for the controller's whole life.
    _playerMovementState = std::make_unique<PlayerMovement>();
    _playerDeath = std::make_unique<PlayerDeath>();
    _playerFall = std::make_unique<PlayerFall>();
    _playerDamage = std::make_unique<PlayerDamage>();
    _playerMining = std::make_unique<Minning>();
    _playerAttacking = std::make_unique<Attacking>();
    _playerDash = std::make_unique<PlayerDash>();
    _inventoryState = std::make_unique<PlayerInventory>();
    _CinematicState = std::make_unique<PlayerCinematic>();
    _InBaseState = std::make_unique<PlayerInBase>();
    _BiomeSelectionState = std::make_unique<PlayerBiomeSelection>();
    _StoreState = std::make_unique<PlayerStore>();
    _PauseState = std::make_unique<PlayerPause>();
    _UltiState = std::make_unique<PlayerUlti>();
    // The states that own the equipment may be asked to equip before they are first entered.
    _playerMining->PC = this;
    _playerAttacking->PC = this;

    constexpr std::pair<PlayerStateId, const char*> kNames[] = {
        {PlayerStateId::Movement, "_playerMovementState"},
        {PlayerStateId::Death, "_playerDeath"},
        {PlayerStateId::Fall, "_playerFall"},
        {PlayerStateId::Damage, "_playerDamage"},
        {PlayerStateId::Mining, "_playerMining"},
        {PlayerStateId::Attacking, "_playerAttacking"},
        {PlayerStateId::Dash, "_playerDash"},
        {PlayerStateId::Inventory, "_inventoryState"},
        {PlayerStateId::Cinematic, "_CinematicState"},
        {PlayerStateId::InBase, "_InBaseState"},
        {PlayerStateId::BiomeSelection, "_BiomeSelectionState"},
        {PlayerStateId::Store, "_StoreState"},
        {PlayerStateId::Pause, "_PauseState"},
        {PlayerStateId::Ulti, "_UltiState"},
        {PlayerStateId::Other, "releasedMovement"},
    };
    for (const auto& [id, name] : kNames) {
        // The callbacks capture the id and look the object up when they run. For Other this
        // matters: otherState_ is still null here and can point to a different object at each
        // switch.
        states_.Define(
            id, name,
            [this, which = id] {
                if (IPlayerState* state = StateObject(which)) state->OnEnterState(*this);
            },
            [this, which = id] {
                if (IPlayerState* state = StateObject(which)) state->OnExitState();
            });
    }
}

PlayerController::~PlayerController() = default;

void PlayerController::operations(uv::Operations<PlayerController>& ops)
{
    ops.Add("EnterMovementState", &PlayerController::EnterMovementState);
    ops.Add("EnterDashState", &PlayerController::EnterDashState);
    ops.Add("EnterDamageState", &PlayerController::EnterDamageState);
    ops.Add("EnterAttackingState", &PlayerController::EnterAttackingState);
    ops.Add("EnterMinningState", &PlayerController::EnterMinningState);
    ops.Add("EnterDeathState", &PlayerController::EnterDeathState);
    ops.Add("EnterFallState", &PlayerController::EnterFallState);
    ops.Add("EnterCinematicMode", &PlayerController::EnterCinematicMode);
    ops.Add("CloseBiomeSelection", &PlayerController::CloseBiomeSelection);
    ops.Add("AlertLadder", &PlayerController::AlertLadder);
    ops.Add("UpdateActWeapon", &PlayerController::UpdateActWeapon);
    ops.Add("UpdatePickaxe", &PlayerController::UpdatePickaxe);
    ops.Add("SetAttackWindow", &PlayerController::SetAttackWindow);
    ops.Add("SetMiningWindow", &PlayerController::SetMiningWindow);
    ops.Add("CloseHitWindows", &PlayerController::CloseHitWindows);
}

IPlayerState* PlayerController::StateObject(PlayerStateId id) const
{
    switch (id) {
        case PlayerStateId::Movement: return _playerMovementState.get();
        case PlayerStateId::Death: return _playerDeath.get();
        case PlayerStateId::Fall: return _playerFall.get();
        case PlayerStateId::Damage: return _playerDamage.get();
        case PlayerStateId::Mining: return _playerMining.get();
        case PlayerStateId::Attacking: return _playerAttacking.get();
        case PlayerStateId::Dash: return _playerDash.get();
        case PlayerStateId::Inventory: return _inventoryState.get();
        case PlayerStateId::Cinematic: return _CinematicState.get();
        case PlayerStateId::InBase: return _InBaseState.get();
        case PlayerStateId::BiomeSelection: return _BiomeSelectionState.get();
        case PlayerStateId::Store: return _StoreState.get();
        case PlayerStateId::Pause: return _PauseState.get();
        case PlayerStateId::Ulti: return _UltiState.get();
        // Null until a state object from outside has been handed over, so callers have to test the
        // result.
        case PlayerStateId::Other: return otherState_;
    }
    return nullptr;
}

std::optional<PlayerStateId> PlayerController::OwnStateId(const IPlayerState* state) const
{
    // Stops before Other, so a handed-over object is not mistaken for an owned one. This relies on
    // Other being the last enumerator and the ids running from 0 without gaps.
    for (int i = 0; i < static_cast<int>(PlayerStateId::Other); ++i) {
        const auto id = static_cast<PlayerStateId>(i);
        if (StateObject(id) == state) return id;
    }
    return std::nullopt;
}

IPlayerState* PlayerController::ActState() const
{
    const std::optional<PlayerStateId> id = states_.Current();
    // Null both when no state is current and when the current id has no object.
    return id ? StateObject(*id) : nullptr;
}

void PlayerController::ActState(IPlayerState* state)
{
    // Compares objects, not ids: a second handed-over object also maps to Other but still counts
    // as a change.
    if (state == ActState()) return;
    if (state == nullptr) {
        // Leaves the current state without a successor; OnDestroy uses this to get the last exit
        // run.
        states_.Leave();
        return;
    }
    if (const std::optional<PlayerStateId> id = OwnStateId(state)) {
        states_.Set(*id);
        return;
    }
    // A state object not owned here: one already current in its place leaves first, with its own
    // exit.
    if (states_.Is(PlayerStateId::Other) && !states_.Leave()) return;
    // The position of this assignment matters. The exit callback of Other reads otherState_, so
    // storing earlier would run the exit on the new object; the enter callback reads it too, so
    // storing after Set would enter the old one. If Leave fails, the old pointer is kept and the
    // switch is dropped.
    otherState_ = state;
    states_.Set(PlayerStateId::Other);
}

void PlayerController::Awake()
{
    rb = GetComponent<uv::Rigidbody>();
    PlayerAnim = GetComponent<uv::Animator>();
    PlayerSprite = GetComponent<uv::SpriteRenderer>();
}

void PlayerController::OnEnable()
{
    if (InputManager* input = InputManager::current()) {
        if (input->PlayerInput) input->PlayerInput->Player().Enable();
        // The stick adapter's values reach the controller through the input service.
        touchSource_ = input;
        // TouchMove only stores the latest value; nothing here turns it into movement.
        touchListener_ = input->OnTouchMove.Add([this](uv::Vec2 v) { TouchMove = v; });
    } else {
        uv::log::Warn("PlayerController: no InputManager, the player gets no input");
    }
    UpdateActWeapon();
    UpdatePickaxe();
    if (auto* f = WalkFeedback.Get()) f->Initialization();
    if (auto* f = RunFeedback.Get()) f->Initialization();
}

void PlayerController::OnDisable()
{
    // Removes the listener from the manager it was added to, which need not be the one that is
    // current by now.
    if (InputManager* input = touchSource_.Get()) input->OnTouchMove.Remove(touchListener_);
    touchSource_ = nullptr;
}

void PlayerController::OnDestroy()
{
    // The current state lets go of its inputs while the action map still exists.
    ActState(nullptr);
}

void PlayerController::Start()
{
    canAttack = true;
    RefreshHeldTool();
}

void PlayerController::Update()
{
    AimStep();
    // Before the first switch there is no state, and a frame then consists of the aim step alone.
    if (IPlayerState* state = ActState()) state->FrameUpdate();
}

void PlayerController::FixedUpdate()
{
    if (IPlayerState* state = ActState()) state->PhysicsUpdate();
}

void PlayerController::AimStep()
{
    const bool moving = MovementDirection.Length() > 0.01f;
    if (closestEnemyController == nullptr) {
        // A direction of (0, 1) gives 90 degrees and (-1, 0) gives 180. At a length of 0.01 or
        // less the last aim is kept, so a player who stops goes on facing the same way.
        if (moving) lookdir = std::atan2(MovementDirection.y, MovementDirection.x) * kRadToDeg;
        return;
    }
    uv::Object* point = _playerAttacking->ShootingPoint.Get();
    uv::Object* target = closestEnemyController->Target().Get();
    // With a target but no shooting point, or no target object, the aim stays as it was; it does
    // not fall back to the movement direction.
    if (point == nullptr || target == nullptr) return;
    const uv::Vec2 d = target->Position() - point->Position();
    // A shooting point at (2, 1) and an enemy at (5, 4) give d = (3, 3), which is 45 degrees.
    lookdir = std::atan2(d.y, d.x) * kRadToDeg;
    // While lookdir follows the enemy, the walking direction is kept apart in this field, in
    // degrees as well.
    if (moving) onCLosestEnemylookdir = std::atan2(MovementDirection.y, MovementDirection.x) * kRadToDeg;
}

void PlayerController::RefreshTarget()
{
    // Off a floor, or with a tool that is not of the Range type, the search is skipped and
    // closestEnemyController is left unchanged.
    if (actLEM == nullptr || ActToolType != AttackType::Range) return;
    closestEnemyController = actLEM->ClosestEnemyController(GetObject().Position(), maxCloseDist);
}

void PlayerController::EnterMovementState()
{
    ActState(_playerMovementState.get());
}
void PlayerController::EnterDashState()
{
    ActState(_playerDash.get());
}
void PlayerController::EnterDamageState()
{
    ActState(_playerDamage.get());
}

void PlayerController::EnterAttackingState()
{
    // Returns before the switch, so without a weapon the player stays in the present state.
    if (_playerAttacking->ActWeapon() == nullptr) return;
    ActState(_playerAttacking.get());
}

void PlayerController::EnterMinningState()
{
    if (_playerMining->ActPickaxe() == nullptr) return;
    ActState(_playerMining.get());
}

void PlayerController::EnterDeathState()
{
    // The weapons, HUD and canvas are handled before the switch, and also when the death state is
    // already current, since ActState checks for that only at the end.
    if (auto* w = WeaponsParent.Get()) w->SetActive(false);
    if (PlayerManager* pm = PlayerManager::current()) pm->ShowHud(false);
    if (UIManager* ui = UIManager::current()) ui->Load("CleanUI");
    ActState(_playerDeath.get());
}

void PlayerController::EnterFallState()
{
    if (auto* w = WeaponsParent.Get()) w->SetActive(false);
    if (PlayerManager* pm = PlayerManager::current()) pm->ShowHud(false);
    if (UIManager* ui = UIManager::current()) ui->Load("CleanUI");
    ActState(_playerFall.get());
}

void PlayerController::EnterCinematicMode()
{
    ActState(_CinematicState.get());
    // Cleared after the switch, so a direction written during the old state's exit is wiped too.
    // AimStep then sees no movement and, without a target, holds the last aim.
    MovementDirection = {};
}

void PlayerController::CloseBiomeSelection()
{
    uv::log::Info("close biome selection");
    if (UIManager* ui = UIManager::current()) ui->Load("OnlyJoystick");
    ActState(_InBaseState.get());
}

uv::Routine PlayerController::UltiAnimation()
{
    co_await uv::WaitForSeconds{1};
    EnterMovementState();
}

void PlayerController::Menu(const uv::input::CallbackContext&)
{
    if (states_.Is(PlayerStateId::Cinematic)) return;
    if (PlayerManager* pm = PlayerManager::current()) pm->OpenMenu();
}

void PlayerController::UseAction(const uv::input::CallbackContext&)
{
    OnUse.Invoke();
}

void PlayerController::Pause(const uv::input::CallbackContext& context)
{
    // An action can report several phases for one press; reacting to Started alone opens the pause
    // once.
    if (context.phase != uv::input::ActionPhase::Started) return;
    if (PlayerManager* pm = PlayerManager::current()) pm->OpenPause();
}

void PlayerController::AlertLadder(bool show)
{
    if (auto* alert = LadderAlert.Get()) alert->SetActive(show);
}

void PlayerController::TakeHit(uv::Collider& other, bool entry)
{
    const std::string_view tag = other.Tag();
    bool matched = false;
    bool fromParent = false;
    if (entry) {
        // These tags count on first contact only. Staying inside such a collider does no further
        // damage through this method, because the stay branch tests other tags.
        matched = tag == Tags::EnemyHitBox || tag == Tags::EnemyAtckArea || tag == Tags::EnemyBullet ||
                  tag == Tags::BombPlayer || tag == Tags::BombGeneral;
        // An enemy's attack area may sit on a child of the object that carries its damage.
        fromParent = tag == Tags::EnemyAtckArea;
    } else {
        // These tags are tested on the stay callback, which repeats while the overlap lasts, so
        // lingering in a trail or laser brings damage to the player manager again and again.
        matched = tag == Tags::TrailEnemy || tag == Tags::TrailGeneral || tag == Tags::EnemyLaser;
    }
    if (!matched) return;
    const IDamageSource* source =
        fromParent ? other.GetComponentInParent<IDamageSource>(true) : other.GetComponent<IDamageSource>();
    // A matching tag without a damage source is reported and ignored, and the collider is not
    // entered in the list of this step.
    if (source == nullptr) {
        uv::log::Warn("PlayerController: '" + std::string(tag) + "' collider '" + other.GetObject().Name() +
                      "' carries no damage");
        return;
    }
    const double step = GetObject().GetWorld().time().fixedTime;
    // Callbacks of one fixed step see the same fixedTime, so an exact comparison is enough to
    // notice a new step. The starting value of -1 makes the first hit begin a fresh list.
    if (step != hitStepTime_) {
        hitStepTime_ = step;
        hitThisStep_.clear();
    }
    // If collider A touches both the hit box and the body in one step, the second call ends here.
    // A different collider B in that step still hurts, and A can hurt again in the next step.
    if (std::find(hitThisStep_.begin(), hitThisStep_.end(), other.Id()) != hitThisStep_.end()) return;
    hitThisStep_.push_back(other.Id());
    if (PlayerManager* pm = PlayerManager::current()) pm->ApplyDamage(source->DamageToPlayer());
}
