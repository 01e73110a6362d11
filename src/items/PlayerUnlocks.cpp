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

}  // namespace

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
}
