#pragma once
// The close button of the biome selection: the same as Cancel, the player walks in the base again.
#include "platform/content/registry.h"
#include "platform/core/component.h"

class BiomeSelectionClose : public uv::Component {
public:
    template <class V>
    void fields(V&)
    {
    }
    static void operations(uv::Operations<BiomeSelectionClose>& ops);

    /// Closes the selection of the current player (nothing without one).
    void Close();
};
