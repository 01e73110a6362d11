/*
 * Keeps the unlock lists free of duplicates and steps through them in order. The public methods
 * for skins, ultimate abilities and pets share three templates: AddOnce, Holds and After. Records
 * are compared by address, so two records with equal contents are still different unlocks. Adding
 * or stepping leaves the equipped choice as it is; the caller has to store what a Next method
 * returns.
 */
#include "items/PlayerUnlocks.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

UV_REGISTER_COMPONENT(PlayerUnlocks);

namespace {

template <class T>
void AddOnce(std::vector<uv::AssetRef<T>>& list, const uv::AssetRef<T>& record, const char* listName)
{
    if (!record) {
        uv::log::Warn(std::string("PlayerUnlocks: asked to add nothing to ") + listName + "; ignored");
        return;
    }
    const bool held = std::any_of(list.begin(), list.end(),
                                  [&](const uv::AssetRef<T>& entry) { return entry.get() == record.get(); });
    if (!held) list.push_back(record);
}

template <class T>
bool Holds(const std::vector<uv::AssetRef<T>>& list, const T* record)
{
    // The null test comes first, so asking for no record is false even if the list holds an empty
    // reference.
    return record != nullptr && std::any_of(list.begin(), list.end(),
                                             [&](const uv::AssetRef<T>& entry) { return entry.get() == record; });
}

template <class T>
uv::AssetRef<T> After(const std::vector<uv::AssetRef<T>>& list, const T* now)
{
    if (list.empty()) return {};
    for (size_t i = 0; i < list.size(); ++i) {
        // With 3 entries, index 2 gives (2 + 1) % 3 = 0, the first again. A single entry is
        // followed by itself.
        if (list[i].get() == now) return list[(i + 1) % list.size()];
    }
    return list.front();
}

}  // namespace

bool PlayerUnlocks::HasSkin(const CharacterSkin* skin) const { return Holds(UnlockedSkin, skin); }
bool PlayerUnlocks::HasUlti(const Ulti* ulti) const { return Holds(UnlockedUlt, ulti); }
bool PlayerUnlocks::HasPet(const PlayerPets* pet) const { return Holds(UnlockedPets, pet); }

uv::AssetRef<CharacterSkin> PlayerUnlocks::NextSkin(const CharacterSkin* now) const { return After(UnlockedSkin, now); }
uv::AssetRef<Ulti> PlayerUnlocks::NextUlti(const Ulti* now) const { return After(UnlockedUlt, now); }
uv::AssetRef<PlayerPets> PlayerUnlocks::NextPet(const PlayerPets* now) const { return After(UnlockedPets, now); }

void PlayerUnlocks::AddSkin(const uv::AssetRef<CharacterSkin>& skin)
{
    AddOnce(UnlockedSkin, skin, "UnlockedSkin");
}

void PlayerUnlocks::AddUlti(const uv::AssetRef<Ulti>& ulti)
{
    AddOnce(UnlockedUlt, ulti, "UnlockedUlt");
}

void PlayerUnlocks::AddPlayerPets(const uv::AssetRef<PlayerPets>& pet)
{
    AddOnce(UnlockedPets, pet, "UnlockedPets");
}

void PlayerUnlocks::ClearUnlocks()
{
    UnlockedSkin.clear();
    UnlockedUlt.clear();
    UnlockedPets.clear();
    // The choices go with the lists, otherwise a record that is no longer unlocked would stay
    // equipped.
    EquippedSkin = {};
    EquippedUlt = {};
    EquippedPet = {};
}
