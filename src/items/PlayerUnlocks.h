#pragma once
// The skins, ultimate abilities and pets the player has unlocked, for the whole run. The save
// manager fills the lists when a game is loaded and reads them back when it saves; each record is
// listed once, in the order it was unlocked.
#include <vector>

#include "flow/SingletonManager.h"
#include "items/CharacterSkin.h"
#include "items/PlayerPets.h"
#include "items/Ulti.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"

class PlayerUnlocks : public SingletonManager<PlayerUnlocks> {
public:
    std::vector<uv::AssetRef<CharacterSkin>> UnlockedSkin;
    std::vector<uv::AssetRef<Ulti>> UnlockedUlt;
    std::vector<uv::AssetRef<PlayerPets>> UnlockedPets;

    template <class V>
    void fields(V& v)
    {
        v("UnlockedSkin", UnlockedSkin);
        v("UnlockedUlt", UnlockedUlt);
        v("UnlockedPets", UnlockedPets);
    }

    /// Each adds the record unless its list already holds that very record (or it is none).
    void AddSkin(const uv::AssetRef<CharacterSkin>& skin);
    void AddUlti(const uv::AssetRef<Ulti>& ulti);
    void AddPlayerPets(const uv::AssetRef<PlayerPets>& pet);

    /// Forgets every unlock (a new game).
    void ClearUnlocks();

protected:
    void Awake() override { init(); }
};
