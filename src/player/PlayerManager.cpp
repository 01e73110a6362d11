/*
 * Holds the player's live numbers and changes them in answer to hits, pickups, pets, abilities and
 * deaths. Awake loads the lasting values from the session, and OnEnable then refills health, puts
 * on the chosen looks and adds the pet's modifiers. A scene change or the object's destruction
 * writes the values back with the temporary shares subtracted. Health and stamina go through
 * clamping setters that leave the HUD alone, so the methods calling them redraw the bars. A health
 * value of zero or less starts the death sequence, which shares one death screen timer with
 * falling. Protection after a hit, stamina regeneration and the death screen run as routines held
 * together by flags such as CanReciveDamage, canRegenStamina and IsDeath.
 */
#include "player/PlayerManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/PauseManager.h"
#include "input/InputManager.h"
#include "items/PlayerUnlocks.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "player/PlayerController.h"
#include "player/IUltiController.h"
#include "player/PlayerHud.h"
#include "progress/GameSaving.h"
#include "progress/MineProgressState.h"
#include "progress/SessionData.h"

UV_REGISTER_COMPONENT(PlayerManager);

void PlayerManager::operations(uv::Operations<PlayerManager>& ops)
{
    ops.Add("ApplyDamage", &PlayerManager::ApplyDamage);
    ops.Add("Heal", &PlayerManager::Heal);
    ops.Add("IncreaseMaxHealth", &PlayerManager::IncreaseMaxHealth);
    ops.Add("SetPlayerHealth", &PlayerManager::SetPlayerHealth);
    ops.Add("ReduceStamina", &PlayerManager::ReduceStamina);
    ops.Add("RecoverStamina", &PlayerManager::RecoverStamina);
    ops.Add("SetPlayerStamina", &PlayerManager::SetPlayerStamina);
    ops.Add("EmptyStamina", &PlayerManager::EmptyStamina);
    ops.Add("ChangeAmmo", &PlayerManager::ChangeAmmo);
    ops.Add("Death", &PlayerManager::Death);
    ops.Add("FallMovement", &PlayerManager::FallMovement);
    ops.Add("DeathScreen", &PlayerManager::DeathScreen);
    ops.Add("GoToMenu", &PlayerManager::GoToMenu);
    ops.Add("EmptyInventory", &PlayerManager::EmptyInventory);
    ops.Add("ReturnToBase", &PlayerManager::ReturnToBase);
    ops.Add("QuitToMenu", &PlayerManager::QuitToMenu);
    ops.Add("OpenMenu", &PlayerManager::OpenMenu);
    ops.Add("OpenPause", &PlayerManager::OpenPause);
    ops.Add("OpenStore", &PlayerManager::OpenStore);
    ops.Add("TriggerUlti", &PlayerManager::TriggerUlti);
}

// ---- lifecycle ----

void PlayerManager::Awake()
{
    // The check comes after init() so that an object which is not the current player leaves here,
    // with PC still null and neither the session nor the HUD touched.
    init();
    if (current() != this) return;
    PC = GetComponent<PlayerController>();
    // A scene change hands the player over: the lasting values go back to the session, the state
    // is left, and the next scene's player becomes current.
    ChangeScene::SetLeavePlayer([] {
        // The player is looked up when the callback runs, not captured, so the callback holds no
        // pointer to an object that may be gone. Saving has to come before ClearCurrent:
        // afterwards this object is no longer the current player, and OnDestroy will not save for
        // it.
        PlayerManager* pm = current();
        if (pm == nullptr) return;
        pm->SavePlayerStats();
        if (pm->PC != nullptr) pm->PC->ActState(nullptr);
        ClearCurrent();
    });
    // Needs PC from above, because the session's dash time is written into the controller's dash
    // state.
    ResetStats();
    if (PlayerHud* hud = Hud()) {
        hud->ShowGunAmmo(GunAmmoLabel());
        hud->ShowGlobalAmmo(actGlobalAmmo);
    }
}

