#pragma once
// A cinematic behaviour that walks a character through waypoints (WaypointWalk). An enemy is held
// in its cinematic state for the walk (its own behaviour would fight the walk) and turned by its
// sprite; any other character is turned by its horizontal scale. The finish stops the walk and
// gives an enemy back the state it had.
#include <memory>
#include <vector>

#include "cinematics/CinematicBehaviour.h"
#include "cinematics/WaypointWalk.h"
#include "platform/core/handle.h"

class IEnemyState;

class MoveNpc : public BehaviourFields<MoveNpc> {
public:
    static constexpr const char* kTypeName = "MoveNpc";
    uv::ObjectRef NPC;
    std::vector<target> positions;

    template <class V>
    void fields(V& v)
    {
        v("NPC", NPC);
        v("positions", positions);
    }

    const char* TypeName() const override { return kTypeName; }
    void StartBehavior(CinematicController& controller) override;
    void FinishBehavior() override;

private:
    uv::RoutineHandle walk_;
    std::shared_ptr<IEnemyState> enemyState_;
    bool enemy_ = false;
};
