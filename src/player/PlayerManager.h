#pragma once
// The player's numbers, on the player's object next to the controller: health, stamina with its
// delayed regeneration, the ammunition reserve, the purse, luck, movement and dash values,
// invincibility after a hit, the equipped pet. It applies damage and healing, runs the death and
// fall sequences up to the death screen and applies the stat modifiers of pets and abilities. The
// lasting values come from SessionData when the object is created and go back there when it is
// destroyed. PlayerHud on the same object shows them.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flow/ChangeScene.h"
#include "flow/SingletonManager.h"
#include "items/CharacterSkin.h"
#include "items/PlayerPets.h"
#include "items/Ulti.h"
#include "platform/animation/feedback.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/ui/ui.h"
#include "vocabulary/GameVocabulary.h"

class Consumable;
class IUltiController;
class PlayerController;
class IPlayerState;
class PlayerHud;
class RangeWeapon;

class PlayerManager : public SingletonManager<PlayerManager> {
public:
    /// The controller on the same object, found on creation.
    PlayerController* PC = nullptr;
    uv::ObjectRef PlayerCamera;
    int32_t GoldCoins = 0;
    int32_t GalacticsCoins = 0;
    /// Active buffs, shown on the inventory screen.
    std::vector<::Buffs> Buffs;
    /// Extra drops granted when luck triggers.
    int32_t Luck = 0;
    /// Chance (0..1) that luck triggers.
    float LuckChance = 0;
    uv::AssetRef<CharacterSkin> ActSkin;
    /// Equipped when no pet is.
    uv::AssetRef<PlayerPets> DefaultPet;
    /// The pet's object: shown while a pet is equipped, its animator gets the pet's animations.
    uv::ObjectRef petController;

    int32_t BasePlayerHealth = 6;
    /// Invoked when the death screen is shown.
    uv::EventHook OnPlayerDeath;
    int32_t MaxPlayerHealth = 6;
    /// Movement speed with stat modifiers, without the held tool's slowdown.
    float BaseMovementSpeed = 8;
    /// Movement speed in effect; each fixed step moves the body by direction × speed / 100.
    float ActMovementSpeed = 8;
    /// Impulse of a dash.
    float DashDistance = 6;
    /// Seconds of protection after a hit; the player leaves the damage state after half of it.
    float InvencibilityTime = 1;
    /// Dead or falling: no more damage.
    bool IsDeath = false;
    bool CanReciveDamage = true;

    int32_t BasePlayerStamina = 100;
    int32_t MaxPlayerStamina = 100;
    /// Pause after a stamina use before regeneration starts.
    float DelayStaminaRegeneration = 1;
    int32_t StaminaRegenAmmount = 5;
    /// Seconds between regeneration steps.
    float StaminaRegenDelayTime = 0.1f;
    bool canRegenStamina = true;

    int32_t MaxGlobalAmmo = 100;
    int32_t StoreTaxLv = 0;
    /// Which ladder-detection range object the ladder shows.
    int32_t LadderRangeDetection = 0;
    int32_t InvetorySlots = 0;
    float Brightness = 0;
    int32_t AmmoRegeneration = 0;
    float MinningSpeed = 0;
    int32_t OresToMine = 0;

    uv::ObjectRef DeathCanvas;
    /// The scene change of GoToMenu (to the base) and of the pause menu's two ways out.
    uv::Ref<ChangeScene> changeScene;

    /// The state to return to after the inventory, the pause, the store or a hit.
    IPlayerState* PrevState = nullptr;
    uv::RoutineHandle StaminaDelayCorutine;
    bool isInventory = false;
    bool isPause = false;
    /// In a mine (biome or boss level) rather than the base.
    bool inBiome = true;

