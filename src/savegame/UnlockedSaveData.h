#pragma once
// The saved unlocks: catalogue ids of the skins, ultimate abilities and pets, in unlock order.
#include <cstdint>
#include <vector>

struct UnlockedSaveData {
    std::vector<int32_t> SkinsID;
    std::vector<int32_t> UltisID;
    std::vector<int32_t> PetsID;

    template <class V>
    void fields(V& v)
    {
        v("SkinsID", SkinsID);
        v("UltisID", UltisID);
        v("PetsID", PetsID);
    }
};
