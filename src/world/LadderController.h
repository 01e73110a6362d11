#pragma once
// The ladder of a floor, spawned on the rock that hides it. While hidden, its range areas (one set
// per detection level of the player) drive the compass signal; once the rock breaks it is found:
// its exit area appears and the compass points to it.
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class LadderController : public uv::Component {
public:
    bool ladderFound = false;
    /// The exit area, inactive until the ladder is found.
    uv::ObjectRef ChangeFloor;
    /// The signal-range areas, one per detection level.
    std::vector<uv::ObjectRef> RangeLevels;

    template <class V>
    void fields(V& v)
    {
        v("ladderFound", ladderFound);
        v("ChangeFloor", ChangeFloor);
        v("RangeLevels", RangeLevels);
    }
    static void operations(uv::Operations<LadderController>& ops);

    /// The compass signal while the ladder is hidden: 0 turns the compass on with the far
    /// signal, 1 the middle, 2 the close signal, -1 turns it off; anything else is an error.
    void SetSignal(int i);
    /// Reveals the exit and turns the compass to the ladder.
    void LadderFound();
    /// Takes the ladder away: the exit area goes, the compass turns off, the ladder is destroyed.
    void RemoveLadder();

protected:
    /// Shows only the range areas of the player's detection level.
    void OnEnable() override;
};
