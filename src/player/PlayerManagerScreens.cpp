// PlayerManager's context screens (inventory, pause, store: each holds the player in its state and
// hands back the state it interrupted) and its ways out of the scene (menu, base, quit), each of
// which saves first.
#include <optional>

#include "flow/ChangeScene.h"
#include "flow/UIManager.h"
#include "items/InventoryManager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "progress/GameSaving.h"
#include "progress/MineProgressState.h"

void PlayerManager::EmptyInventory()
{
    if (InventoryManager* inventory = InventoryManager::current()) inventory->ResetInvetory();
}

bool PlayerManager::ChangeSceneTo(std::optional<ScenesIndex> scene)
{
    ChangeScene* change = changeScene.Get();
    if (change == nullptr) {
        uv::log::Error("PlayerManager: no scene change to leave by");
        return false;
    }
    if (scene) change->Scene = *scene;
    change->GoChangeScene();
    return true;
}

void PlayerManager::GoToMenu()
{
    if (leaving_ || current() != this) return;
    EmptyInventory();
    SavePlayerStats();
    GameSaving::SaveGame();
    leaving_ = ChangeSceneTo(std::nullopt);
}

void PlayerManager::ReturnToBase()
{
    if (leaving_ || current() != this) return;
    if (isPause) OpenPause();
    SavePlayerStats();
    if (MineProgressState* mine = MineProgressState::current()) mine->UseMineProgress = false;
    GameSaving::SaveGame();
    leaving_ = ChangeSceneTo(ScenesIndex::MainBase);
}

void PlayerManager::QuitToMenu()
{
    if (leaving_ || current() != this) return;
    if (isPause) OpenPause();
    SaveBeforeLeaving();
    leaving_ = ChangeSceneTo(ScenesIndex::MainMenu);
}

void PlayerManager::SaveBeforeLeaving()
{
    PlayerManager* pm = current();
    if (pm == nullptr) return;
    if (pm->IsDeath) {
        // Leaving from the death screen loses the general slots as its control does.
        pm->EmptyInventory();
    } else {
        pm->SavePlayerStats();
        MineProgressState* mine = MineProgressState::current();
        if (pm->inBiome && mine != nullptr && mine->UseMineProgress && MineProgressState::LiveRun() != nullptr)
            mine->SaveMineStateInFloor();
    }
    GameSaving::SaveGame();
}


void PlayerManager::LoadJoystickUI()
{
    if (UIManager* ui = UIManager::current()) ui->Load(inBiome ? "OnScreenJoystick" : "OnlyJoystick");
}

void PlayerManager::OpenMenu()
{
    if (PC == nullptr) return;
    if (!isInventory) {
        if (UIManager* ui = UIManager::current()) ui->Load("InventoryScreen");
        ShowHud(false);
        PrevState = StateToReturnTo();
        PC->ActState(PC->_inventoryState.get());
        isInventory = true;
    } else {
        LoadJoystickUI();
        ShowHud(true);
        // Only the bag's own state returns to the state it interrupted. A hit or the pause may have
        // taken the player out of the bag meanwhile, and the state remembered may since be
        // forgotten (no state at all) or gone (a walking state the mining replaced): the player
        // then plays on in the state it is in.
        if (PC->ActState() == PC->_inventoryState.get()) {
            if (PrevState != nullptr) {
                PC->ActState(PrevState);
            } else {
                PC->EnterMovementState();
            }
        }
        PrevState = nullptr;
        isInventory = false;
    }
}

IPlayerState* PlayerManager::StateToReturnTo() const
{
    IPlayerState* now = PC->ActState();
    // A dash cut short by a screen is over when the screen closes: going back to it would push
    // the player a second time.
    if (now == PC->_playerDash.get()) return PC->_playerMovementState.get();
    return now;
}

void PlayerManager::OpenPause()
{
    if (PC == nullptr) return;
    uv::Time& time = GetObject().GetWorld().time();
    if (!isPause) {
        if (UIManager* ui = UIManager::current()) ui->Load("PauseMenu");
        PrevState = PC->ActState();
        ShowHud(false);
        PC->ActState(PC->_PauseState.get());
        isPause = true;
        time.timeScale = 0;
    } else {
        time.timeScale = 1;
        LoadJoystickUI();
        PC->EnterMovementState();
        ShowHud(true);
        PrevState = nullptr;
        isPause = false;
    }
}

void PlayerManager::OpenStore(bool open)
{
    if (PC == nullptr) return;
    if (open) {
        PrevState = PC->ActState();
        PC->ActState(PC->_StoreState.get());
        ShowHud(false);
    } else {
        LoadJoystickUI();
        PC->EnterMovementState();
        ShowHud(true);
    }
}

void PlayerManager::LeaveStoreScreen()
{
    IPlayerState* interrupted = PrevState;
    OpenStore(false);
    if (PC != nullptr && interrupted == PC->_InBaseState.get()) PC->ActState(interrupted);
    SavePlayerStats();
}

bool PlayerManager::PauseIfPlaying()
{
    PlayerManager* pm = current();
    if (pm == nullptr || pm->PC == nullptr || pm->isPause || pm->isInventory || pm->IsDeath || pm->leaving_)
        return false;
    const PlayerController& pc = *pm->PC;
    const IPlayerState* state = pc.ActState();
    const bool playing = state != nullptr &&
                         (state == pc._playerMovementState.get() || state == pc._InBaseState.get() ||
                          state == pc._playerMining.get() || state == pc._playerAttacking.get() ||
                          state == pc._playerDash.get() || state == pc._playerDamage.get());
    if (!playing) return false;
    pm->OpenPause();
    return true;
}
