/*
 * Offers an action at the lift and runs it on use. When the player's hit box enters, the button is
 * shown and ActiveCanvas is hooked to the player's use event through use_; leaving undoes both.
 * Once the canvas has been opened, the offer is gone until EnterZone(true) runs again.
 */
#include "world/LiftTrigger.h"

#include "flow/UIManager.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "player/PlayerController.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(LiftTrigger);

void LiftTrigger::operations(uv::Operations<LiftTrigger>& ops)
{
    ops.Add("EnterZone", &LiftTrigger::EnterZone);
    ops.Add("ActiveCanvas", &LiftTrigger::ActiveCanvas);
}

void LiftTrigger::EnterZone(bool b)
{
    uv::log::Info("enter zone");
    PlayerUse::ShowButton(b);
    if (b) {
        // The listener holds a Ref and not a raw this, so a use after the lift is gone does
        // nothing.
        uv::Ref<LiftTrigger> self = this;
        use_.Add([self] {
            if (LiftTrigger* lift = self.Get()) lift->ActiveCanvas();
        });
    } else {
        use_.Remove();
    }
}

void LiftTrigger::ActiveCanvas()
{
    if (UIManager* ui = UIManager::current()) ui->Load(UIManager::BIOME_SELECTION);
    if (PlayerController* pc = PlayerUse::Controller()) pc->ActState(pc->_BiomeSelectionState.get());
    PlayerUse::ShowButton(false);
    use_.Remove();
}

void LiftTrigger::OnTriggerEnter(uv::Collider& other)
{
    if (other.Tag() == Tags::PlayerHitBox) EnterZone(true);
}

void LiftTrigger::OnTriggerExit(uv::Collider& other)
{
    if (other.Tag() == Tags::PlayerHitBox) EnterZone(false);
}

void LiftTrigger::OnDestroy()
{
    use_.Remove();
}
