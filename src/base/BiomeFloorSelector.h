#pragma once
// One floor button of a biome entry: a starting floor of the biome (one of its forced floors).
// Each time it is shown it locks itself while the level progress has not reached TargetFloor,
// and its click runs IfLocked or IfUnlocked accordingly. The unlocked hook is where the scene
// wires SetFloor, SetScene and the confirmation panel.
#include <cstdint>
#include <string_view>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class BiomeFloorSelector : public uv::Component {
public:
    /// The hint of a locked floor, "{0}" standing for TargetFloor.
    static constexpr std::string_view kLockedHint = "lift.reach_floor_first";

    /// Build index of the biome's scene.
    int32_t scene = 0;
    /// The floor number shown, and the LastFloor needed to start there.
    int32_t TargetFloor = 0;
    /// The entry of the biome's forced floors the run starts at.
    int32_t FixedFloorIndex = 0;
    uv::Ref<uv::Image> ButtonImage;
    uv::Ref<uv::Button> FloorButton;
    /// The lock over the button.
    uv::ObjectRef Locked;
    uv::Ref<uv::Label> FloorNumber;
    uv::EventHook IfLocked;
    uv::EventHook IfUnlocked;

    template <class V>
    void fields(V& v)
    {
        v("scene", scene);
        v("TargetFloor", TargetFloor);
        v("FixedFloorIndex", FixedFloorIndex);
        v("ButtonImage", ButtonImage);
        v("FloorButton", FloorButton);
        v("Locked", Locked);
        v("FloorNumber", FloorNumber);
        v("IfLocked", IfLocked);
        v("IfUnlocked", IfUnlocked);
    }
    static void operations(uv::Operations<BiomeFloorSelector>& ops);

    /// Chooses this floor as the start of the next run (TargetFixedFloor and TargetFloor of the
    /// level progress) and puts its number on the confirmation panel.
    void SetFloor();
    /// Points the confirmation panel's scene change at this biome's scene.
    void SetScene();
    /// Tells the player, on the canvas's BaseMessage, which floor opens this one (what the locked
    /// hook shows).
    void ShowLockedHint();
    /// True when the last showing found the floor locked.
    bool IsLocked() const { return locked_; }

protected:
    void OnEnable() override;

private:
    bool locked_ = false;
};
