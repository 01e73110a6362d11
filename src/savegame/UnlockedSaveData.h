#pragma once
// The saved unlocks: catalogue ids of the skins, ultimate abilities and pets, in unlock order, and
// the ids of the ones the player wears (0: none chosen; a save from before they were kept has none).
#include <cstdint>
#include <vector>

struct UnlockedSaveData {
    std::vector<int32_t> SkinsID;
    std::vector<int32_t> UltisID;
    std::vector<int32_t> PetsID;
    int32_t ActSkinID = 0;
    int32_t ActUltiID = 0;
    int32_t ActPetID = 0;

    template <class V>
    void fields(V& v)
    {
        v("SkinsID", SkinsID);
        v("UltisID", UltisID);
        v("PetsID", PetsID);
        v("ActSkinID", ActSkinID);
        v("ActUltiID", ActUltiID);
        v("ActPetID", ActPetID);
    }
};
