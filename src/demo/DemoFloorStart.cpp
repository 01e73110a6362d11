/*
 * Puts the player into its walking state when the floor starts and loads the joystick; without a
 * player it only warns.
 */
#include "demo/DemoFloorStart.h"

#include "flow/UIManager.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"

UV_REGISTER_COMPONENT(DemoFloorStart);

void DemoFloorStart::Start()
{
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr || pm->PC == nullptr) {
        uv::log::Warn("DemoFloorStart: no player on the floor");
        return;
    }
    // CinematicController reads this flag too, when it chooses the touch controls to load after a
    // cinematic.
    pm->inBiome = true;
    pm->PC->EnterMovementState();
    if (UIManager* ui = UIManager::current()) ui->Load("OnScreenJoystick");
}
