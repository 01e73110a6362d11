/*
 * Sets a biome entry's lock cover and shadow from the level progress on each enable, and passes
 * the pointer's arrival on to the ActiveBiomeTrigger. OnEnable decides the flags; the two setters
 * only switch their objects and do nothing when theirs is missing.
 */
#include "base/BiomeSelectionController.h"

#include "base/ActiveBiomeTrigger.h"
#include "platform/core/object.h"
#include "progress/LevelsProgressManager.h"

UV_REGISTER_COMPONENT(BiomeSelectionController);

void BiomeSelectionController::operations(uv::Operations<BiomeSelectionController>& ops)
{
    ops.Add("SetShadow", &BiomeSelectionController::SetShadow);
    ops.Add("SetUnclocked", &BiomeSelectionController::SetUnclocked);
}

void BiomeSelectionController::OnEnable()
{
    const LevelsProgressManager* progress = LevelsProgressManager::current();
    const int32_t lastBiome = progress != nullptr ? progress->LastBiome : 0;
    // Without a progress manager lastBiome is 0. With LastBiome 2, entry 3 locks, entry 2 opens as
    // the last one, and entry 1 opens with its shadow left as it was, unless it had been the last
    // before.
    if (lastBiome < BiomeIndex || !HasFloors) {
        isUnlocked = false;
        isLast = false;
        SetShadow(false);
    } else {
        isUnlocked = true;
        if (BiomeIndex == lastBiome) {
            isLast = true;
            SetShadow(true);
        } else if (isLast) {
            SetShadow(true);
        }
    }
    SetUnclocked(isUnlocked);
}

void BiomeSelectionController::SetShadow(bool b)
{
    if (uv::Object* shadow = TunelShadow.Get()) shadow->SetActive(!b);
}

void BiomeSelectionController::SetUnclocked(bool b)
{
    if (uv::Object* cover = Locked.Get()) cover->SetActive(!b);
}

void BiomeSelectionController::OnPointerEnter(uv::PointerEvent&)
{
    if (ActiveBiomeTrigger* trigger = ActiveBiomeTrigger::Of(GetObject())) trigger->BiomeEntered(*this);
}
