#pragma once
// The component on the player's object that owns the player's state machine: it creates one object
// of every player state, keeps the current one, forwards the per-frame and fixed-step calls to it
// and performs the switch between states. It also turns the movement direction into the aim
// direction every frame, turns the hits that the player's colliders receive into damage, equips
// the weapons and the pickaxe of the inventory, opens the swing areas' hit windows for the
// animations, and supplies the weapon-swap, menu, pause and use handlers the states add to their
// inputs.
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/feedback.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/state_machine.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "player/Attacking.h"
#include "player/IPlayerState.h"
#include "player/Minning.h"
#include "player/PlayerBiomeSelection.h"
#include "player/PlayerCinematic.h"
#include "player/PlayerDamage.h"
#include "player/PlayerDash.h"
#include "player/PlayerDeath.h"
#include "player/PlayerFall.h"
#include "player/PlayerInBase.h"
#include "player/PlayerInventory.h"
#include "player/PlayerMovement.h"
#include "player/PlayerPause.h"
#include "player/PlayerStore.h"
#include "player/PlayerUlti.h"
#include "vocabulary/GameVocabulary.h"

class InputManager;
class IEnemyEntity;
class IEnemyFloor;

namespace uv {
class Rigidbody;
class Animator;
class SpriteRenderer;
class Collider;
}  // namespace uv

/// The player's states, in the order the controller creates their objects. Other is a walking
/// state object the controller does not own (the one the mining state hands over to).
enum class PlayerStateId {
    Movement,
    Death,
    Fall,
    Damage,
    Mining,
    Attacking,
    Dash,
    Inventory,
    Cinematic,
    InBase,
    BiomeSelection,
    Store,
    Pause,
    Ulti,
    Other,
};

class PlayerController : public uv::Component {
public:
    PlayerController();
    ~PlayerController() override;

    /// The current state (none before the first switch).
    IPlayerState* ActState() const;
    /// The state switch: the same object again does nothing; otherwise the old state's OnExitState
    /// runs before the new one's OnEnterState. A routine of a state already left cannot switch.
    void ActState(IPlayerState* state);
    /// The state machine behind ActState; its states are named by the controller's fields
    /// ("_playerMovementState", "_playerDash", ...).
    uv::StateMachine<PlayerStateId>& Machine() { return states_; }
    const uv::StateMachine<PlayerStateId>& Machine() const { return states_; }
    /// The name of the current state ("none" when there is none).
    std::string_view CurrentStateName() const { return states_.CurrentName(); }
    /// The object of a state (the handed-over walking state for Other, none when there is none).
    IPlayerState* StateObject(PlayerStateId id) const;

    uv::RoutineHandle relodanim;
    uv::RoutineHandle attacking;
    uv::RoutineHandle mining;
    /// The movement input after mapping, length at most 1.
    uv::Vec2 MovementDirection;
    /// Aim direction in degrees: 0 to the right, counter-clockwise positive.
    float lookdir = 0;
    float MaxStickThreshold = 0.7f;
    float MinMove = 0;
    float onCLosestEnemylookdir = 0;
    uv::Rigidbody* rb = nullptr;
    uv::Animator* PlayerAnim = nullptr;
    uv::SpriteRenderer* PlayerSprite = nullptr;
    uv::ObjectRef HitCollider;
    bool CanDash = true;
    int32_t DashStamina = 0;
    /// The targeted enemy, or none.
    IEnemyEntity* closestEnemyController = nullptr;
    /// The floor the player is on (set by the floors), or none.
    IEnemyFloor* actLEM = nullptr;
    float maxCloseDist = 0;
    bool canAttack = true;
    AttackType ActToolType = AttackType::none;
    AttackType ActWeaponType = AttackType::none;
    uv::ObjectRef WeaponsParent;
    /// The reload progress ring.
    uv::Ref<uv::Image> ReloadCircle;
    /// Declared for the weapon swap and the weapons; nothing plays them yet.
    uv::Ref<uv::FeedbackPlayer> SwapWeaponFeedback;
    uv::Ref<uv::FeedbackPlayer> WeaponsFeedback;

