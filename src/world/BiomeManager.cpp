/*
 * Runs one visit to a biome, from building the floor order to leaving at the bottom. Awake builds
 * FloorsOrder and, for a fresh run, StartRun enters the first floor and saves. From then on the
 * ladder's use button calls ChangeFloor, whose routine calls NextFloor and saves again, until the
 * counter reaches the end of the order and EndRunAtBottom leaves the scene. ActFloor ties these
 * steps together: it is the index of the next floor, so it is one ahead of the floor the player
 * stands on. The IMineRun methods let the mine progress read and restore this state.
 */
#include "world/BiomeManager.h"

#include <algorithm>
#include <string>

#include "flow/PendingNotice.h"
#include "flow/ScriptsTools.h"
#include "flow/UIManager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/tilemap/tilemap.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "progress/GameSaving.h"
#include "progress/LevelsProgressManager.h"
#include "progress/MineProgressState.h"
#include "world/CompassManager.h"
#include "world/LadderController.h"
#include "world/PlayerFloor.h"

UV_REGISTER_COMPONENT(BiomeManager);

void BiomeManager::operations(uv::Operations<BiomeManager>& ops)
{
    ops.Add("NextFloor", &BiomeManager::NextFloor);
    ops.Add("ChangeFloor", &BiomeManager::ChangeFloor);
    ops.Add("LadderButton", &BiomeManager::LadderButton);
    ops.Add("ResetBiomeMineProgress", &BiomeManager::ResetBiomeMineProgress);
    ops.Add("EndRunAtBottom", &BiomeManager::EndRunAtBottom);
}

void BiomeManager::Awake()
{
    init();
    // When another instance is already current, this one stops here, so it neither replaces the
    // live run nor moves the player.
    if (current() != this) return;
    MineProgressState::SetLiveRun(this);
    PlayerManager* pm = PlayerManager::current();
    if (pm != nullptr && pm->PC != nullptr) pm->PC->EnterMovementState();
    // ShuffleFloors consumes this copy; ForcedFloors itself must stay whole, because StartRun and
    // IsForced read it later.
    Q_ForcedFloors.assign(ForcedFloors.begin(), ForcedFloors.end());
    if (UIManager* ui = UIManager::current()) ui->Load(UIManager::ON_SCREEN_JOYSTICK);
    if (pm != nullptr) pm->inBiome = true;
    ShuffleFloors();
    // A resumed run is entered by the player's start-up, which restores the mine state.
    MineProgressState* mine = MineProgressState::current();
    // StartRun would enter a starting floor and save, overwriting the progress that is about to be
    // restored.
    if (mine != nullptr && mine->UseMineProgress) return;
    StartRun();
}

void BiomeManager::StartRun()
{
    MineProgressState* mine = MineProgressState::current();
    if (mine != nullptr) mine->Floor = 0;
    int32_t target = 0;
    if (LevelsProgressManager* progress = LevelsProgressManager::current()) target = progress->TargetFixedFloor;
    // The target is an index in ForcedFloors, not a floor number. With forced floors at positions
    // 0 and 10, target 1 sets ActFloor to 10, and NextFloor then enters that floor and leaves the
    // counter at 11.
    if (target >= 0 && static_cast<size_t>(target) < ForcedFloors.size()) {
        ActFloor = ForcedFloors[static_cast<size_t>(target)].FloorPosition;
    } else {
        // A starting floor chosen for another biome (or none listed here): start at the top.
        uv::log::Error("BiomeManager: no forced floor " + std::to_string(target) + " in this biome; the run starts at floor 0");
        ActFloor = 0;
    }
    NextFloor();
    SaveProgress();
}

void BiomeManager::OnDestroy()
{
    // Clears the registration only if it is still this manager's, so that another manager
    // registered meanwhile keeps its own.
    if (MineProgressState::LiveRun() == this) MineProgressState::SetLiveRun(nullptr);
}

void BiomeManager::ShuffleFloors()
{
    ShuffledFloors = ScriptsTools::ShuffleList(RandomFloors);
    // With MaxFloors 4, forced floors at 0 and 2 and shuffled floors A, B, C, the order becomes
    // forced, A, forced, B, and C is not played. RandomFloors has to cover the free positions for
    // an index in FloorsOrder to equal the floor's position.
    for (int32_t i = 0; i < MaxFloors; ++i) {
        if (!Q_ForcedFloors.empty() && Q_ForcedFloors.front().FloorPosition == i) {
            FloorsOrder.push_back(Q_ForcedFloors.front().Floor);
            Q_ForcedFloors.pop_front();
        } else if (!ShuffledFloors.empty()) {
            FloorsOrder.push_back(ShuffledFloors.front());
            ShuffledFloors.pop();
        }
    }
}