void PlayerManager::OnEnable()
{
    if (current() != this) return;
    // The maximum is set before the current health because the setter clamps against it. The other
    // way round, a lower old maximum would cut the refill short.
    MaxPlayerHealth = BasePlayerHealth;
    ActPlayerHealth(BasePlayerHealth);
    UpdateHearthContainers();
    if (PlayerHud* hud = Hud()) hud->InitializeFeedbacks();
    // Runs before the test for an empty pet, so a remembered pet takes the place and DefaultPet is
    // used only when nothing was chosen.
    WearChosenLooks();
    if (!_actPet) {
        // With no DefaultPet set, both sides are empty and ActPet returns at once.
        ActPet(DefaultPet);
    } else {
        if (auto* pet = petController.Get()) pet->SetActive(true);
        // The pet's modifiers go into the stats once per equip: activating the object again must
        // not stack them a second time.
        if (petModifiersIn_ != _actPet.get()) {
            UpdatePlayerStats(_actPet->PetModifiers, true);
            petModifiersIn_ = _actPet.get();
        }
        if (auto* pet = petController.Get()) {
            if (auto* anim = pet->GetComponent<uv::Animator>()) anim->SetAnimationSet(_actPet->Animations);
        }
    }
    // What the player starts with counts as unlocked, so the bag can always put it on again.
    RememberChoices();
    // The three listeners capture this object, so their ids are kept and OnDisable removes them.
    // Otherwise a request from the pause menu could reach a player that is disabled or gone.
    unpauseListener_ = PauseManager::UnPauseRequested().Add([this] {
        if (isPause) OpenPause();
    });
    returnToBaseListener_ = PauseManager::ReturnToBaseRequested().Add([this] { ReturnToBase(); });
    quitToMenuListener_ = PauseManager::QuitToMenuRequested().Add([this] { QuitToMenu(); });
}

void PlayerManager::Start()
{
    // An interrupted mine run is resumed where it was saved.
    if (MineProgressState* mine = MineProgressState::current(); mine != nullptr && mine->UseMineProgress) {
        mine->LoadMineState();
    }
}

void PlayerManager::OnDisable()
{
    PauseManager::UnPauseRequested().Remove(unpauseListener_);
    PauseManager::ReturnToBaseRequested().Remove(returnToBaseListener_);
    PauseManager::QuitToMenuRequested().Remove(quitToMenuListener_);
}

void PlayerManager::OnDestroy()
{
    // A player handed over by a scene change has already saved and stopped being current. Saving
    // here covers an object destroyed while it is still the current player.
    if (current() != this) return;
    SavePlayerStats();
}

void PlayerManager::OnCollisionEnter(const uv::Collision& collision)
{
    if (collision.collider != nullptr && collision.collider->Tag() == Tags::TilesHole) FallMovement();
}

// ---- health ----

void PlayerManager::ActPlayerHealth(int32_t value)
{
    // With a maximum of 6, a value of 8 is stored as 6, 3 stays 3, and -1 runs Death and is stored
    // as 0. Death runs before the zero is written, so anything it calls still reads the old
    // health.
    if (value > MaxPlayerHealth) {
        _playerHealth = MaxPlayerHealth;
    } else if (value <= 0) {
        Death();
        _playerHealth = 0;
    } else {
        _playerHealth = value;
    }
}

void PlayerManager::ApplyDamage(int points)
{
    if (!CanReciveDamage || IsDeath) return;
    // A dash or a hit's protection ending opens the gate again, but not while an ability keeps
    // damage off the player.
    if (const IUltiController* ulti = UltiController(); ulti != nullptr && ulti->Protects()) return;
    // The gate closes before anything else happens, so a second hit during the state change or the
    // health loss is ignored. Invencibility opens it again.
    CanReciveDamage = false;
    if (PC != nullptr) {
        // Must be read before the damage state replaces it: Invencibility compares it with the
        // attacking state to decide whether a held attack should resume.
        PrevState = PC->ActState();
        PC->EnterDamageState();
    }
    ActPlayerHealth(_playerHealth - points);
    UpdateHealthBar();
    StartRoutine(Invencibility(InvencibilityTime));
}

