#pragma once
// The autoplay bot: plays the game like a player with a gamepad. From the main menu it goes on with
// the saved game (resuming an interrupted run) or starts a new one. In the base it walks to the
// shopkeeper, presses Use and trades (StorePilot): all its ore and spent pickaxes sold, the next
// pickaxe bought when the gold pays for it, else health potions up to three; a pickaxe bought is put
// in the pickaxe slot in the bag (BagPilot). Then it walks to the lift, picks the deepest floor it
// may start at and rides down. A run ends with a death (the death screen's control brings it back),
// at the bottom of the biome, or given up through the pause menu's "Return to base" to keep what it
// carries (RunPlan: health low without a potion, ore enough for the next pickaxe, the bag full, or
// a number of floors); then it plays again, until the time ends or
// its stop rule holds (StopRule).
// In the mine it plays like this: It sees what the camera shows
// (FloorView), remembers what it saw (RockChoice) and acts only through its own injected pad: it
// walks the navigation grid's path with the left stick to the best rock it knows (where the
// compass signal was strongest first), holds Mine against it until it breaks, learns which kinds of
// rock its pickaxe cannot crack, fights enemies that come close or hurt it with the gun (backing
// off while shooting, and away from them while out of breath), drinks a health potion from the bag
// when hurt and on new floors, and once the ladder shows walks into its exit and presses Use. A
// target that shows no progress for a few seconds is given up for another. It prints one line per
// floor, a summary when each run ends, a line once it is back at the base, one per store visit and
// bag job, one per use of its ability, one when it has not moved for half a minute (StillWatch) and
// one when it stops.
// With enemies crowding it and its ability ready, it pulls the right trigger (UltiChoice). In a
// cinematic or a conversation it presses the dialog button until it ends (CinematicPilot).
#include <string>
#include <vector>

