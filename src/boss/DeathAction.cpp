/*
 * Plays out the boss's death and then opens the way on. The exit is hidden at activation, and the
 * routine shows it only after the clip has finished and the rewards are spawned.
 */
#include "boss/DeathAction.h"

#include "boss/BossController.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

UV_REGISTER_COMPONENT(DeathAction);

void DeathAction::ActivationStep()
{
    if (uv::Object* ladder = NextBiomeLadder.Get()) ladder->SetActive(false);
}

void DeathAction::OnEnterAction()
{
    NextClip();
    uv::log::Info("boss death");
}

// The clip number is ignored and EndAction is not called, so no further action is asked for from
// here.
uv::Routine DeathAction::NextBehaviours(int32_t)
{
    PlayActionFeedback();
    PlayAnimation(DeathAnim);
    co_await WaitForClip(controller);
    SpawnAtBoss(BossLootChest);
    SpawnAtBoss(FloorMark);
    if (uv::Object* ladder = NextBiomeLadder.Get()) ladder->SetActive(true);
}

void DeathAction::SpawnAtBoss(const uv::TemplateRef& tmpl) const
{
    const BossController* boss = controller.Get();
    // Either reward may be left unset; it is then skipped and the rest goes on.
    if (!tmpl || boss == nullptr) return;
    uv::SpawnOptions options;
    options.position = boss->GetObject().Position();
    options.rotation = 0.0f;
    options.scene = boss->GetObject().Scene();
    uv::Spawn(tmpl, options);
}