uv::Routine PlayerManager::Invencibility(float time)
{
    // The time is split into two equal waits: with 1 second, the player leaves the damage state
    // after 0.5 s and can be hit again after 1 s. The parameter is a copy, so a modifier that
    // changes InvencibilityTime meanwhile does not shift the second half.
    co_await uv::WaitForSeconds{time * 0.5f};
    // After a lethal hit IsDeath is already set, and the player must stay in the death state
    // instead of being put back into movement.
    if (!IsDeath && PC != nullptr) {
        InputManager* input = InputManager::current();
        uv::input::Action* attack =
            input != nullptr && input->PlayerInput ? &input->PlayerInput->Player().Attack() : nullptr;
        // Re-enabling Attack reports a button still held, so an interrupted attack resumes.
        const bool wasAttacking = PrevState == PC->_playerAttacking.get();
        if (wasAttacking && attack != nullptr) attack->Disable();
        PC->EnterMovementState();
        // Enabled only after the movement state is entered, so the report of a held button arrives
        // in that state and not in the damage state.
        if (attack != nullptr) attack->Enable();
    }
    co_await uv::WaitForSeconds{time * 0.5f};
    // The gate opens after a lethal hit too; from then on IsDeath is what makes ApplyDamage ignore
    // further hits.
    CanReciveDamage = true;
}

void PlayerManager::Heal(int points)
{
    ActPlayerHealth(_playerHealth + points);
    UpdateHealthBar();
    if (PlayerHud* hud = Hud()) hud->PlayHealthRegen();
}

void PlayerManager::IncreaseMaxHealth(int hearts)
{
    // The maximum grows first, or the clamp would swallow the added health: one heart at 6 of 6
    // gives 8 of 8.
    MaxPlayerHealth += 2 * hearts;
    ActPlayerHealth(_playerHealth + 2 * hearts);
    UpdateHearthContainers();
}

// ---- stamina ----

void PlayerManager::ActPlayerStamina(int32_t value)
{
    // The inner max keeps the upper bound at 0 or more, because std::clamp is undefined when its
    // upper bound is below the lower one.
    _playerStamina = std::clamp(value, 0, std::max(MaxPlayerStamina, 0));
}

void PlayerManager::ReduceStamina(int amount)
{
    // Drops a wait that is still running, so each use of stamina starts the full delay again.
    StopRoutine(StaminaDelayCorutine);
    ActPlayerStamina(_playerStamina - amount);
    // A regeneration loop already running has no handle to stop it by; it ends when it next checks
    // this flag.
    canRegenStamina = false;
    StaminaDelayCorutine = StartRoutine(StaminaDelayRegen());
    UpdateStaminaBar();
}

void PlayerManager::RecoverStamina(int amount)
{
    ActPlayerStamina(_playerStamina + amount);
    UpdateStaminaBar();
}

uv::Routine PlayerManager::StaminaDelayRegen()
{
    co_await uv::WaitForSeconds{DelayStaminaRegeneration};
    canRegenStamina = true;
    // The loop before this one must have seen the cleared flag by now, or two would run side by
    // side. The defaults ensure it: the delay is 1 s and a step lasts 0.1 s.
    StartRoutine(RegenStamina());
}

uv::Routine PlayerManager::RegenStamina()
{
    // The first step comes without a wait. With the defaults, going from 40 to 100 takes 12 steps
    // of 5, with 11 waits of 0.1 s between them.
    while (canRegenStamina && _playerStamina < MaxPlayerStamina) {
        ActPlayerStamina(_playerStamina + StaminaRegenAmmount);
        UpdateStaminaBar();
        if (PlayerHud* hud = Hud()) hud->PlayStaminaRegen();
        co_await uv::WaitForSeconds{StaminaRegenDelayTime};
    }
    // A modifier may lower the maximum during a wait; the loop then ends with stamina above it,
    // and this trims the rest.
    if (_playerStamina > MaxPlayerStamina) _playerStamina = MaxPlayerStamina;
}