    template <class V>
    void fields(V& v)
    {
        v("PlayerCamera", PlayerCamera);
        v("GoldCoins", GoldCoins);
        v("GalacticsCoins", GalacticsCoins);
        v("Luck", Luck);
        v("LuckChance", LuckChance);
        v("ActSkin", ActSkin);
        v("DefaultPet", DefaultPet);
        v("petController", petController);
        v("_actPet", _actPet);
        v("_playerHealth", _playerHealth);
        v("BasePlayerHealth", BasePlayerHealth);
        v("OnPlayerDeath", OnPlayerDeath);
        v("MaxPlayerHealth", MaxPlayerHealth);
        v("BaseMovementSpeed", BaseMovementSpeed);
        v("ActMovementSpeed", ActMovementSpeed);
        v("DashDistance", DashDistance);
        v("InvencibilityTime", InvencibilityTime);
        v("_playerStamina", _playerStamina);
        v("BasePlayerStamina", BasePlayerStamina);
        v("MaxPlayerStamina", MaxPlayerStamina);
        v("DelayStaminaRegeneration", DelayStaminaRegeneration);
        v("StaminaRegenAmmount", StaminaRegenAmmount);
        v("StaminaRegenDelayTime", StaminaRegenDelayTime);
        v("actGlobalAmmo", actGlobalAmmo);
        v("MaxGlobalAmmo", MaxGlobalAmmo);
        v("StoreTaxLv", StoreTaxLv);
        v("LadderRangeDetection", LadderRangeDetection);
        v("InvetorySlots", InvetorySlots);
        v("Brightness", Brightness);
        v("AmmoRegeneration", AmmoRegeneration);
        v("MinningSpeed", MinningSpeed);
        v("OresToMine", OresToMine);
        v("DeathCanvas", DeathCanvas);
        v("changeScene", changeScene);
        v("inBiome", inBiome);
    }
    static void operations(uv::Operations<PlayerManager>& ops);

    // Health.
    int32_t ActPlayerHealth() const { return _playerHealth; }
    /// Clamped: above the maximum gives the maximum; 0 or less runs the death sequence and gives 0.
    /// The display is not updated.
    void ActPlayerHealth(int32_t value);
    void SetPlayerHealth(int32_t points) { ActPlayerHealth(points); }
    /// A hit: ignored while protected or dead; otherwise the damage state, the health loss, the
    /// bar update and the invincibility routine.
    void ApplyDamage(int points);
    void Heal(int points);
    /// Maximum and current health both change by two points per heart.
    void IncreaseMaxHealth(int hearts);

    // Stamina.
    int32_t ActPlayerStamina() const { return _playerStamina; }
    /// Clamped to 0..MaxPlayerStamina.
    void ActPlayerStamina(int32_t value);
    void SetPlayerStamina(int32_t value) { ActPlayerStamina(value); }
    /// Spends stamina and restarts the wait before regeneration.
    void ReduceStamina(int amount);
    void RecoverStamina(int amount);
    void EmptyStamina() {}

    // Ammunition.
    int32_t ActGlobalAmmo() const { return actGlobalAmmo; }
    void ActGlobalAmmo(int32_t value) { ChangeAmmo(value); }
    /// An increase is taken as it is (pickups may go above the limit); a decrease is clamped to
    /// 0..MaxGlobalAmmo and refreshes the magazine display.
    void ChangeAmmo(int32_t value);

    // Display, through the hud (nothing without one).
    PlayerHud* Hud() const;
    void UpdateHealthBar();
    void UpdateStaminaBar();
    /// Only while a ranged weapon is held.
    void UpdateAmmoBar();
    /// One heart per two points of maximum health in each of the three rows.
    void UpdateHearthContainers();
    void UpdateAmmoContainers();

    // Stat modifiers and the pet.
    void UpdatePlayerStats(const std::vector<StatsModifier>& modifiers, bool apply);
    static float UpdateStat(float previous, float change, StatsModifier::TypeModify type, bool apply);
    /// One unit of a consumable, used from the bag: a PlayerHealth "suma" effect heals that many
    /// hearts (two points each, up to the maximum); the other effects are applied and taken out
    /// again after the consumable's Duration in game seconds (0: when the player object goes). A
    /// use that would change nothing (health full and nothing else to apply, or a dead player) is
    /// refused: false, and the caller keeps the unit.
    bool UseConsumable(const Consumable& consumable);
    const PlayerPets* ActPet() const { return _actPet.get(); }
    const uv::AssetRef<PlayerPets>& ActPetRef() const { return _actPet; }
    /// Equips a pet (none takes it off): the old one's modifiers out, the new one's in, the pet's
    /// object shown or hidden and given the pet's animations. The same pet again changes nothing.
    /// The choice is kept in PlayerUnlocks for the next scenes and the save.
    void ActPet(const uv::AssetRef<PlayerPets>& pet);
    void DebugPet(const uv::AssetRef<PlayerPets>& pet) { ActPet(pet); }
    /// Puts on a skin: the walk and idle variations follow it, and its animation set (when it has
    /// one) goes to the player's animator. The choice is kept in PlayerUnlocks. None is refused.
    void ChangeSkin(const uv::AssetRef<CharacterSkin>& skin);

