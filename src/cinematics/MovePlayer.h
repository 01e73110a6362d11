#pragma once
// A cinematic behaviour that walks the player through waypoints (WaypointWalk), turning it towards
// each one; the finish stops the walk wherever it is.
#include <vector>

#include "cinematics/CinematicBehaviour.h"
#include "cinematics/WaypointWalk.h"

class MovePlayer : public BehaviourFields<MovePlayer> {
public:
    static constexpr const char* kTypeName = "MovePlayer";
    std::vector<target> positions;

    template <class V>
    void fields(V& v)
    {
        v("positions", positions);
    }

    const char* TypeName() const override { return kTypeName; }
    void StartBehavior(CinematicController& controller) override;
    void FinishBehavior() override;

private:
    uv::RoutineHandle walk_;
};