// ---- ammunition ----

void PlayerManager::ChangeAmmo(int32_t value)
{
    // The value is the new total, not a difference. With a limit of 100 and 90 in reserve, 130 is
    // stored as 130; a following 120 is a decrease and is stored as 100.
    if (value > actGlobalAmmo) {
        actGlobalAmmo = value;
        if (PlayerHud* hud = Hud()) hud->ShowGlobalAmmo(actGlobalAmmo);
        return;
    }
    actGlobalAmmo = std::clamp(value, 0, std::max(MaxGlobalAmmo, 0));
    if (PlayerHud* hud = Hud()) {
        hud->ShowGunAmmo(GunAmmoLabel());
        hud->ShowGlobalAmmo(actGlobalAmmo);
    }
    UpdateAmmoContainers();
}

// ---- display ----

PlayerHud* PlayerManager::Hud() const
{
    // Looked up on each call and null when the object has no HUD, so the callers test the result.
    return GetComponent<PlayerHud>();
}

void PlayerManager::UpdateHealthBar()
{
    if (PlayerHud* hud = Hud()) hud->UpdateHealthBar(_playerHealth, MaxPlayerHealth);
}

void PlayerManager::UpdateStaminaBar()
{
    if (PlayerHud* hud = Hud()) hud->UpdateStaminaBar(_playerStamina, MaxPlayerStamina);
}

void PlayerManager::UpdateHearthContainers()
{
    if (PlayerHud* hud = Hud()) hud->UpdateHearthContainers(_playerHealth, MaxPlayerHealth);
}

void PlayerManager::ShowHud(bool show)
{
    if (PlayerHud* hud = Hud()) hud->ShowHud(show);
}

// ---- stat modifiers and the pet ----

float PlayerManager::UpdateStat(float previous, float change, StatsModifier::TypeModify type, bool apply)
{
    // Taking out mirrors putting in: suma 2 turns 8 into 10 and back into 8, resta 2 turns 8 into
    // 6 and back into 8.
    switch (type) {
        case StatsModifier::TypeModify::suma:
            return apply ? previous + change : previous - change;
        case StatsModifier::TypeModify::resta:
            return apply ? previous - change : previous + change;
    }
    return 0;
}

void PlayerManager::UpdatePlayerStats(const std::vector<StatsModifier>& modifiers, bool apply)
{
    for (const StatsModifier& m : modifiers) {
        const auto step = [&](float previous) { return UpdateStat(previous, m.value, m.ChangeType, apply); };
        // Integer stats are calculated as float and cut toward zero, so 3 with suma 1.5 is stored
        // as 4.
        const auto whole = [&](int32_t previous) {
            return static_cast<int32_t>(std::trunc(step(static_cast<float>(previous))));
        };
        switch (m.StatToModify) {
            case PlayerStats::none:
                break;
            case PlayerStats::PlayerHealth: {
                // Whole hearts; the sign comes from the kind of change and apply or remove.
                const int sign = UpdateStat(0, 1, m.ChangeType, apply) > 0 ? 1 : -1;
                // Applying suma or removing resta gives +1, the other two combinations -1. A suma
                // of 2 therefore adds two hearts, which is four points of maximum and current
                // health.
                IncreaseMaxHealth(sign * static_cast<int>(std::trunc(m.value)));
                break;
            }
            case PlayerStats::MovSpeed:
                BaseMovementSpeed = step(BaseMovementSpeed);
                break;
            case PlayerStats::DashDistance:
                DashDistance = step(DashDistance);
                break;
            case PlayerStats::InvencibilityTime:
                InvencibilityTime = step(InvencibilityTime);
                break;
            case PlayerStats::PlayerStamina:
                // Only the maximum moves here; the current stamina is left until the setter or the
                // regeneration loop clamps it.
                MaxPlayerStamina = whole(MaxPlayerStamina);
                break;
            case PlayerStats::StaminaRegen:
                StaminaRegenAmmount = whole(StaminaRegenAmmount);
                break;
            case PlayerStats::Luck:
                Luck = whole(Luck);
                break;
        }
    }
}

