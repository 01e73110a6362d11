#pragma once
// A layer number kept in content, read as -1 while it is negative (no layer).
#include <cstdint>

struct LayerEventSetting {
    int32_t layerID = 0;

    template <class V>
    void fields(V& v)
    {
        v("layerID", layerID);
    }
    int32_t GetLayerID() const { return layerID < 0 ? -1 : layerID; }
};