void BiomeManager::NextFloor()
{
    uv::log::Info("next floor");
    // Both checks come before any change, so a failed call leaves the player, the current floor
    // and the counter as they were.
    if (ActFloor < 0 || static_cast<size_t>(ActFloor) >= FloorsOrder.size()) {
        uv::log::Warn("BiomeManager: no floor " + std::to_string(ActFloor) + " in the run's order of " +
                      std::to_string(FloorsOrder.size()));
        return;
    }
    FloorsManager* floor = FloorsOrder[static_cast<size_t>(ActFloor)].Get();
    if (floor == nullptr) {
        uv::log::Warn("BiomeManager: floor " + std::to_string(ActFloor) + " of the run is gone");
        return;
    }
    // Lets ChangeFloor tell a counter that passed the last floor by playing from one that was out
    // of range from the start.
    floorEntered_ = true;
    // The ladder just used goes with the floor left behind: its exit would otherwise go on turning
    // the compass towards it from the next floor.
    if (FloorsManager* left = PlayerFloor(); left != nullptr && left != floor) {
        uv::Object* ladder = left->Ladder();
        if (auto* controller = ladder != nullptr ? ladder->GetComponentInChildren<LadderController>(true) : nullptr)
            controller->RemoveLadder();
    }
    // The arrow or ring of the floor left behind says nothing of this floor's ladder.
    if (CompassManager* compass = CompassManager::current()) compass->ClearSignal();
    if (PlayerManager* pm = PlayerManager::current()) {
        if (uv::Object* spawn = floor->GetSpawnPoint()) pm->GetObject().SetPosition(spawn->Position());
    }
    // Must follow the ladder removal above, which still needs PlayerFloor() to return the floor
    // being left.
    SetPlayerFloor(floor);
    floor->ResetLevel();
    ActFloor += 1;
}

void BiomeManager::ChangeFloor()
{
    if (changeRoutine_) return;
    // In an order of 3 floors, entering the last one (index 2) raises ActFloor to 3, so its ladder
    // finds no next floor and ends the run.
    if (ActFloor >= 0 && static_cast<size_t>(ActFloor) >= FloorsOrder.size() && floorEntered_) {
        EndRunAtBottom();
        return;
    }
    if (ActFloor < 0 || static_cast<size_t>(ActFloor) >= FloorsOrder.size()) {
        uv::log::Warn("BiomeManager: no floor " + std::to_string(ActFloor) + " to go down to");
        return;
    }
    changeRoutine_ = StartRoutine(changeFloor());
}

uv::Routine BiomeManager::changeFloor()
{
    if (uv::Animator* transition = FloorTransition.Get()) transition->Play("StartTransition");
    co_await uv::WaitForSeconds{transitionDuration};
    // The move waits until the start transition has had its time. It also has to precede the save,
    // which records the new floor and counter.
    NextFloor();
    SaveProgress();
    // The animator is fetched again because it may have gone during the wait.
    if (uv::Animator* transition = FloorTransition.Get()) transition->Play("EndTransition");
    // Until this handle is cleared, ChangeFloor ignores further calls and ChangingFloor stays
    // true.
    changeRoutine_ = {};
}

void BiomeManager::EndRunAtBottom()
{
    if (leaving_) return;
    uv::log::Info("BiomeManager: the bottom of the biome");
    if (LevelsProgressManager* progress = LevelsProgressManager::current())
        progress->LastFloor = std::max(progress->LastFloor, ActFloor);
    // Cleared before SaveGame, so the saved game does not offer the finished run for resuming.
    if (MineProgressState* mine = MineProgressState::current()) mine->UseMineProgress = false;
    if (PlayerManager* pm = PlayerManager::current()) pm->SavePlayerStats();
    GameSaving::SaveGame();
    // The progress is already saved here, so it is kept even when there is no scene change. In
    // that case leaving_ stays false and a later call goes through all the steps again.
    ChangeScene* change = changeScene.Get();
    if (change == nullptr) {
        uv::log::Error("BiomeManager: no scene change to leave the biome by");
        return;
    }
    leaving_ = true;
    if (!BottomMessage.empty()) PendingNotice::Post(BottomMessage);
    change->GoChangeScene();
}