void PlayerManager::ActPet(const uv::AssetRef<PlayerPets>& pet)
{
    if (pet.get() == _actPet.get()) return;
    // Must run while _actPet still points to the old pet, whose list is read here. The second test
    // covers a pet loaded with the object's fields but not yet applied: its modifiers never went
    // in, so they must not be subtracted.
    if (_actPet && petModifiersIn_ == _actPet.get()) UpdatePlayerStats(_actPet->PetModifiers, false);
    petModifiersIn_ = nullptr;
    _actPet = pet;
    uv::Object* object = petController.Get();
    if (!_actPet) {
        if (object != nullptr) object->SetActive(false);
        return;
    }
    if (object != nullptr) object->SetActive(true);
    // The stats change even when there is no pet object to show; only the display depends on it.
    UpdatePlayerStats(_actPet->PetModifiers, true);
    // Marks the modifiers as applied, so that OnEnable does not add them again.
    petModifiersIn_ = _actPet.get();
    if (object != nullptr) {
        if (auto* anim = object->GetComponent<uv::Animator>()) anim->SetAnimationSet(_actPet->Animations);
    }
    RememberChoices();
}

void PlayerManager::ChangeSkin(const uv::AssetRef<CharacterSkin>& skin)
{
    // Returns before ActSkin is touched, so an empty reference can neither undress the player nor
    // reach the remembered choices.
    if (!skin) {
        uv::log::Warn("PlayerManager: asked to wear no skin; the skin stays");
        return;
    }
    ActSkin = skin;
    if (skin->Animations) {
        if (auto* anim = GetComponent<uv::Animator>()) anim->SetAnimationSet(skin->Animations);
    }
    RememberChoices();
}

void PlayerManager::WearChosenLooks()
{
    const PlayerUnlocks* unlocks = PlayerUnlocks::current();
    if (unlocks == nullptr) return;
    // Copied first: putting on the skin or the pet records everything the player wears, which
    // would write the template's ability over the chosen one before it is put on.
    const uv::AssetRef<CharacterSkin> skin = unlocks->EquippedSkin;
    const uv::AssetRef<PlayerPets> pet = unlocks->EquippedPet;
    const uv::AssetRef<Ulti> ability = unlocks->EquippedUlt;
    if (ability) {
        // An ability that is already equipped is left alone, because changing it would make it
        // ready at once.
        if (IUltiController* ulti = UltiController(); ulti != nullptr && ulti->EquippedUlti() != ability.get()) {
            ulti->ChangeUlti(ability);
        }
    }
    if (skin && skin.get() != ActSkin.get()) ChangeSkin(skin);
    // A pet already worn, whether set in the fields or kept from an earlier activation, is not
    // replaced by the remembered one.
    if (pet && !_actPet) ActPet(pet);
}

void PlayerManager::RememberChoices() const
{
    // Wearing something makes it one of the unlocked records.
    PlayerUnlocks* unlocks = PlayerUnlocks::current();
    // Only the current player may record its looks; another instance would overwrite the choices
    // with its own.
    if (unlocks == nullptr || current() != this) return;
    if (ActSkin) {
        unlocks->EquippedSkin = ActSkin;
        unlocks->AddSkin(ActSkin);
    }
    // Written even when empty, so going without a pet is recorded too. An empty skin, by contrast,
    // leaves the earlier record in place.
    unlocks->EquippedPet = _actPet;
    if (_actPet) unlocks->AddPlayerPets(_actPet);
    if (const IUltiController* ulti = UltiController()) {
        unlocks->EquippedUlt = ulti->EquippedUltiRef();
        if (unlocks->EquippedUlt) unlocks->AddUlti(unlocks->EquippedUlt);
    }
}

