#pragma once
// The skins, ultimate abilities and pets the player has unlocked, for the whole run, and the one of
// each the player wears now (the player object takes them on as it is made, so they outlive the
// scene). The save manager fills the lists when a game is loaded and reads them back when it saves;
// each record is listed once, in the order it was unlocked.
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
    /// What the player wears now (none: the player template's own).
    uv::AssetRef<CharacterSkin> EquippedSkin;
    uv::AssetRef<Ulti> EquippedUlt;
    uv::AssetRef<PlayerPets> EquippedPet;

    template <class V>
    void fields(V& v)
    {
        v("UnlockedSkin", UnlockedSkin);
        v("UnlockedUlt", UnlockedUlt);
        v("UnlockedPets", UnlockedPets);
        v("EquippedSkin", EquippedSkin);
        v("EquippedUlt", EquippedUlt);
        v("EquippedPet", EquippedPet);
    }

    /// Each adds the record unless its list already holds that very record (or it is none).
    void AddSkin(const uv::AssetRef<CharacterSkin>& skin);
    void AddUlti(const uv::AssetRef<Ulti>& ulti);
    void AddPlayerPets(const uv::AssetRef<PlayerPets>& pet);

    /// True when the list holds that very record.
    bool HasSkin(const CharacterSkin* skin) const;
    bool HasUlti(const Ulti* ulti) const;
    bool HasPet(const PlayerPets* pet) const;

    /// The unlocked record after `now` in unlock order, wrapping round (the first when `now` is not
    /// in the list); none when nothing is unlocked. What the bag's Change button puts on.
    uv::AssetRef<CharacterSkin> NextSkin(const CharacterSkin* now) const;
    uv::AssetRef<Ulti> NextUlti(const Ulti* now) const;
    uv::AssetRef<PlayerPets> NextPet(const PlayerPets* now) const;

    /// Forgets every unlock and choice (a new game).
    void ClearUnlocks();

protected:
    void Awake() override { init(); }
};
