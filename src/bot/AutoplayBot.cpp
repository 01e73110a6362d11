#include "bot/AutoplayBot.h"
#include "bot/BotFeet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "flow/SceneController.h"
#include "items/OresRock.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation.h"
#include "platform/tilemap/tilemap.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "player/PlayerUltiController.h"
#include "vocabulary/IEnemyEntity.h"
#include "world/BiomeManager.h"
#include "world/LiftTrigger.h"
#include "world/OreController.h"

using uv::input::GamepadButton;

namespace {
uv::Vec2 Toward(uv::Vec2 from, uv::Vec2 to, float scale)
{
    const uv::Vec2 d = to - from;
    const float len = d.Length();
    if (len < 1e-4f) return {};
    return d / len * scale;
}

using bot_feet::kFeet;
/// How long an enemy fought without an end is left alone: long enough that a few of them huddled
/// out of the line of fire are all left before the first is tried again.
constexpr double kIgnoreSeconds = 30;
using bot_feet::kPathRadius;

uv::Vec2 Heading(float degrees)
{
    const float r = degrees * 3.14159265f / 180.0f;
    return {std::cos(r), std::sin(r)};
}
}  // namespace

double AutoplayBot::Now() const { return GetObject().GetWorld().time().unscaledTime; }

void AutoplayBot::Print(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void AutoplayBot::Start() { pad_.Connect(GetObject().GetWorld()); }

void AutoplayBot::Summary()
{
    if (summaryPrinted_) return;
    summaryPrinted_ = true;
    Print(SummaryLine(end_, tally_.floor, descended_, Now() - runStart_, LeaveText(leaveReason_)));
}

void AutoplayBot::Finish()
{
    if (finished_) return;
    finished_ = true;
    PlayerManager* pm = PlayerManager::current();
    if (inMine_ || pm == nullptr) {
        Summary();
    } else {
        Print(StopLine(pm->GoldCoins, pm->GalacticsCoins, runs_, Now()));
    }
}

void AutoplayBot::Track(const FloorView& view, int floor, int health)
{
    if (floor != tally_.floor) {
        if (tally_.floor > 0) {
            tally_.seconds = Now() - floorStart_;
            tally_.health = health;
            Print(FloorLine(tally_));
            ++descended_;
            freshFloor_ = true;
        }
        tally_ = FloorTally{};
        tally_.floor = floor;
        floorStart_ = Now();
        rocks_.Clear();
        exitSeen_ = false;
        refusedUses_ = 0;
        alive_.clear();
        ignored_.clear();
        target_ = {};
        corners_.clear();
        pathAt_ = -1;
    }
    if (health < lastHealth_) hurtAt_ = Now();
    lastHealth_ = health;
    tally_.rocks += rocks_.See(view);
    if (Now() >= sampleAt_) {
        rocks_.Sample(view.player, view.compass);
        sampleAt_ = Now() + 0.25;
    }
    // Enemies seen alive that are dead now (only pointers the floor still lists are read).
    if (view.floor != nullptr) {
        std::vector<IEnemyEntity*> now;
        for (IEnemyEntity* e : view.floor->LevelEnemies()) {
            const bool wasAlive = std::find(alive_.begin(), alive_.end(), e) != alive_.end();
            if (e->isDeath()) {
                if (wasAlive) ++tally_.enemies;
            } else if (e->EnemyObject().Get() != nullptr) {
                now.push_back(e);
            }
        }
        alive_ = std::move(now);
    }
}

void AutoplayBot::Update()
{
    uv::World& world = GetObject().GetWorld();
    if (finished_) return;
    pad_.Frame(world);
    // Behind the loading screen there is nothing to do.
    if (SceneController* scenes = SceneController::current(); scenes != nullptr && scenes->Changing()) {
        still_.Reset();
        pad_.Release(world);
        return;
    }
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) {
        MenuStep();
        return;
    }
    if (still_.See(Now(), pm->GetObject().Position())) {
        const int floor = pm->inBiome && BiomeManager::current() != nullptr ? BiomeManager::current()->ActFloor : 0;
        Print(StillLine(still_.seconds, floor));
    }
    if (cinematic_.Step(world, pad_, *pm, Now())) return;
    if (!pm->inBiome) {
        BaseStep(*pm);
        return;
    }
    if (!inMine_) StartRun(*pm);
    const int health = pm->ActPlayerHealth();
    if (pm->IsDeath || health <= 0) {
        DeadStep();
        return;
    }
    // The stamina bar, as a player watches it: swings stop when it runs dry.
    const int stamina = pm->ActPlayerStamina();
    if (stamina < 25) winded_ = true;
    if (stamina >= 80) winded_ = false;
    BiomeManager* biome = BiomeManager::current();
    const int floor = biome != nullptr ? biome->ActFloor : 0;
    const uv::Vec2 player = pm->GetObject().Position();
    FloorView view = FloorView::Look(world, player);
    if (floor != tally_.floor) lastHealth_ = health;
    Track(view, floor, health);
    if (biome != nullptr && biome->ChangingFloor()) {
        pad_.Release(world);
        return;
    }
    // A boss's arena has a fight of its own, with nothing to mine and no run to give up.
    if (BossStep(*pm, player)) return;
    if (RunChoices(*pm)) return;
    if (UseUlti(*pm, player, view)) return;
    if (const SeenEnemy* foe = Foe(player, view)) {
        Fight(*pm, player, *foe);
        return;
    }
    pad_.Hold(world, GamepadButton::South, false);
    if (view.exit) {
        exitSeen_ = true;
        UseExit(player, view.exitPosition);
        return;
    }
    // The compass points at a ladder this floor revealed (it still shows the last floor's on arrival).
    if (exitSeen_ && view.compass == CompassReading::Found) {
        FollowCompass(player, view.compassHeading);
        return;
    }
    Mine(player, view);
}