// ---- the ultimate ability ----

IUltiController* PlayerManager::UltiController() const
{
    return GetComponent<IUltiController>();
}

const Ulti* PlayerManager::ActUlti() const
{
    const IUltiController* ulti = UltiController();
    return ulti != nullptr ? ulti->EquippedUlti() : nullptr;
}

void PlayerManager::ActUlti(const uv::AssetRef<Ulti>& ulti)
{
    IUltiController* controller = UltiController();
    if (controller == nullptr) {
        uv::log::Warn("PlayerManager: no ability controller on the player; the ability is only remembered");
        if (PlayerUnlocks* unlocks = PlayerUnlocks::current()) unlocks->EquippedUlt = ulti;
        return;
    }
    // The controller changes first because RememberChoices reads the equipped ability back from
    // it.
    controller->ChangeUlti(ulti);
    RememberChoices();
}

void PlayerManager::TriggerUlti()
{
    IUltiController* ulti = UltiController();
    if (ulti == nullptr) {
        uv::log::Info("Trigger ulti: no ability controller on the player");
        return;
    }
    // isCooldown() has to be true for the ability to start: it means the cooldown is full, not
    // that it is still counting.
    if (ulti->EquippedUlti() == nullptr || ulti->IsRunning() || !ulti->isCooldown() || IsDeath) return;
    ulti->ExecuteUlti();
    if (PC != nullptr) PC->ActState(PC->_UltiState.get());
}

// ---- death and fall ----

void PlayerManager::SetDeathState()
{
    // Only the purse is copied here, not the other lasting stats, and it is copied before SaveGame
    // so that the save can include it.
    if (SessionData* session = SessionData::current()) {
        session->GoldCoins = GoldCoins;
        session->GalacticCoins = GalacticsCoins;
    }
    // A death ends the run: it cannot be resumed, and what it earned is saved.
    if (MineProgressState* mine = MineProgressState::current()) mine->UseMineProgress = false;
    GameSaving::SaveGame();
}

void PlayerManager::Death()
{
    SetDeathState();
    // From here ApplyDamage ignores hits, TriggerUlti refuses to start, and a pending
    // Invencibility routine no longer returns the player to movement.
    IsDeath = true;
    if (PC != nullptr) PC->EnterDeathState();
    StartDeathScreenTimer();
}

void PlayerManager::FallMovement()
{
    // A dash carries the player over holes, and touching more hole tiles during a fall must not
    // start it again.
    if (PC != nullptr && (PC->ActState() == PC->_playerDash.get() || PC->ActState() == PC->_playerFall.get())) return;
    SetDeathState();
    if (PC != nullptr) PC->EnterFallState();
    StartDeathScreenTimer();
}

void PlayerManager::DeathScreen()
{
    StartDeathScreenTimer();
}

void PlayerManager::StartDeathScreenTimer()
{
    // A fall ends in Death, which would start a second timer: one death screen and one death
    // notice per death.
    if (deathScreenTimer_) return;
    deathScreenTimer_ = StartRoutine(TimerDeathScreen());
}

uv::Routine PlayerManager::TimerDeathScreen()
{
    co_await uv::WaitForSeconds{3};
    // Listeners are told before the canvas appears, and also when there is no canvas to show.
    OnPlayerDeath.Invoke();
    if (auto* canvas = DeathCanvas.Get()) canvas->SetActive(true);
    // The death screen's control answers the menu keys and buttons.
    if (InputManager* input = InputManager::current(); input != nullptr && input->PlayerInput) {
        input->PlayerInput->Player().Disable();
        input->PlayerInput->UI().Enable();
    }
}

