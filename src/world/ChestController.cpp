#include "world/ChestController.h"

#include "platform/content/registry.h"
#include "world/InteractuableElement.h"

UV_REGISTER_COMPONENT(ChestController);

void ChestController::operations(uv::Operations<ChestController>& ops)
{
    ops.Add("OpenChest", &ChestController::OpenChest);
    ops.Add("DropLoot", &ChestController::DropLoot);
    ops.Add("ShowOpened", &ChestController::ShowOpened);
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

void ChestController::ShowOpened()
{
    if (isOpen) return;
    SwitchOffInteraction();
    isOpen = true;
    // A secret's hook may run before this chest's own activation has taken its animator.
    if (!anim) anim = GetComponent<uv::Animator>();
    if (auto* a = anim.Get()) a->Play("Chest_Empty");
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