bool AutoplayBot::UseUlti(PlayerManager& pm, uv::Vec2 player, const FloorView& view)
{
    const auto* controller = pm.GetComponent<PlayerUltiController>();
    if (controller == nullptr) return false;
    if (ultiAsked_ && !controller->IsReady()) {
        // It started (the button empties as it runs).
        ultiAsked_ = false;
        Print("ability: " + ultiName_ + " on floor " + std::to_string(tally_.floor));
        return false;
    }
    const bool wanted = ulti.Use(ulti.Near(player, view.enemies), controller->IsReady());
    if (!wanted || (ultiAsked_ && Now() - ultiAskedAt_ > 2)) {
        // The crowd went, or the ability does not start: back to fighting (asked anew later).
        if (!wanted) ultiAsked_ = false;
        return false;
    }
    uv::World& world = GetObject().GetWorld();
    if (!ultiAsked_) {
        ultiAsked_ = true;
        ultiAskedAt_ = Now();
        ultiPulledAt_ = -1;
        ultiName_ = controller->ActUlti->Name;
    }
    // The trigger counts only while the player walks or stands: the attack buttons are let go and
    // the trigger pulled again every few frames until the ability starts.
    pad_.Hold(world, GamepadButton::South, false);
    pad_.Hold(world, GamepadButton::West, false);
    pad_.Stick(world, {});
    if (Now() - ultiPulledAt_ >= 0.25) {
        pad_.TapRightTrigger(world);
        ultiPulledAt_ = Now();
    }
    return true;
}

const SeenEnemy* AutoplayBot::Foe(uv::Vec2 player, const FloorView& view)
{
    // The nearest living enemy within reach is fought first; after a hit, the reach is longer. One
    // fought for long without an end (out of the line of fire, or not minding the player) is left
    // alone for a while unless it hurts; each such enemy is remembered, so that a few of them
    // out of reach of its bullets do not keep it turning from one to the next.
    const bool hurt = Now() - hurtAt_ < 3;
    std::erase_if(ignored_, [&](const Ignored& i) { return Now() >= i.until; });
    auto ignored = [&](const IEnemyEntity* e) {
        return std::any_of(ignored_.begin(), ignored_.end(), [&](const Ignored& i) { return i.enemy == e; });
    };
    const SeenEnemy* foe = nullptr;
    float foeDistance = hurt ? hurtFightRange : fightRange;
    for (const SeenEnemy& e : view.enemies) {
        if (!hurt && ignored(e.enemy)) continue;
        const float d = (e.position - player).Length();
        if (d < foeDistance) {
            foeDistance = d;
            foe = &e;
        }
    }
    if (foe == nullptr || foe->enemy != foe_) {
        foe_ = foe != nullptr ? foe->enemy : nullptr;
        foeSince_ = Now();
    } else if (!hurt && Now() - foeSince_ > giveUpFight) {
        ignored_.push_back({foe_, Now() + kIgnoreSeconds});
        foe_ = nullptr;
        return nullptr;
    }
    return foe;
}