// ---- lasting values ----

void PlayerManager::ResetStats()
{
    SessionData* session = SessionData::current();
    if (session == nullptr) {
        uv::log::Warn("PlayerManager: no SessionData; the player keeps its own settings");
        MaxPlayerHealth = BasePlayerHealth;
        ActPlayerHealth(BasePlayerHealth);
        MaxPlayerStamina = BasePlayerStamina;
        ActPlayerStamina(BasePlayerStamina);
        return;
    }
    BasePlayerHealth = MaxPlayerHealth = session->BasePlayerHealth;
    // Follows the maximum because of the clamp. The session's value must be above zero, since the
    // setter treats 0 as a death.
    ActPlayerHealth(session->BasePlayerHealth);
    // The session's speed and luck hold no pet's share; the pet's modifiers are added on top when
    // the object is enabled.
    BaseMovementSpeed = ActMovementSpeed = session->MovementSpeed;
    BasePlayerStamina = MaxPlayerStamina = session->BasePlayerStamina;
    ActPlayerStamina(session->BasePlayerStamina);
    if (PC != nullptr) PC->_playerDash->DashTime = session->DashTime;
    StoreTaxLv = session->StoreTaxLv;
    GoldCoins = session->GoldCoins;
    GalacticsCoins = session->GalacticCoins;
    // Only the limit comes from the session; the reserve itself keeps the object's own value.
    MaxGlobalAmmo = session->MaxGlobalAmmo;
    Luck = session->Luck;
    LuckChance = session->LuckChance;
}

void PlayerManager::SavePlayerStats()
{
    SessionData* session = SessionData::current();
    if (session == nullptr) return;
    // The equipped pet's, the running consumables' and the running ability's speed and luck are
    // taken out again: the next player object applies the pet's on its own, a consumable's and an
    // ability's end with this player, and stored with them the stats would grow by one pet's,
    // potion's or ability's worth every scene.
    float speed = BaseMovementSpeed;
    // Speed and luck are worked out on copies, so the live stats keep their bonuses and saving
    // twice subtracts nothing twice.
    float luck = static_cast<float>(Luck);
    const auto takeOut = [&](const std::vector<StatsModifier>& modifiers) {
        for (const StatsModifier& m : modifiers) {
            if (m.StatToModify == PlayerStats::MovSpeed) speed = UpdateStat(speed, m.value, m.ChangeType, false);
            // Cut toward zero after each modifier, as UpdatePlayerStats does. For speed, a base of
            // 8 with a pet's 2 and a consumable's 1 is 11 in play and is stored as 8.
            if (m.StatToModify == PlayerStats::Luck) luck = std::trunc(UpdateStat(luck, m.value, m.ChangeType, false));
        }
    };
    // Subtracted only when the pet's modifiers really are in the stats; otherwise the saved values
    // would fall below the player's own.
    if (_actPet && petModifiersIn_ == _actPet.get()) takeOut(_actPet->PetModifiers);
    for (const auto& use : consumablesIn_) takeOut(use.second);
    // So are those of an ability running now: it ends with this player object.
    if (const IUltiController* ulti = UltiController()) takeOut(ulti->RunningModifiers());
    // The base values are stored, not the maxima, so hearts and stamina gained from modifiers do
    // not carry over to the next player object.
    session->BasePlayerHealth = BasePlayerHealth;
    session->MovementSpeed = speed;
    session->BasePlayerStamina = BasePlayerStamina;
    if (PC != nullptr) session->DashTime = PC->_playerDash->DashTime;
    session->StoreTaxLv = StoreTaxLv;
    session->GoldCoins = GoldCoins;
    session->GalacticCoins = GalacticsCoins;
    session->MaxGlobalAmmo = MaxGlobalAmmo;
    session->Luck = static_cast<int32_t>(luck);
    session->LuckChance = LuckChance;
}
