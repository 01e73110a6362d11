#pragma once
// The autoplay bot: plays the game like a player with a gamepad. From the main menu it goes on with
// the saved game (resuming an interrupted run) or starts a new one, walks through the base to the
// lift, picks the deepest floor it may start at and rides down; back at the base after its run (a
// death and the death screen's control, or the bottom of the biome) it stops. In the mine it plays
// like this: It sees what the camera shows
// (FloorView), remembers what it saw (RockChoice) and acts only through its own injected pad: it
// walks the navigation grid's path with the left stick to the best rock it knows (where the
// compass signal was strongest first), holds Mine against it until it breaks, learns which kinds of
// rock its pickaxe cannot crack, fights enemies that come close or hurt it with the gun (backing
// off while shooting, and away from them while out of breath), and once the ladder shows walks
// into its exit and presses Use. A target that shows no progress for a few seconds is given up for
// another. It prints one line per floor and a summary when the run ends (Finish), the player
// dies or the ladder of the last floor ends the run, then a line once it is back at the base (and
// it asks the game loop to end).
#include <string>
#include <vector>

#include "bot/BotPad.h"
#include "bot/BotReport.h"
#include "bot/FloorView.h"
#include "bot/MenuPilot.h"
#include "bot/RockChoice.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class PlayerManager;

class AutoplayBot : public uv::Component {
public:
    /// Enemies closer than this (world units) are fought: about the gun's reach.
    float fightRange = 5.5f;
    /// After a hit, enemies this close are fought (a turret shoots from farther than it is seen).
    float hurtFightRange = 9;
    /// Mine is held within this distance of the target rock.
    float mineReach = 1.1f;
    /// The same for big rocks.
    float bigMineReach = 1.6f;
    /// Seconds without progress before a target is given up.
    float stuckSeconds = 4;
    /// Seconds of swings in reach that leave a rock untouched before its kind counts as too hard.
    float hardSeconds = 3;
    /// Seconds of fighting one enemy that does not hurt back before it is left alone for a while.
    float giveUpFight = 6;

    template <class V>
    void fields(V& v)
    {
        v("fightRange", fightRange);
        v("hurtFightRange", hurtFightRange);
        v("mineReach", mineReach);
        v("bigMineReach", bigMineReach);
        v("stuckSeconds", stuckSeconds);
        v("hardSeconds", hardSeconds);
        v("giveUpFight", giveUpFight);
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
    /// The main menu: Continue when a save exists (and Resume when it offers one), else New game.
    void MenuStep();
    /// The base: the lift, the deepest floor button it may use, Confirm; after a run, the end.
    void BaseStep(PlayerManager& pm);
    /// Dead: the summary once, then the death screen's control.
    void DeadStep();
    /// Prints the summary line (once).
    void Summary();
    /// Notes a floor change and what broke or died since the last frame.
    void Track(const FloorView& view, int floor, int health);
    const SeenEnemy* Foe(uv::Vec2 player, const FloorView& view);
    void Fight(uv::Vec2 player, const SeenEnemy& enemy);
    /// No wall and no rock seen between the player and the enemy.
    bool ClearShot(uv::Vec2 player, uv::Vec2 enemy);
    void UseExit(uv::Vec2 player, uv::Vec2 exit);
    void Mine(uv::Vec2 player, const FloorView& view);
    /// Walks towards where the compass points, for a found ladder out of view.
    void FollowCompass(uv::Vec2 player, float heading);
    /// Walks to the nearest part of the floor no view has shown yet.
    void Explore(uv::Vec2 player, const FloorView& view);
    /// True once the stick has been pushed for most of a second without the player moving.
    bool Stuck(uv::Vec2 player);
    /// True once the player has got nowhere for a few seconds.
    bool Blocked(uv::Vec2 player);
    /// Pushes the stick along the grid path to `goal`.
    void WalkTo(uv::Vec2 player, uv::Vec2 goal, float scale = 1);
    void NewTarget(const RockChoice::Known& rock, uv::Vec2 player);
    double Now() const;

    BotPad pad_;
    MenuPilot menu_;
    bool inMine_ = false;
    bool summaryPrinted_ = false;
    double liftUseAt_ = 0;
    FloorTally tally_;
    RockChoice rocks_;
    int descended_ = 0;
    bool finished_ = false;
    RunEnd end_ = RunEnd::TimeUp;
    int refusedUses_ = 0;
    uv::Ref<OreController> target_;
    std::vector<IEnemyEntity*> alive_;
    IEnemyEntity* foe_ = nullptr;
    double foeSince_ = 0;
    IEnemyEntity* ignored_ = nullptr;
    double ignoreUntil_ = 0;
    double floorStart_ = 0;
    double progressAt_ = 0;
    float bestDistance_ = 0;
    int lastHealth_ = 0;
    double swingingFor_ = 0;
    int rockHealth_ = 0;
    bool winded_ = false;
    bool gunInHand_ = false;
    bool exitSeen_ = false;
    double hitAt_ = 0;
    double hurtAt_ = -100;
    double restUntil_ = 0;
    double refireAt_ = 0;
    uv::Vec2 stillAt_;
    double stillSince_ = 0;
    uv::Vec2 stuckAt_;
    double stuckSince_ = 0;
    double sidestepUntil_ = 0;
    float sidestepSide_ = 1;
    double nextUse_ = 0;
    double sampleAt_ = 0;
    uv::Vec2 pathGoal_;
    std::vector<uv::Vec2> corners_;
    double pathAt_ = -1;
};