    std::unique_ptr<PlayerMovement> _playerMovementState;
    std::unique_ptr<PlayerDeath> _playerDeath;
    std::unique_ptr<PlayerFall> _playerFall;
    std::unique_ptr<PlayerDamage> _playerDamage;
    std::unique_ptr<Minning> _playerMining;
    std::unique_ptr<Attacking> _playerAttacking;
    std::unique_ptr<PlayerDash> _playerDash;
    std::unique_ptr<PlayerInventory> _inventoryState;
    std::unique_ptr<PlayerCinematic> _CinematicState;
    std::unique_ptr<PlayerInBase> _InBaseState;
    std::unique_ptr<PlayerBiomeSelection> _BiomeSelectionState;
    std::unique_ptr<PlayerStore> _StoreState;
    std::unique_ptr<PlayerPause> _PauseState;
    std::unique_ptr<PlayerUlti> _UltiState;

    uv::Ref<uv::FeedbackPlayer> WalkFeedback;
    uv::Ref<uv::FeedbackPlayer> RunFeedback;
    float walkMinAnimationSpeed = 0.5f;
    /// True makes moving use the run animation instead of the walk variations.
    bool isRunning = false;
    /// Invoked by the Use input; interactive elements and ladders add their listeners.
    uv::EventHook OnUse;
    uv::ObjectRef UseButton;
    uv::ObjectRef LadderAlert;
    /// The attack or mining routine now running (none when none runs).
    uv::RoutineHandle ActAction;
    uv::ObjectRef Blur;
    /// The latest value of the on-screen joystick.
    uv::Vec2 TouchMove;

    template <class V>
    void fields(V& v)
    {
        v("MaxStickThreshold", MaxStickThreshold);
        v("MinMove", MinMove);
        v("HitCollider", HitCollider);
        v("CanDash", CanDash);
        v("DashStamina", DashStamina);
        v("maxCloseDist", maxCloseDist);
        v("ActToolType", ActToolType);
        v("ActWeaponType", ActWeaponType);
        v("WeaponsParent", WeaponsParent);
        v("ReloadCircle", ReloadCircle);
        v("SwapWeaponFeedback", SwapWeaponFeedback);
        v("WeaponsFeedback", WeaponsFeedback);
        v("_playerMovementState", *_playerMovementState);
        v("_playerMining", *_playerMining);
        v("_playerAttacking", *_playerAttacking);
        v("_InBaseState", *_InBaseState);
        v("_playerDash", *_playerDash);
        v("_playerDamage", *_playerDamage);
        v("_playerDeath", *_playerDeath);
        v("_playerFall", *_playerFall);
        v("WalkFeedback", WalkFeedback);
        v("RunFeedback", RunFeedback);
        v("walkMinAnimationSpeed", walkMinAnimationSpeed);
        v("isRunning", isRunning);
        v("OnUse", OnUse);
        v("UseButton", UseButton);
        v("LadderAlert", LadderAlert);
    }
    static void operations(uv::Operations<PlayerController>& ops);

    void EnterMovementState();
    void EnterDashState();
    void EnterDamageState();
    /// Only with an equipped weapon.
    void EnterAttackingState();
    /// Only with an equipped pickaxe.
    void EnterMinningState();
    /// Hides the weapons and the HUD, shows the clean canvas, then the death state.
    void EnterDeathState();
    /// The same three steps, then the fall state.
    void EnterFallState();
    void EnterCinematicMode();
    /// UI Cancel during the lift's biome selection: back to walking in the base, with the base's
    /// joystick layout.
    void CloseBiomeSelection();
    /// The wait of the ultimate ability's animation: one second of game time, then the movement
    /// state. It ends with the ability's state: a player that left it meanwhile (a hit, death) is
    /// left where it is.
    uv::Routine UltiAnimation();

