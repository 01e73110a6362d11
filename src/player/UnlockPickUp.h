#pragma once
// A relic lying in the mine (from a chest) that unlocks a skin, an ultimate ability or a pet when
// the player's hit box touches it: the record joins PlayerUnlocks, a short line says what it was,
// and the relic is gone. The player puts it on from the bag. One already unlocked is said so and
// taken all the same.
#include <string>

#include "items/CharacterSkin.h"
#include "items/PlayerPets.h"
#include "items/Ulti.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"

class UnlockPickUp : public uv::Component {
public:
    uv::AssetRef<CharacterSkin> Skin;
    uv::AssetRef<Ulti> Ability;
    uv::AssetRef<PlayerPets> Pet;

    template <class V>
    void fields(V& v)
    {
        v("Skin", Skin);
        v("Ability", Ability);
        v("Pet", Pet);
    }

    /// Unlocks what the relic holds; the line it shows, in the player's language ("" when it holds
    /// nothing or there is no unlock list).
    std::string Unlock() const;

    void OnTriggerEnter(uv::Collider& other) override;

private:
    bool taken_ = false;
};