void AutoplayBot::Fight(PlayerManager& pm, uv::Vec2 player, const SeenEnemy& enemy)
{
    uv::World& world = GetObject().GetWorld();
    pad_.Hold(world, GamepadButton::West, false);
    if (winded_) {
        // Out of breath: back off until the stamina bar has filled again.
        pad_.Hold(world, GamepadButton::South, false);
        WalkTo(player, player + Toward(enemy.position, player, 3));
        return;
    }
    if (GunInHand(pm)) return;
    // Too close: back away along the ground, shooting. Within the gun's reach and with a clear
    // line of fire: stand and shoot. Beyond it, or behind a rock or a wall: close in along the path.
    const float distance = (enemy.position - player).Length();
    if (distance < 2.0f) {
        WalkTo(player, player + Toward(enemy.position, player, 3));
    } else if (distance > fightRange - 0.5f || !ClearShot(player, enemy.position)) {
        pad_.Hold(world, GamepadButton::South, false);
        WalkTo(player, enemy.position);
        return;
    } else {
        pad_.Stick(world, {});
    }
    HoldFire();
}

void AutoplayBot::HoldFire()
{
    uv::World& world = GetObject().GetWorld();
    // The trigger is pressed anew now and then, as a player does after being knocked about.
    if (pad_.Held(GamepadButton::South) && Now() >= refireAt_) {
        pad_.Hold(world, GamepadButton::South, false);
        refireAt_ = Now() + 1.0;
        return;
    }
    if (!pad_.Held(GamepadButton::South)) refireAt_ = std::max(refireAt_, Now() + 1.0);
    pad_.Hold(world, GamepadButton::South, true);
}

bool AutoplayBot::GunInHand(PlayerManager& pm)
{
    if (pm.PC == nullptr || pm.PC->ActWeaponType == AttackType::Range || Now() < swapAt_) return false;
    // The gun shoots at the targeted enemy from a distance: swap the sword for it (the HUD shows
    // which is in hand).
    pad_.Tap(GetObject().GetWorld(), GamepadButton::RightShoulder);
    swapAt_ = Now() + 1.5;
    return true;
}

bool AutoplayBot::ClearShot(uv::Vec2 player, uv::Vec2 enemy)
{
    if (!GetObject().GetWorld().Service<uv::NavGrid>().Clear(player, enemy, 0.1f)) return false;
    // Bullets stop at rocks: none of those seen may stand near the line.
    const uv::Vec2 d = enemy - player;
    const float len2 = d.x * d.x + d.y * d.y;
    for (const RockChoice::Known& k : rocks_.KnownRocks()) {
        const uv::Vec2 r = k.position - player;
        const float t = len2 > 0 ? std::clamp((r.x * d.x + r.y * d.y) / len2, 0.0f, 1.0f) : 0.0f;
        if ((player + d * t - k.position).Length() < 0.7f) return false;
    }
    return true;
}

void AutoplayBot::UseExit(uv::Vec2 player, uv::Vec2 exit)
{
    uv::World& world = GetObject().GetWorld();
    pad_.Hold(world, GamepadButton::West, false);
    if ((exit - player).Length() > 0.3f) {
        WalkTo(player, exit);
    } else {
        pad_.Stick(world, {});
    }
    if ((exit - player).Length() >= 0.8f) {
        refusedUses_ = 0;
    } else if (Now() >= nextUse_) {
        // Standing in the exit, each press so far started no transition (one that does ends these
        // calls until the next floor): after four, this ladder leads nowhere further down.
        if (refusedUses_++ >= 4) {
            tally_.seconds = Now() - floorStart_;
            tally_.health = lastHealth_;
            Print(FloorLine(tally_));
            end_ = RunEnd::Bottom;
            pad_.Release(world);
            Summary();
            leaving_ = true;  // back to the base through the pause menu
            return;
        }
        pad_.Tap(world, GamepadButton::North);
        nextUse_ = Now() + 0.5;
    }
}

