#pragma once
// One biome entry on the lift's shaft: it locks, shadows or opens itself from the level progress
// each time it is shown (a biome without floors stays locked), and tells the lift marker when the player points at it.
#include <cstdint>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"

class BiomeSelectionController : public uv::Component, public uv::PointerEnterHandler {
public:
    /// Where the lift marker stops for this biome: its anchored position in the shaft (or its
    /// local position when the marker is not a rect transform).
    uv::Vec2 LiftPosition;
    int32_t BiomeIndex = 0;
    /// The darkness over a biome not yet reached.
    uv::ObjectRef TunelShadow;
    /// The lock cover.
    uv::ObjectRef Locked;
    /// False for a biome the game has no floors for yet: it stays locked however far the player got.
    bool HasFloors = true;
    bool isUnlocked = false;
    bool isLast = false;
    bool isSelected = false;

    template <class V>
    void fields(V& v)
    {
        v("LiftPosition", LiftPosition);
        v("BiomeIndex", BiomeIndex);
        v("TunelShadow", TunelShadow);
        v("Locked", Locked);
        v("HasFloors", HasFloors);
        v("isUnlocked", isUnlocked);
        v("isLast", isLast);
        v("isSelected", isSelected);
    }
    static void operations(uv::Operations<BiomeSelectionController>& ops);

    /// Hides (true) or shows (false) the shadow.
    void SetShadow(bool b);
    /// Hides (true) or shows (false) the lock cover.
    void SetUnclocked(bool b);

    /// The pointer over the entry moves the lift marker to it (when it is unlocked).
    void OnPointerEnter(uv::PointerEvent& event) override;

protected:
    void OnEnable() override;
};
