/*
 * Translates between catalogue records and their list positions. The GetItem family goes through
 * Lookup and the GetId overloads through PositionOf, so the four lists follow the same rules. An
 * id from GetId leads back to the same record, except that 0 and -1 both read as none.
 */
#include "items/ItemDataBase.h"

#include "platform/core/log.h"

UV_REGISTER_COMPONENT(ItemDataBase);

namespace {

template <class T>
uv::AssetRef<T> Lookup(const std::vector<uv::AssetRef<T>>& list, int32_t id, const char* listName)
{
    if (id == 0) return {};
    // The negative test comes before the cast to an unsigned type. With 5 entries, ids 1 to 4 pass
    // and 5 is logged.
    if (id < 0 || static_cast<size_t>(id) >= list.size()) {
        uv::log::Error(std::string("ItemDataBase: id ") + std::to_string(id) + " is outside " + listName + " (" +
                       std::to_string(list.size()) + " entries); read as nothing");
        return {};
    }
    return list[static_cast<size_t>(id)];
}

template <class T>
int32_t PositionOf(const std::vector<uv::AssetRef<T>>& list, const T* record)
{
    // Null gives 0 without a search, which keeps "nothing" distinct from the -1 of an unlisted
    // record.
    if (record == nullptr) return 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == record) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

void ItemDataBase::Awake()
{
    init();
}

uv::AssetRef<Item> ItemDataBase::GetItem(int32_t id) const { return Lookup(ItemsDataBase, id, "ItemsDataBase"); }
uv::AssetRef<CharacterSkin> ItemDataBase::GetSkin(int32_t id) const { return Lookup(SkinDataBase, id, "SkinDataBase"); }
uv::AssetRef<Ulti> ItemDataBase::GetUlti(int32_t id) const { return Lookup(UltiDataBase, id, "UltiDataBase"); }
uv::AssetRef<PlayerPets> ItemDataBase::GetPet(int32_t id) const { return Lookup(PetsDataBase, id, "PetsDataBase"); }

int32_t ItemDataBase::GetId(const Item* item) const { return PositionOf(ItemsDataBase, item); }
int32_t ItemDataBase::GetId(const CharacterSkin* skin) const { return PositionOf(SkinDataBase, skin); }
int32_t ItemDataBase::GetId(const Ulti* ulti) const { return PositionOf(UltiDataBase, ulti); }
int32_t ItemDataBase::GetId(const PlayerPets* pet) const { return PositionOf(PetsDataBase, pet); }
