/*
 * Steers the compass while a ladder is hidden, then reveals the ladder's exit and finally takes
 * both away. On activation it switches on the one range area that fits the player's detection
 * level; signals then arrive through SetSignal and go on to the current compass. ladderFound links
 * the steps: once LadderFound sets it, further signals are ignored until RemoveLadder clears it.
 */
#include "world/LadderController.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/PlayerManager.h"
#include "world/CompassManager.h"

UV_REGISTER_COMPONENT(LadderController);

void LadderController::operations(uv::Operations<LadderController>& ops)
{
    ops.Add("SetSignal", &LadderController::SetSignal);
    ops.Add("LadderFound", &LadderController::LadderFound);
    ops.Add("RemoveLadder", &LadderController::RemoveLadder);
}

void LadderController::OnEnable()
{
    for (const uv::ObjectRef& range : RangeLevels) {
        if (uv::Object* o = range.Get()) o->SetActive(false);
    }
    const PlayerManager* pm = PlayerManager::current();
    const int level = pm != nullptr ? pm->LadderRangeDetection : 0;
    // Level 0 is used when there is no player. With 3 areas, levels 0 to 2 are valid; -1 or 3
    // leaves every area off.
    if (level < 0 || static_cast<size_t>(level) >= RangeLevels.size()) {
        uv::log::Warn("LadderController: no range areas for detection level " + std::to_string(level));
        return;
    }
    if (uv::Object* o = RangeLevels[static_cast<size_t>(level)].Get()) o->SetActive(true);
}

void LadderController::SetSignal(int i)
{
    // A found ladder keeps its compass display, even when -1 arrives.
    if (ladderFound) return;
    CompassManager* compass = CompassManager::current();
    switch (i) {
        case 0:
            if (compass != nullptr) {
                compass->TurnOnCompass();
                compass->FarSignal();
            }
            break;
        case 1:
            if (compass != nullptr) compass->MidSignal();
            break;
        case 2:
            if (compass != nullptr) compass->CloseSignal();
            break;
        case -1:
            if (compass != nullptr) compass->TurnOffCompass();
            break;
        default: uv::log::Error("Wrong distant value: Signal number bigger than 2 or lower than 0"); break;
    }
}

void LadderController::LadderFound()
{
    ladderFound = true;
    if (uv::Object* exit = ChangeFloor.Get()) exit->SetActive(true);
    if (CompassManager* compass = CompassManager::current()) compass->LadderFound();
}

void LadderController::RemoveLadder()
{
    uv::log::Info("destroy ladder");
    // Must come before SetSignal(-1), which returns early while the flag is set and would leave
    // the compass on.
    ladderFound = false;
    uv::World& world = GetObject().GetWorld();
    if (uv::Object* exit = ChangeFloor.Get()) world.Destroy(exit);
    SetSignal(-1);
    world.Destroy(&GetObject());
}
