#include "world/ChestController.h"

#include "platform/content/registry.h"
#include "world/InteractuableElement.h"

UV_REGISTER_COMPONENT(ChestController);

void ChestController::operations(uv::Operations<ChestController>& ops)
{
    ops.Add("OpenChest", &ChestController::OpenChest);
    ops.Add("DropLoot", &ChestController::DropLoot);
}

void ChestController::OnEnable()
{
    anim = GetComponent<uv::Animator>();
}

void ChestController::OpenChest()
{
    if (isOpen) return;
    SwitchOffInteraction();
    isOpen = true;
    if (auto* a = anim.Get()) a->Play("Chest_Open");
}

void ChestController::DropLoot()
{
    if (!loot) return;
    Drops::SpawnItems(loot->GetItems(), GetObject().Position(), GetObject().Scene(), true);
}

void ChestController::SwitchOffInteraction()
{
    for (InteractuableElement* element : GetObject().GetComponentsInChildren<InteractuableElement>(true)) {
        // Switched off while the player stands at it, the element would leave the use button on
        // screen for good: it only withdraws the button while it is active.
        if (element->isActive) element->UseButton(false);
        element->isActive = false;
    }
}
