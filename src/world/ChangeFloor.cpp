/*
 * Connects the ladder's trigger area to the use button and the compass. Entering registers two
 * listeners, the biome's floor change and this area's own event, and leaving or being disabled
 * withdraws both through Leave.
 */
#include "world/ChangeFloor.h"

#include "flow/ScriptsTools.h"
#include "platform/physics/physics.h"
#include "player/PlayerManager.h"
#include "vocabulary/GameVocabulary.h"
#include "world/BiomeManager.h"
#include "world/CompassManager.h"

UV_REGISTER_COMPONENT(ChangeFloor);

void ChangeFloor::OnTriggerEnter(uv::Collider& other)
{
    if (other.Tag() != Tags::PlayerHitBox) return;
    if (BiomeManager* biome = BiomeManager::current()) biome->LadderButton(true);
    uv::Ref<ChangeFloor> self = this;
    // Holds a handle, so a button press after the area is destroyed raises nothing.
    use_.Add([self] {
        if (ChangeFloor* area = self.Get()) area->OnEnterLadder.Invoke();
    });
    // Remembered so that OnDisable withdraws the button only if this area offered it; the button
    // may be in use for something else.
    offered_ = true;
}

void ChangeFloor::OnTriggerExit(uv::Collider& other)
{
    if (other.Tag() != Tags::PlayerHitBox) return;
    Leave();
}

void ChangeFloor::OnDisable()
{
    // An exit area that goes away under the player takes its offer with it.
    if (offered_) Leave();
}

void ChangeFloor::Leave()
{
    if (BiomeManager* biome = BiomeManager::current()) biome->LadderButton(false);
    use_.Remove();
    offered_ = false;
}

void ChangeFloor::Update()
{
    CompassManager* compass = CompassManager::current();
    PlayerManager* pm = PlayerManager::current();
    if (compass == nullptr || pm == nullptr) return;
    compass->CompassDirection(ScriptsTools::GetRotation(pm->GetObject(), GetObject()));
}
