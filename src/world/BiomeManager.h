#pragma once
// The manager of a biome scene, which holds every floor of the biome at once. On creation it puts
// the player into the mine, decides the order in which the floors are played (forced floors at
// their fixed positions, the others shuffled into the free ones) and, unless an interrupted run is
// being resumed, saves and enters the starting floor. Going down a floor is a screen transition
// around the mine-progress save and the move to the next floor's spawn point.
//
// It is the live mine run of the mine-progress snapshot while it exists.
//
// The floors' maps must be built before the manager wakes: the manager comes after the floors in
// the scene.
#include <cstdint>
#include <deque>
#include <string>
#include <queue>
#include <vector>

#include "flow/ChangeScene.h"
#include "flow/SingletonManager.h"
#include "platform/animation/animation.h"
#include "platform/content/registry.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "progress/IMineRun.h"
#include "world/FloorsManager.h"
#include "world/ForcedFloors.h"
#include "world/PlayerUse.h"

class BiomeManager : public SingletonManager<BiomeManager>, public IMineRun {
public:
    /// Build index of this biome's scene.
    int32_t BiomeScene = 0;
    /// Floors that may fill any free position.
    std::vector<uv::Ref<FloorsManager>> RandomFloors;
    /// Floors with a fixed position, in ascending FloorPosition.
    std::vector<::ForcedFloors> ForcedFloors;
    /// The run's order, built on creation.
    std::vector<uv::Ref<FloorsManager>> FloorsOrder;
    std::queue<uv::Ref<FloorsManager>> ShuffledFloors;
    /// The forced floors still to place, in list order.
    std::deque<::ForcedFloors> Q_ForcedFloors;
    /// The screen transition, with the states "StartTransition" and "EndTransition".
    uv::Ref<uv::Animator> FloorTransition;
    /// Seconds between the start and the end of the transition.
    float transitionDuration = 0;
    /// Index in FloorsOrder of the next floor to enter.
    int32_t ActFloor = 0;
    /// Number of positions in the run.
    int32_t MaxFloors = 0;
    /// The way out of the biome once its last floor's ladder is used (to the base).
    uv::Ref<ChangeScene> changeScene;
    /// The key of the message shown at the base after the last floor's ladder was used (none
    /// when empty).
    std::string BottomMessage;

    template <class V>
    void fields(V& v)
    {
        v("BiomeScene", BiomeScene);
        v("RandomFloors", RandomFloors);
        v("ForcedFloors", ForcedFloors);
        v("FloorTransition", FloorTransition);
        v("transitionDuration", transitionDuration);
        v("ActFloor", ActFloor);
        v("MaxFloors", MaxFloors);
        v("changeScene", changeScene);
        v("BottomMessage", BottomMessage);
    }
    static void operations(uv::Operations<BiomeManager>& ops);

    /// Builds FloorsOrder: position by position, the next forced floor when its position comes,
    /// else the next shuffled floor, else nothing.
    void ShuffleFloors();
    /// Enters floor ActFloor (the player to its spawn point, the player's current floor, its
    /// reset), then ActFloor += 1. Past the end of the order it logs and changes nothing.
    void NextFloor() override;
    /// Starts the floor change: transition, mine-progress save, next floor. Ignored while a
    /// change runs. On the run's last floor the ladder ends the run (EndRunAtBottom).
    void ChangeFloor();
    /// The run reached the bottom of the biome: the deepest floor is recorded, the run ends (no
    /// longer resumable), the game is saved and the player returns to the base, where
    /// BottomMessage is shown. Once per visit.
    void EndRunAtBottom();
    /// Offers (true) or withdraws (false) the use button that starts the floor change.
    void LadderButton(bool b);
    /// Clears the resumable mark of the mine progress.
    void ResetBiomeMineProgress();
    /// True while a floor change runs.
    bool ChangingFloor() const { return static_cast<bool>(changeRoutine_); }

    // The live mine run.
    int32_t FloorCounter() const override { return ActFloor; }
    void FloorCounter(int32_t floor) override { ActFloor = floor; }
    bool FloorEntered() const override { return floorEntered_; }
    int32_t RunScene() const override { return BiomeScene; }
    PlayerValues Player() const override;
    void Player(const PlayerValues& values) override;
    void PutFloorAtCounter(uv::Vec2 position) override;
    bool PlaceOnFloor(uv::Vec2 position) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool floorEntered_ = false;
    bool leaving_ = false;
    uv::Routine changeFloor();
    /// The biome start after ShuffleFloors, for a fresh run.
    void StartRun();
    /// The snapshot of the floor just entered, then the save.
    static void SaveProgress();
    /// The floor of the run whose walkable ground holds `position`, or none.
    FloorsManager* FloorAt(uv::Vec2 position) const;
    bool IsForced(const FloorsManager* floor) const;

    uv::RoutineHandle changeRoutine_;
    UseListener ladderUse_;
};
