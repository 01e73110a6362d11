#pragma once
// A chest of the mine. The player opens it through its interactable element (the use button);
// it opens once, playing "Chest_Open", and that animation calls DropLoot at the moment the lid is
// up, which spawns a roll of the chest's drop table at the chest. A chest found open on an earlier
// visit (a secret's cache) is shown open and empty with ShowOpened.
#include "platform/animation/animation.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "world/Drops.h"

class ChestController : public uv::Component {
public:
    uv::AssetRef<Drops> loot;
    /// Taken from the chest's object on activation.
    uv::Ref<uv::Animator> anim;
    bool isOpen = false;

    template <class V>
    void fields(V& v)
    {
        v("loot", loot);
        v("isOpen", isOpen);
    }
    static void operations(uv::Operations<ChestController>& ops);

    /// Opens the chest once: the interactable element withdraws the use button and stops reacting
    /// to the player, then "Chest_Open" plays. An open chest ignores it.
    void OpenChest();
    /// Spawns `loot.GetItems()` at the chest, logging each entry.
    void DropLoot();
    /// Shows the chest as already opened and emptied, with no loot: the interactable element stops
    /// reacting and "Chest_Empty" plays. An open chest ignores it.
    void ShowOpened();

protected:
    void OnEnable() override;

private:
    void SwitchOffInteraction();
};
