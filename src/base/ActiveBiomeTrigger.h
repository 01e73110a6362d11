#pragma once
// The detector of the lift marker on the biome-selection map: when the player points at an
// unlocked biome entry (the pointer over it, or the keyboard and gamepad focus on one of its
// floor buttons) the marker rides to that biome's stop over LiftTimer seconds. Only one ride runs
// at a time: a new target stops the current one where it is and starts from there.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

class BiomeSelectionController;

namespace uv {
class Selectable;
}

class ActiveBiomeTrigger : public uv::Component {
public:
    /// The running ride, or none.
    uv::RoutineHandle liftLerp;
    /// The marker object that rides the shaft.
    uv::ObjectRef Lift;
    /// The biome the marker went to last, or none.
    uv::Ref<BiomeSelectionController> lastBiome;
    /// Seconds per ride.
    float LiftTimer = 0.5f;

    template <class V>
    void fields(V& v)
    {
        v("Lift", Lift);
        v("lastBiome", lastBiome);
        v("LiftTimer", LiftTimer);
    }

    /// A biome entry came under the detector: an entry tagged "UI/BiomeSelection" that is
    /// unlocked and not lastBiome starts a ride to its LiftPosition and becomes lastBiome.
    void BiomeEntered(BiomeSelectionController& biome);
    /// Moves the marker from where it is to `dest`, a step every frame.
    uv::Routine LiftLerp(uv::Vec2 dest);
    /// True while a ride runs.
    bool Riding() const;

    /// The marker's position: its anchored position when it is a rect transform, else its local
    /// position.
    uv::Vec2 LiftAt() const;

    /// The detector of the map (canvas) that `member` belongs to, or none.
    static ActiveBiomeTrigger* Of(const uv::Object& member);

protected:
    /// Follows the keyboard and gamepad focus onto the entries.
    void Update() override;
    void OnDisable() override;

private:
    void PlaceLift(uv::Vec2 at);
    uv::Ref<uv::Selectable> focused_;
};