    /// Equips a weapon: a pickaxe goes to the mining state, anything else (or none) to the attacking
    /// state.
    void ChangePlayerWeapon(const uv::AssetRef<Weapon>& weapon);
    /// Forgets the stored weapon of a kind (the visuals stay until the next weapon change); a
    /// pickaxe is taken away; none does nothing.
    void ChangePlayerWeapon(AttackType type);
    /// Re-reads the equipped weapon from the inventory's weapon slots (after activation and when
    /// the inventory screen moved a weapon).
    void UpdateActWeapon();
    /// Equips the pickaxe of the inventory's pickaxe slot when none is equipped.
    void UpdatePickaxe();
    /// The tool in hand: the pickaxe, the equipped weapon, or none.
    Weapon* GetActTool() const;
    /// The weapon in a weapon slot of the inventory (none for an empty slot or no inventory).
    uv::AssetRef<Weapon> WeaponInSlot(size_t slot) const;
    /// The dash entry of the states that allow a dash: with CanDash and more stamina than the
    /// dash costs, the cost is spent and the dash starts.
    void DashEntry();
    /// ActMovementSpeed = BaseMovementSpeed × factor (the speed factor of the tool held or used).
    static void SetSpeedFactor(float factor);
    /// The swing blur: spawned under the player's sprite and kept in Blur, or destroyed (and, with
    /// `clear`, forgotten).
    void ShowBlur(const uv::TemplateRef& blur);
    void DestroyBlur(bool clear = true);
    /// Hit windows, opened and closed by the swing animations' frame events: the collider of the
    /// melee attack area and of the pickaxe's area.
    void SetAttackWindow(bool open);
    void SetMiningWindow(bool open);
    /// Closes both (every other animation starts with this, so a swing cut short leaves no area on).
    void CloseHitWindows();

    /// Input handlers the states add to their actions.
    void SwapWeapons(const uv::input::CallbackContext& context);
    void Menu(const uv::input::CallbackContext& context);
    void UseAction(const uv::input::CallbackContext& context);
    void Pause(const uv::input::CallbackContext& context);

    /// Shows or hides the ladder-nearby alert.
    void AlertLadder(bool show);

    /// The aim step of every frame (before the current state's FrameUpdate): along the movement, or
    /// from the shooting point towards the targeted enemy.
    void AimStep();
    /// With a gun in hand on a floor: the closest living enemy within maxCloseDist becomes the
    /// target (the movement and attacking states call it every frame).
    void RefreshTarget();
    /// The damage intake for a collider entering (`entry`) or staying inside the player's area.
    void TakeHit(uv::Collider& other, bool entry);

    /// Routines of the states run on the controller, through the state machine. They run to their
    /// end unless started as EndsWithState, but once the state they were started in is left they
    /// can no longer switch the player's state (a dash that ends after a store or a cinematic
    /// opened leaves the player in it).
    uv::RoutineHandle StartStateRoutine(uv::Routine routine,
                                        uv::StateRoutine kind = uv::StateRoutine::OutlivesState)
    {
        return states_.StartRoutine(std::move(routine), kind);
    }
    void StopStateRoutine(uv::RoutineHandle& handle) { states_.StopRoutine(handle); }

    void OnTriggerEnter(uv::Collider& other) override { TakeHit(other, true); }
    void OnTriggerStay(uv::Collider& other) override { TakeHit(other, false); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Equipping on activation runs before the player manager on this object is awake, and its
    /// start-up resets the movement speed: the held tool's speed factor and the gun's magazine
    /// display are applied again when the controller first runs.
    void RefreshHeldTool();

    /// The id of one of the controller's own state objects, or none.
    std::optional<PlayerStateId> OwnStateId(const IPlayerState* state) const;

    uv::StateMachine<PlayerStateId> states_{*this};
    /// The state object of Other while it is (or is about to be) current.
    IPlayerState* otherState_ = nullptr;
    uv::Ref<InputManager> touchSource_;
    // Colliders that already hurt the player in the current fixed step: one collider touching both
    // the hit box and the body collider hurts once.
    double hitStepTime_ = -1;
    std::vector<uv::ComponentId> hitThisStep_;
    uv::ListenerId touchListener_;
};
