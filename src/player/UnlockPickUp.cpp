/*
 * Gives the player one unlock on touch, shows a localized notice and removes the pick-up.
 * OnTriggerEnter filters the contact and calls Unlock, which stores the item and returns the line
 * to show, or an empty string when nothing was unlocked.
 */
#include "player/UnlockPickUp.h"

#include "input/InputManager.h"
#include "items/PlayerUnlocks.h"
#include "localization/Text.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(UnlockPickUp);

std::string UnlockPickUp::Unlock() const
{
    PlayerUnlocks* unlocks = PlayerUnlocks::current();
    if (unlocks == nullptr) {
        uv::log::Warn("UnlockPickUp: no PlayerUnlocks; nothing is unlocked");
        return "";
    }
    std::string name;
    bool had = false;
    // Only the first one set counts, in the order skin, ability, pet. Ownership is asked before
    // adding, as afterwards the answer could not tell a new item from an old one.
    if (Skin) {
        had = unlocks->HasSkin(Skin.get());
        unlocks->AddSkin(Skin);
        name = Skin->Name;
    } else if (Ability) {
        had = unlocks->HasUlti(Ability.get());
        unlocks->AddUlti(Ability);
        name = Ability->Name;
    } else if (Pet) {
        had = unlocks->HasPet(Pet.get());
        unlocks->AddPlayerPets(Pet);
        name = Pet->Name;
    } else {
        uv::log::Warn("UnlockPickUp '" + GetObject().Name() + "': holds nothing to unlock");
        return "";
    }
    using Corvanel::Localization::Format;
    using Corvanel::Localization::Text;
    return Format(Text(had ? "item.already_unlocked" : "item.unlocked"), {Text(name)});
}

void UnlockPickUp::OnTriggerEnter(uv::Collider& other)
{
    if (taken_ || !other.CompareTag(Tags::PlayerHitBox)) return;
    // Set first, so that a further contact cannot unlock again.
    taken_ = true;
    const std::string line = Unlock();
    uv::log::Info("UnlockPickUp: " + line);
    if (InputManager* input = InputManager::current(); input != nullptr && !line.empty()) input->ShowNotice(line);
    GetObject().GetWorld().Destroy(&GetObject());
}
