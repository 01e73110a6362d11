#pragma once
// A snapshot of the mine run being played, so that an interrupted run can be resumed: the floor
// counter, the biome's scene, the player's position, purse, health and ammunition, and whether a
// run is in progress at all. Placed on a persistent object; the save file stores this record as
// it stands.
//
// The snapshot is taken from and put back into the live run, which the biome's manager provides
// (SetLiveRun) while its scene is loaded.
#include <cstdint>

#include "flow/SingletonManager.h"
#include "platform/content/registry.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "vocabulary/GameVocabulary.h"

class IMineRun;

class MineProgressState : public SingletonManager<MineProgressState> {
public:
    /// The biome manager's floor counter: the next floor to enter.
    int32_t Floor = 0;
    ScenesIndex BiomeScene = ScenesIndex::GameInit;
    uv::Vec2 PlayerPosition;
    /// A run is in progress and can be resumed.
    bool UseMineProgress = false;
    int32_t PlayerCoins = 0;
    int32_t PlayerGalactics = 0;
    int32_t PlayerHealth = 0;
    int32_t PlayerMunition = 0;

    template <class V>
    void fields(V& v)
    {
        v("Floor", Floor);
        v("BiomeScene", BiomeScene);
        v("PlayerPosition", PlayerPosition);
        v("UseMineProgress", UseMineProgress);
        v("PlayerCoins", PlayerCoins);
        v("PlayerGalactics", PlayerGalactics);
        v("PlayerHealth", PlayerHealth);
        v("PlayerMunition", PlayerMunition);
    }
    static void operations(uv::Operations<MineProgressState>& ops);

    /// Takes the snapshot from the live run and marks it resumable: the floor counter as it
    /// stands (the next floor to enter). Without a live run it logs a warning and changes nothing.
    void SaveMineState();
    /// The snapshot of the floor being played (the biome takes it on entering each floor, and the
    /// game when it is left in the middle of one): the floor counter names that floor, so a resume
    /// enters it again and puts the player back where it stood.
    void SaveMineStateInFloor();
    /// Puts the snapshot back into the live run (floor counter, the floor the snapshot's place lies
    /// on, the player's values), enters that floor and puts the player back at its place. Without a live run it logs a warning and changes nothing.
    void LoadMineState();
    /// Clears the resumable mark.
    void ResetMineProgress() { UseMineProgress = false; }

    /// The component that provides the live run (it must implement IMineRun); none clears it.
    static void SetLiveRun(uv::Component* run);
    /// The live run, or none.
    static IMineRun* LiveRun();

protected:
    void Awake() override { init(); }

private:
    void TakeSnapshot(IMineRun& run, int32_t floor);
    static inline uv::ComponentId liveRun_;
};
