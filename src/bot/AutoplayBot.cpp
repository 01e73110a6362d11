#include "bot/AutoplayBot.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/navigation.h"
#include "platform/world.h"
#include "player/PlayerManager.h"
#include "vocabulary/IEnemyEntity.h"
#include "world/BiomeManager.h"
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

bool Listed(const std::vector<uv::Ref<OreController>>& list, const OreController* ore)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == ore; });
}
}  // namespace

double AutoplayBot::Now() const { return GetObject().GetWorld().time().unscaledTime; }

void AutoplayBot::Print(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void AutoplayBot::Start() { pad_.Connect(GetObject().GetWorld()); }

void AutoplayBot::Finish()
{
    if (finished_) return;
    finished_ = true;
    Print(SummaryLine(died_, tally_.floor, descended_, Now()));
}

void AutoplayBot::Track(const FloorView& view, int floor, int health)
{
    if (floor != tally_.floor) {
        if (tally_.floor > 0) {
            tally_.seconds = Now() - floorStart_;
            tally_.health = health;
            Print(FloorLine(tally_));
            ++descended_;
        }
        tally_ = FloorTally{};
        tally_.floor = floor;
        floorStart_ = Now();
        standing_.clear();
        alive_.clear();
        skipped_.clear();
        target_ = {};
        corners_.clear();
        pathAt_ = -1;
    }
    // Rocks seen standing that have broken since.
    for (auto it = standing_.begin(); it != standing_.end();) {
        OreController* ore = it->Get();
        if (ore == nullptr || ore->isDestroyed) {
            ++tally_.rocks;
            it = standing_.erase(it);
        } else {
            ++it;
        }
    }
    for (const SeenRock& r : view.rocks) {
        if (!Listed(standing_, r.rock.Get())) standing_.push_back(r.rock);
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
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) return;
    const int health = pm->ActPlayerHealth();
    if (pm->IsDeath || health <= 0) {
        pad_.Release(world);
        died_ = true;
        Finish();
        world.RequestQuit();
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
    Track(view, floor, health);
    if (biome != nullptr && biome->ChangingFloor()) {
        pad_.Release(world);
        return;
    }
    // The nearest living enemy within reach is fought first.
    const SeenEnemy* foe = nullptr;
    float foeDistance = fightRange;
    for (const SeenEnemy& e : view.enemies) {
        const float d = (e.position - player).Length();
        if (d < foeDistance) {
            foeDistance = d;
            foe = &e;
        }
    }
    if (foe != nullptr) {
        Fight(player, *foe);
        return;
    }
    pad_.Hold(world, GamepadButton::South, false);
    if (view.exit) {
        UseExit(player, view.exitPosition);
        return;
    }
    Mine(player, view);
}

void AutoplayBot::Fight(uv::Vec2 player, const SeenEnemy& enemy)
{
    uv::World& world = GetObject().GetWorld();
    pad_.Hold(world, GamepadButton::West, false);
    if (winded_) {
        // Out of breath: back off until the stamina bar has filled again.
        pad_.Hold(world, GamepadButton::South, false);
        WalkTo(player, player + Toward(enemy.position, player, 3));
        return;
    }
    if (!gunInHand_) {
        // The gun shoots at the targeted enemy from a distance: swap the sword for it once.
        pad_.Tap(world, GamepadButton::RightShoulder);
        gunInHand_ = true;
        return;
    }
    const float distance = (enemy.position - player).Length();
    pad_.Stick(world, distance < 2.0f ? Toward(enemy.position, player, 1.0f) : uv::Vec2{});
    pad_.Hold(world, GamepadButton::South, true);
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
    if ((exit - player).Length() < 0.8f && Now() >= nextUse_) {
        pad_.Tap(world, GamepadButton::North);
        nextUse_ = Now() + 0.5;
    }
}

const SeenRock* AutoplayBot::PickRock(uv::Vec2 player, const FloorView& view)
{
    for (int pass = 0; pass < 2; ++pass) {
        const SeenRock* best = nullptr;
        float bestScore = std::numeric_limits<float>::infinity();
        for (const SeenRock& r : view.rocks) {
            if (Listed(skipped_, r.rock.Get())) continue;
            // Ladder candidates come first: others count as if much farther away.
            const float score = (r.position - player).Length() + (r.ladderCandidate ? 0.0f : 1000.0f);
            if (score < bestScore) {
                bestScore = score;
                best = &r;
            }
        }
        if (best != nullptr) return best;
        skipped_.clear();  // every rock was given up once: try them all again
    }
    return nullptr;
}

void AutoplayBot::Mine(uv::Vec2 player, const FloorView& view)
{
    uv::World& world = GetObject().GetWorld();
    const SeenRock* rock = nullptr;
    for (const SeenRock& r : view.rocks) {
        if (r.rock.Get() == target_.Get() && target_.Get() != nullptr) rock = &r;
    }
    if (rock == nullptr) {
        rock = PickRock(player, view);
        if (rock == nullptr) {
            pad_.Release(world);
            return;
        }
        target_ = rock->rock;
        progressAt_ = Now();
        bestDistance_ = (rock->position - player).Length();
        lastHealth_ = rock->health;
        hitAt_ = Now();
        corners_.clear();
        pathAt_ = -1;
    }
    const float distance = (rock->position - player).Length();
    if (distance < bestDistance_ - 0.2f || rock->health < lastHealth_) {
        bestDistance_ = std::min(bestDistance_, distance);
        if (rock->health < lastHealth_) hitAt_ = Now();
        lastHealth_ = rock->health;
        progressAt_ = Now();
    }
    if (Now() - progressAt_ > stuckSeconds) {
        skipped_.push_back(target_);
        target_ = {};
        pad_.Release(world);
        return;
    }
    if (distance > mineReach) {
        pad_.Hold(world, GamepadButton::West, false);
        WalkTo(player, rock->position);
        return;
    }
    pad_.Stick(world, Toward(player, rock->position, 0.5f));
    // Out of stamina the swings stop: let go for a moment when the rock has not been hit lately.
    if (winded_ || Now() < restUntil_) {
        pad_.Hold(world, GamepadButton::West, false);
    } else if (Now() - hitAt_ > 1.5) {
        pad_.Hold(world, GamepadButton::West, false);
        restUntil_ = Now() + 0.3;
        hitAt_ = restUntil_;
    } else {
        pad_.Hold(world, GamepadButton::West, true);
    }
}

void AutoplayBot::WalkTo(uv::Vec2 player, uv::Vec2 goal, float scale)
{
    uv::World& world = GetObject().GetWorld();
    if (pathAt_ < 0 || Now() - pathAt_ > 0.5 || (goal - pathGoal_).Length() > 0.1f) {
        corners_.clear();
        if (auto path = world.Service<uv::NavGrid>().FindPath(player, goal, 0.3f)) corners_ = path->corners;
        pathGoal_ = goal;
        pathAt_ = Now();
    }
    while (!corners_.empty() && (corners_.front() - player).Length() < 0.2f) corners_.erase(corners_.begin());
    const uv::Vec2 next = corners_.empty() ? goal : corners_.front();
    pad_.Stick(world, Toward(player, next, scale));
}