    // The ultimate ability.
    /// The ability controller on the player's object, or none.
    IUltiController* UltiController() const;
    /// The equipped ability (none without a controller or ability).
    const Ulti* ActUlti() const;
    /// Equips an ability through the controller (ready at once) and keeps the choice in
    /// PlayerUnlocks. Without a controller it is only kept, with a log line.
    void ActUlti(const uv::AssetRef<Ulti>& ulti);

    // Death and fall.
    void Death();
    /// Starts the fall into a hole, unless the player is dashing or already falling.
    void FallMovement();
    void SetDeathState();
    void DeathScreen();
    /// The death screen's control: empties the general slots, saves and changes scene to the
    /// target of `changeScene` (the base). Once per player.
    void GoToMenu();
    /// Empties the general inventory slots (weapons, pickaxe and safe slots keep theirs).
    void EmptyInventory();
    /// The pause menu's "Return to base": the run is given up (not resumable), the game saved,
    /// and the scene changes to the base.
    void ReturnToBase();
    /// The pause menu's "Quit to menu": the game saved as when quitting (a mine run stays
    /// resumable where the player stands), then the scene changes to the main menu.
    void QuitToMenu();
    /// Saves what the player has earned before the game is left (window closed, quit, sent to the
    /// background): the lasting stats, the run's snapshot where the player stands when in a mine
    /// run, and the save file. A dead player's general slots are emptied first, as the death screen
    /// would. Does nothing without a current player.
    static void SaveBeforeLeaving();
    /// The window lost focus: a player in play (walking, fighting, mining, dashing or hit) gets the
    /// pause menu, so that nothing hurts it unseen. True when it paused.
    static bool PauseIfPlaying();

    /// The ranged weapon the attacking state holds, or none.
    const RangeWeapon* HeldRangeWeapon() const;
    /// The magazine count of the held ranged weapon, or "--" without one.
    std::string GunAmmoLabel() const;

    /// Shows or hides the HUD canvas.
    void ShowHud(bool show);

    // Context states.
    void OpenMenu();
    void OpenPause();
    void OpenStore(bool open);
    /// Closes a screen of the base opened in the store state (the store, the storage): the walk it
    /// interrupted comes back (the base's own at the base, where no one attacks or mines), and
    /// the lasting stats are written for the save that follows.
    void LeaveStoreScreen();
    /// The Ulti input: with an ability equipped, none running and the cooldown full, the ability
    /// starts and the player enters the ultimate-ability state. Anything else does nothing.
    void TriggerUlti();

    // Lasting values.
    void ResetStats();
    void SavePlayerStats();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const uv::Collision& collision) override;

private:
    /// The skin, pet and ability chosen earlier in the run (PlayerUnlocks), put on as the player
    /// object is activated; the template's own where nothing was chosen.
    void WearChosenLooks();
    /// Keeps the choices in PlayerUnlocks.
    void RememberChoices() const;
    uv::Routine Invencibility(float time);
    uv::Routine StaminaDelayRegen();
    uv::Routine RegenStamina();
    uv::Routine TimerDeathScreen();
    void StartDeathScreenTimer();
    void LoadJoystickUI();

    uv::AssetRef<PlayerPets> _actPet;
    // The pet whose modifiers are now part of the stats (none when no pet's are).
    const PlayerPets* petModifiersIn_ = nullptr;
    // The lasting changes of the consumables in effect now, by use (taken out of the saved stats).
    std::vector<std::pair<int, std::vector<StatsModifier>>> consumablesIn_;
    int nextConsumableUse_ = 0;
    friend struct ConsumableEffects;
    int32_t _playerHealth = 6;
    int32_t _playerStamina = 100;
    int32_t actGlobalAmmo = 0;
    /// The state a screen opened now returns to: the current one, but movement for a dash.
    IPlayerState* StateToReturnTo() const;
    /// Changes scene through `changeScene`, to `scene` or else to its own target; false (logged)
    /// without one.
    bool ChangeSceneTo(std::optional<ScenesIndex> scene);

    uv::RoutineHandle deathScreenTimer_;
    uv::ListenerId unpauseListener_;
    uv::ListenerId returnToBaseListener_;
    uv::ListenerId quitToMenuListener_;
    bool leaving_ = false;
};