void AutoplayBot::FollowCompass(uv::Vec2 player, float heading)
{
    pad_.Hold(GetObject().GetWorld(), GamepadButton::West, false);
    WalkTo(player, player + Heading(heading) * 4);
}

void AutoplayBot::NewTarget(const RockChoice::Known& rock, uv::Vec2 player)
{
    target_ = rock.rock;
    progressAt_ = Now();
    bestDistance_ = (rock.position - player).Length();
    rockHealth_ = -1;
    hitAt_ = Now();
    swingingFor_ = Now();
    stillSince_ = Now();
    corners_.clear();
    pathAt_ = -1;
}

void AutoplayBot::Mine(uv::Vec2 player, const FloorView& view)
{
    uv::World& world = GetObject().GetWorld();
    const RockChoice::Known* rock = nullptr;
    for (const RockChoice::Known& k : rocks_.KnownRocks()) {
        if (target_.Get() != nullptr && k.rock.Get() == target_.Get()) rock = &k;
    }
    if (rock == nullptr) {
        rock = rocks_.Pick(player);
        if (rock == nullptr) {
            // Nothing left to try: look around the parts of the floor not seen yet.
            pad_.Hold(world, GamepadButton::West, false);
            Explore(player, view);
            return;
        }
        NewTarget(*rock, player);
    }
    int health = rockHealth_;
    for (const SeenRock& r : view.rocks) {
        if (r.rock.Get() == target_.Get()) health = r.health;
    }
    const float distance = (rock->position - player).Length();
    const bool hit = rockHealth_ >= 0 && health < rockHealth_;
    if (distance < bestDistance_ - 0.2f || hit) {
        bestDistance_ = std::min(bestDistance_, distance);
        if (hit) {
            hitAt_ = Now();
            swingingFor_ = Now();
            rocks_.Cracked(rock->kind);
        }
        progressAt_ = Now();
    }
    rockHealth_ = health;
    if (Now() - progressAt_ > stuckSeconds) {
        rocks_.GiveUp(target_.Get());
        target_ = {};
        pad_.Release(world);
        return;
    }
    // A big rock is mined from farther off: its body keeps the player away from its middle.
    const bool big = rock->kind != nullptr && rock->kind->_size == OresSize::Big;
    if (distance > (big ? bigMineReach : mineReach)) {
        pad_.Hold(world, GamepadButton::West, false);
        swingingFor_ = Now();
        if (Blocked(player)) {
            // Something stands in the way: a rock right there is broken through.
            const RockChoice::Known* inTheWay = rocks_.Nearest(player, 1.8f);
            if (inTheWay != nullptr && inTheWay->rock.Get() != target_.Get() &&
                (inTheWay->position - player).Length() < distance) {
                NewTarget(*inTheWay, player);
                return;
            }
        }
        WalkTo(player, rock->position);
        return;
    }
    progressAt_ = std::max(progressAt_, Now() - 1.0);  // standing at the rock is progress enough
    pad_.Stick(world, Toward(player, rock->position, 0.5f));
    // Out of stamina the swings stop: let go for a moment when the rock has not been hit lately.
    if (winded_) {
        pad_.Hold(world, GamepadButton::West, false);
        swingingFor_ = Now();
    } else if (Now() < restUntil_) {
        pad_.Hold(world, GamepadButton::West, false);
    } else if (Now() - hitAt_ > 1.5) {
        pad_.Hold(world, GamepadButton::West, false);
        restUntil_ = Now() + 0.3;
        hitAt_ = restUntil_;
    } else {
        pad_.Hold(world, GamepadButton::West, true);
    }
    if (!winded_ && Now() - swingingFor_ > hardSeconds) {
        // Swing after swing and not a crack: this pickaxe may be no good against this kind of rock.
        rocks_.Uncracked(*rock);
        target_ = {};
        pad_.Release(world);
    }
}

