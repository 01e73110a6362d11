/*
 * Prepares the player and the interface as the base loads: Awake sets the state and Start shows
 * the waiting notice, both only on the current manager. Missing managers are skipped, and a
 * missing player is logged.
 */
#include "base/MainBaseManager.h"

#include "flow/PendingNotice.h"
#include "flow/UIManager.h"
#include "platform/core/log.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "progress/MineProgressState.h"

UV_REGISTER_COMPONENT(MainBaseManager);

void MainBaseManager::Awake()
{
    init();
    if (current() != this) return;
    if (UIManager* ui = UIManager::current()) ui->Load(UIManager::ONLY_JOYSTICK);
    PlayerManager* pm = PlayerManager::current();
    if (pm != nullptr) {
        if (pm->PC != nullptr) pm->PC->ActState(pm->PC->_InBaseState.get());
        pm->inBiome = false;
    } else {
        uv::log::Warn("MainBaseManager: no player in the base");
    }
    if (MineProgressState* mine = MineProgressState::current()) mine->ResetMineProgress();
}

void MainBaseManager::Start()
{
    if (current() != this) return;
    // The key is taken before Notice is looked at, so without a Notice it ends up in the log.
    const std::string key = PendingNotice::Take();
    if (key.empty()) return;
    if (BaseMessage* notice = Notice.Get()) notice->Show(key);
    else uv::log::Info("MainBaseManager: no notice to show " + key);
}
