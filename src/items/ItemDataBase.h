#pragma once
// The catalogue: the complete lists of items, skins, ultimate abilities and pets, and the small
// integer ids the save file stores for them. A record's id is its position in its list, so the
// order of each list is part of the save format: append new records, never reorder. Id 0 means
// nothing; position 0 of every list holds a placeholder that no lookup hands out.
#include <cstdint>
#include <string>
#include <vector>

#include "flow/SingletonManager.h"
#include "items/CharacterSkin.h"
#include "items/Item.h"
#include "items/PlayerPets.h"
#include "items/Ulti.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"

class ItemDataBase : public SingletonManager<ItemDataBase> {
public:
    std::vector<uv::AssetRef<Item>> ItemsDataBase;
    std::vector<uv::AssetRef<CharacterSkin>> SkinDataBase;
    std::vector<uv::AssetRef<Ulti>> UltiDataBase;
    std::vector<uv::AssetRef<PlayerPets>> PetsDataBase;

    template <class V>
    void fields(V& v)
    {
        v("ItemsDataBase", ItemsDataBase);
        v("SkinDataBase", SkinDataBase);
        v("UltiDataBase", UltiDataBase);
        v("PetsDataBase", PetsDataBase);
    }

    /// The record with this id; none for 0. An id that is negative or past the end of its list
    /// (only a damaged save holds one) gives none as well, with a log line.
    uv::AssetRef<Item> GetItem(int32_t id) const;
    uv::AssetRef<CharacterSkin> GetSkin(int32_t id) const;
    uv::AssetRef<Ulti> GetUlti(int32_t id) const;
    uv::AssetRef<PlayerPets> GetPet(int32_t id) const;

    /// 0 for none; otherwise the first position of that very record in its list, or -1 when the
    /// list does not hold it (the save stores -1 as it is).
    int32_t GetId(const Item* item) const;
    int32_t GetId(const CharacterSkin* skin) const;
    int32_t GetId(const Ulti* ulti) const;
    int32_t GetId(const PlayerPets* pet) const;
    template <class T>
    int32_t GetId(const uv::AssetRef<T>& record) const
    {
        return GetId(record.get());
    }

protected:
    void Awake() override;
};
