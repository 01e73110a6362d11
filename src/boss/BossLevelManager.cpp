/*
 * Sets up the player and the current floor when a boss scene starts, and later saves and leaves
 * for the base. Awake copes with a missing player manager, UI or floor by skipping that part.
 * ReturnToBase depends on changeScene being set and does nothing but log without it.
 */
#include "boss/BossLevelManager.h"

#include "flow/PendingNotice.h"
#include "flow/UIManager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "progress/GameSaving.h"
#include "world/FloorsManager.h"
#include "world/PlayerFloor.h"

UV_REGISTER_COMPONENT(BossLevelManager);

void BossLevelManager::operations(uv::Operations<BossLevelManager>& ops)
{
    ops.Add("ReturnToBase", &BossLevelManager::ReturnToBase);
}

void BossLevelManager::Awake()
{
    PlayerManager* pm = PlayerManager::current();
    if (pm != nullptr && pm->PC != nullptr) pm->PC->EnterMovementState();
    if (UIManager* ui = UIManager::current()) ui->Load(UIManager::ON_SCREEN_JOYSTICK);
    if (pm != nullptr) pm->inBiome = true;
    FloorsManager* floor = ArenaFloor.Get();
    if (floor == nullptr) {
        for (FloorsManager* f : GetObject().GetWorld().FindAll<FloorsManager>(true)) {
            // The search spans the whole world, so the scene check keeps a floor of another loaded
            // scene from being taken for the arena.
            if (f->GetObject().Scene() == GetObject().Scene()) {
                floor = f;
                break;
            }
        }
    }
    if (floor != nullptr) {
        SetPlayerFloor(floor);
    } else {
        uv::log::Warn("BossLevelManager: the boss scene has no floor; the boss and its enemies count for none");
    }
}

void BossLevelManager::ReturnToBase()
{
    if (leaving_) return;
    ChangeScene* change = changeScene.Get();
    if (change == nullptr) {
        uv::log::Error("BossLevelManager: no scene change to return to the base by");
        return;
    }
    // Set only once a scene change is known to exist, so a call that failed above does not block a
    // later one.
    leaving_ = true;
    // The player's stats go first so that SaveGame runs after them, and the notice is posted
    // before the scene change starts.
    if (PlayerManager* pm = PlayerManager::current()) pm->SavePlayerStats();
    GameSaving::SaveGame();
    if (!ReturnMessage.empty()) PendingNotice::Post(ReturnMessage);
    change->GoChangeScene();
}