#include "bot/BagPilot.h"
#include "bot/BossPilot.h"
#include "bot/BotPad.h"
#include "bot/BotReport.h"
#include "bot/CinematicPilot.h"
#include "bot/FloorView.h"
#include "bot/MenuPilot.h"
#include "bot/RockChoice.h"
#include "bot/RunPlan.h"
#include "bot/StillWatch.h"
#include "bot/StopRule.h"
#include "bot/StorePilot.h"
#include "bot/UltiChoice.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class Item;
struct BossView;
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
    /// A run is given up at this health or less without a potion; a potion is drunk at `healBelow`.
    int lowHealth = 2;
    int healBelow = 4;
    /// Floors gone down in one run before it is given up (0: no limit).
    int floorsPerRun = 6;
    /// When the ability is used: enemies that crowd the player (UltiChoice).
    UltiChoice ulti;
    /// When the bot stops at the base and ends the game (no rule: it plays until the time ends).
    StopRule stop;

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
        v("lowHealth", lowHealth);
        v("healBelow", healBelow);
        v("floorsPerRun", floorsPerRun);
        v("ultiRange", ulti.radius);
        v("ultiCrowd", ulti.crowd);
    }

    /// Prints the summary of the run under way, or the line of the stop at the base (once): called
    /// by the game loop when the game ends.
    void Finish();
    /// Floors gone down in the run under way or the last one.
    int FloorsDescended() const { return descended_; }
    /// Runs begun so far.
    int Runs() const { return runs_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Print(const std::string& line);
    /// The main menu: Continue when a save exists (and Resume when it offers one), else New game.
    void MenuStep();
    /// The base: back from a run, the store, the bag, then the lift, the deepest floor button it may
    /// use and Confirm.
    void BaseStep(PlayerManager& pm);
    /// Back at the base from a run: its lines.
    void Arrive(PlayerManager& pm);
    /// Walks to the shopkeeper and presses Use; true once the store is open.
    bool ToStore(PlayerManager& pm);
    /// After the store and the bag: the lift, or the end when the runs are done.
    void AfterStore(PlayerManager& pm);
    void ToLift(PlayerManager& pm);
    /// Walks into a lift and presses Use.
    void UseLift(uv::Vec2 player, uv::Vec2 lift);
    /// A new run: the counters of the last one cleared.
    void StartRun(PlayerManager& pm);
    /// In the mine, before fighting and mining: giving the run up and the bag. True when it acted.
    bool RunChoices(PlayerManager& pm);
    /// The pause menu and its "Return to base".
    void LeaveStep(PlayerManager& pm);
    /// "the bot stops at the base with ...", and the game is asked to end.
    void Stop(PlayerManager& pm);
    /// Dead: the summary once, then the death screen's control.
    void DeadStep();
    /// Prints the summary line (once).
    void Summary();
    /// Notes a floor change and what broke or died since the last frame.
    void Track(const FloorView& view, int floor, int health);
    /// The ability when enemies crowd the player: the right trigger, pulled again until the
    /// ability starts ("ability: NAME on floor N" once it does). True while it is about that.
    bool UseUlti(PlayerManager& pm, uv::Vec2 player, const FloorView& view);
    const SeenEnemy* Foe(uv::Vec2 player, const FloorView& view);
    void Fight(PlayerManager& pm, uv::Vec2 player, const SeenEnemy& enemy);
    /// Holds the attack, pressed anew now and then.
    void HoldFire();
    /// Swaps to the gun when another weapon is in hand; true when it pressed the swap.
    bool GunInHand(PlayerManager& pm);
    /// The boss's arena (AutoplayBoss.cpp): up to the boss, the fight (BossPilot), then the chest
    /// and the lift back. True while there is a boss in the scene.
    bool BossStep(PlayerManager& pm, uv::Vec2 player);
    /// The fight itself: the gun while it has shots, the ammunition lying about when they run
    /// short, the sword once they are gone.
    void BossFight(PlayerManager& pm, uv::Vec2 player, const BossView& view);
    /// The end of the fight, won or lost: its line, once.
    void BossOver(bool won, int health);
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

    enum class Visit { ToStore, InStore, Equip, ToLift };

    /// Through cinematics and conversations: the dialog button.
    CinematicPilot cinematic_;
    BossPilot bossPilot_;
    /// When the fight began (negative: not yet), and whether its end was told.
    double bossSince_ = -1;
    bool bossTold_ = false;
    /// After the fight: when the chest was last used and until when the loot is gathered.
    double chestUseAt_ = 0;
    double lootUntil_ = -1;
    /// Shots left in the gun's magazine when it was last in hand.
    int gunAmmo_ = 0;
    BotPad pad_;
    /// Says when the player has not moved for a long stretch (a stuck bot).
    StillWatch still_;
    MenuPilot menu_;
    StorePilot store_;
    BagPilot bag_;
    Visit visit_ = Visit::ToStore;
    double visitAt_ = 0;
    double storeUseAt_ = 0;
    double pauseAt_ = 0;
    int runs_ = 0;
    bool leaving_ = false;
    LeaveReason leaveReason_ = LeaveReason::Stay;
    /// What the store showed last: the next pickaxe's price and the tax.
    int goalPrice_ = 0;
    float tax_ = 0;
    /// False once Use in the bag did nothing with a potion: potions do not count then.
    bool drinkWorks_ = true;
    bool freshFloor_ = false;
    int goldAtRunStart_ = 0;
    double runStart_ = 0;
    double swapAt_ = 0;
    bool inMine_ = false;
    bool summaryPrinted_ = false;
    /// The death screen of this run has been seen (its line printed).
    bool deathScreenSeen_ = false;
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
    /// Enemies left alone after a long fight without an end, and until when.
    struct Ignored {
        const IEnemyEntity* enemy;
        double until;
    };
    std::vector<Ignored> ignored_;
    double floorStart_ = 0;
    double progressAt_ = 0;
    float bestDistance_ = 0;
    int lastHealth_ = 0;
    double swingingFor_ = 0;
    int rockHealth_ = 0;
    bool winded_ = false;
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
    /// Where the player last got somewhere while walking, since when, and the way back off when
    /// it is wedged there.
    uv::Vec2 wedgedAt_;
    double wedgedSince_ = 0;
    uv::Vec2 backOff_;
    double backOffUntil_ = 0;
    double nextUse_ = 0;
    /// The ability asked for and not seen starting yet: since when, the last pull, its name.
    bool ultiAsked_ = false;
    double ultiAskedAt_ = 0;
    double ultiPulledAt_ = 0;
    std::string ultiName_;
    double sampleAt_ = 0;
    uv::Vec2 pathGoal_;
    std::vector<uv::Vec2> corners_;
    double pathAt_ = -1;
};