void BiomeManager::SaveProgress()
{
    // Taken on the floor just entered, so the snapshot's place lies on the floor it names.
    if (MineProgressState* mine = MineProgressState::current()) mine->SaveMineStateInFloor();
    GameSaving::SaveGame();
}

void BiomeManager::LadderButton(bool b)
{
    PlayerUse::ShowButton(b);
    if (b) {
        // The listener may outlive the manager, so it holds a handle and does nothing once the
        // manager is gone.
        uv::Ref<BiomeManager> self = this;
        ladderUse_.Add([self] {
            if (BiomeManager* biome = self.Get()) biome->ChangeFloor();
        });
    } else {
        ladderUse_.Remove();
    }
}

void BiomeManager::ResetBiomeMineProgress()
{
    if (MineProgressState* mine = MineProgressState::current()) mine->UseMineProgress = false;
}

IMineRun::PlayerValues BiomeManager::Player() const
{
    PlayerValues values;
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) return values;
    values.position = pm->GetObject().Position();
    values.goldCoins = pm->GoldCoins;
    values.galacticCoins = pm->GalacticsCoins;
    values.health = pm->ActPlayerHealth();
    values.ammunition = pm->ActGlobalAmmo();
    return values;
}

void BiomeManager::Player(const PlayerValues& values)
{
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) return;
    pm->GetObject().SetPosition(values.position);
    pm->GoldCoins = values.goldCoins;
    pm->GalacticsCoins = values.galacticCoins;
    pm->ActPlayerHealth(values.health);
    pm->UpdateHealthBar();
    pm->ActGlobalAmmo(values.ammunition);
}

namespace {
// One tilemap tagged Tags::TilesWalk with a tile at the position is enough; tiles of other maps do
// not count.
bool OnWalkableGround(const FloorsManager& floor, uv::Vec2 position)
{
    for (uv::Tilemap* tiles : floor.GetObject().GetComponentsInChildren<uv::Tilemap>(true)) {
        if (tiles->GetObject().Tag() == Tags::TilesWalk && tiles->HasTileAt(position)) return true;
    }
    return false;
}
}  // namespace

FloorsManager* BiomeManager::FloorAt(uv::Vec2 position) const
{
    // Searches only the floors placed in this run, and the first match in playing order wins.
    for (const uv::Ref<FloorsManager>& ref : FloorsOrder) {
        FloorsManager* floor = ref.Get();
        if (floor != nullptr && OnWalkableGround(*floor, position)) return floor;
    }
    return nullptr;
}

bool BiomeManager::IsForced(const FloorsManager* floor) const
{
    return std::any_of(ForcedFloors.begin(), ForcedFloors.end(),
                       [floor](const ::ForcedFloors& f) { return f.Floor.Get() == floor; });
}

void BiomeManager::PutFloorAtCounter(uv::Vec2 position)
{
    // Works on the slot at ActFloor, so the counter has to be restored before this call, and
    // NextFloor has to come after it to enter the floor put there.
    if (ActFloor < 0 || static_cast<size_t>(ActFloor) >= FloorsOrder.size()) return;
    FloorsManager* wanted = FloorAt(position);
    FloorsManager* there = FloorsOrder[static_cast<size_t>(ActFloor)].Get();
    if (wanted == nullptr || wanted == there) return;
    // A swap would move a forced floor away from its fixed position, so the order is kept.
    if (IsForced(wanted) || IsForced(there)) {
        uv::log::Warn("BiomeManager: the resumed floor has a fixed place elsewhere; the run resumes on the floor in its order");
        return;
    }
    // Swaps the two floors. With order A, B, C, D, counter 1 and a position on D, D's slot first
    // receives B, then slot 1 receives D, giving A, D, C, B. Filling slot 1 first would let this
    // loop find D there too and turn it back into B.
    for (uv::Ref<FloorsManager>& ref : FloorsOrder) {
        if (ref.Get() == wanted) ref = there;
    }
    FloorsOrder[static_cast<size_t>(ActFloor)] = wanted;
}

bool BiomeManager::PlaceOnFloor(uv::Vec2 position)
{
    PlayerManager* pm = PlayerManager::current();
    FloorsManager* floor = PlayerFloor();
    // The position must lie on the floor already entered, so NextFloor has to run first. On false
    // the player is not moved.
    if (pm == nullptr || floor == nullptr || !OnWalkableGround(*floor, position)) return false;
    pm->GetObject().SetPosition(position);
    return true;
}
