#pragma once
// Internal: the names of the physics layers and which pairs of layers meet, as read from the
// layers file described in physics.h.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/content/fields.h"
#include "platform/physics/physics.h"

namespace uv {

class LayerTable {
public:
    /// Every layer meets every layer; no names.
    LayerTable();
    /// Reads a layers file's JSON; throws ContentError naming `file` and the place.
    static LayerTable Parse(const Json& j, const std::string& file);

    bool Collide(int a, int b) const { return ((masks_[Index(a)] >> Index(b)) & 1u) != 0; }
    /// The layers that layer `a` meets.
    LayerMask MaskOf(int a) const { return masks_[Index(a)]; }
    void Set(int a, int b, bool collide);
    /// The layer named `name`, or -1.
    int Find(std::string_view name) const;
    const std::string& Name(int layer) const { return names_[Index(layer)]; }

private:
    static size_t Index(int layer) { return static_cast<size_t>(layer & 31); }
    std::array<std::string, kLayerCount> names_;
    std::array<LayerMask, kLayerCount> masks_;
};

}  // namespace uv
