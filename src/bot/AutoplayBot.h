#pragma once
// The autoplay bot: plays the mine like a player with a gamepad. It looks at the floor it stands
// on (rocks, enemies, the exit of a found ladder) and acts only through its own injected pad: it
// walks the navigation grid's path with the left stick to the nearest standing rock (ladder
// candidates first), holds Mine against it until it breaks, fights enemies that come close with
// Attack held (it swaps the sword for the gun at the first fight and backs off while shooting),
// and once an exit area is open walks into it and presses Use. A target that shows
// no progress for a few seconds is given up for another. It prints one line per floor and a
// summary when the run ends (Finish) or the player dies (then it asks the game loop to end).
#include <string>
#include <vector>

#include "bot/BotPad.h"
#include "bot/BotReport.h"
#include "bot/FloorView.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

class AutoplayBot : public uv::Component {
public:
    /// Enemies closer than this (world units) are fought.
    float fightRange = 3;
    /// Mine is held within this distance of the target rock.
    float mineReach = 1.1f;
    /// Seconds without progress before a target is given up.
    float stuckSeconds = 4;

    template <class V>
    void fields(V& v)
    {
        v("fightRange", fightRange);
        v("mineReach", mineReach);
        v("stuckSeconds", stuckSeconds);
    }

    /// Prints the summary (once): called by the game loop when the run ends.
    void Finish();
    /// Floors gone down so far.
    int FloorsDescended() const { return descended_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Print(const std::string& line);
    /// Notes a floor change and what broke or died since the last frame.
    void Track(const FloorView& view, int floor, int health);
    void Fight(uv::Vec2 player, const SeenEnemy& enemy);
    void UseExit(uv::Vec2 player, uv::Vec2 exit);
    void Mine(uv::Vec2 player, const FloorView& view);
    /// Pushes the stick along the grid path to `goal`.
    void WalkTo(uv::Vec2 player, uv::Vec2 goal, float scale = 1);
    const SeenRock* PickRock(uv::Vec2 player, const FloorView& view);
    double Now() const;

    BotPad pad_;
    FloorTally tally_;
    int descended_ = 0;
    bool finished_ = false;
    bool died_ = false;
    uv::Ref<OreController> target_;
    std::vector<uv::Ref<OreController>> skipped_;
    std::vector<uv::Ref<OreController>> standing_;
    std::vector<IEnemyEntity*> alive_;
    double floorStart_ = 0;
    double progressAt_ = 0;
    float bestDistance_ = 0;
    int lastHealth_ = 0;
    bool winded_ = false;
    bool gunInHand_ = false;
    double hitAt_ = 0;
    double restUntil_ = 0;
    double nextUse_ = 0;
    uv::Vec2 pathGoal_;
    std::vector<uv::Vec2> corners_;
    double pathAt_ = -1;
};