void AutoplayBot::Explore(uv::Vec2 player, const FloorView& view)
{
    const uv::Tilemap* ground = nullptr;
    if (view.floor != nullptr) {
        for (uv::Tilemap* layer : view.floor->GetObject().GetComponentsInChildren<uv::Tilemap>()) {
            if (layer->GetObject().CompareTag("Tiles/Walk")) ground = layer;
        }
    }
    const std::optional<uv::Vec2> goal = ground != nullptr ? rocks_.Unseen(player, *ground, view.viewHalf) : std::nullopt;
    if (!goal) {
        // Seen it all and nothing left to try: go over the rocks given up on again.
        pad_.Stick(GetObject().GetWorld(), {});
        rocks_.Reconsider();
        return;
    }
    if (Blocked(player)) {
        // No way through from here: that place is given up as if seen.
        rocks_.Sample(*goal, CompassReading::Off, false);
        stillSince_ = Now();
        return;
    }
    WalkTo(player, *goal);
}

bool AutoplayBot::Stuck(uv::Vec2 player)
{
    // Pushing the stick without getting anywhere for a good part of a second.
    if (pad_.StickValue().Length() < 0.5f || (player - stuckAt_).Length() > 0.1f) {
        stuckAt_ = player;
        stuckSince_ = Now();
        return false;
    }
    return Now() - stuckSince_ > 0.6;
}

bool AutoplayBot::Blocked(uv::Vec2 player)
{
    // Not getting anywhere for a few seconds, side steps and all.
    if ((player - stillAt_).Length() > 0.5f) {
        stillAt_ = player;
        stillSince_ = Now();
        return false;
    }
    return Now() - stillSince_ > 3.0;
}

void AutoplayBot::WalkTo(uv::Vec2 player, uv::Vec2 goal, float scale)
{
    uv::World& world = GetObject().GetWorld();
    uv::NavGrid& grid = world.Service<uv::NavGrid>();
    // The path is walked by the feet (the player's body sits a little below its middle), with room
    // to spare beside holes: touching one is a fall.
    const uv::Vec2 feet = player + kFeet;
    if (pathAt_ < 0 || Now() - pathAt_ > 0.5 || (goal - pathGoal_).Length() > 0.1f) {
        corners_.clear();
        if (auto path = grid.FindPath(feet, goal + kFeet, kPathRadius)) corners_ = path->corners;
        pathGoal_ = goal;
        pathAt_ = Now();
    }
    while (!corners_.empty() && (corners_.front() - feet).Length() < 0.2f) corners_.erase(corners_.begin());
    const uv::Vec2 next = corners_.empty() ? goal + kFeet : corners_.front();
    uv::Vec2 push = Toward(feet, next, scale);
    // Held up by something the ground does not show (a rock, a chest): step aside for a moment,
    // to one side and then the other, never towards a hole or a wall.
    if (Now() < sidestepUntil_) {
        push = uv::Vec2{-push.y, push.x} * sidestepSide_;
        if (!grid.Clear(feet, feet + push * 0.8f, kPathRadius)) {
            sidestepUntil_ = 0;
            push = {};
        }
    } else if (Stuck(player)) {
        sidestepSide_ = -sidestepSide_;
        sidestepUntil_ = Now() + 0.5;
    }
    // Side steps that get nowhere (pinned between a wall and something standing, an enemy that is
    // never pushed): back off a little, away and to one side, and come again from there.
    if ((player - wedgedAt_).Length() > 0.5f) {
        wedgedAt_ = player;
        wedgedSince_ = Now();
    } else if (Now() >= backOffUntil_ && Now() - wedgedSince_ > 2.5) {
        const uv::Vec2 away = Toward(next, feet, 1);
        const float side = sidestepSide_ * 0.7071f;
        // Feet pressed against a wall count as too near it for any way out the grid offers: then
        // straight back the way it came.
        backOff_ = away;
        for (const uv::Vec2 d : {uv::Vec2{away.x * 0.7071f - away.y * side, away.y * 0.7071f + away.x * side},
                                 uv::Vec2{away.x * 0.7071f + away.y * side, away.y * 0.7071f - away.x * side}, away}) {
            if (grid.Clear(feet, feet + d * 1.2f, kPathRadius)) {
                backOff_ = d;
                break;
            }
        }
        backOffUntil_ = Now() + 0.8;
        wedgedSince_ = Now();
    }
    if (Now() < backOffUntil_) push = backOff_ * scale;
    pad_.Stick(world, push);
}
