#include "progress/MineProgressState.h"

#include <cstdio>

#include "platform/core/log.h"
#include "progress/IMineRun.h"

UV_REGISTER_COMPONENT(MineProgressState);

void MineProgressState::operations(uv::Operations<MineProgressState>& ops)
{
    ops.Add("SaveMineState", &MineProgressState::SaveMineState);
    ops.Add("LoadMineState", &MineProgressState::LoadMineState);
    ops.Add("ResetMineProgress", &MineProgressState::ResetMineProgress);
}

void MineProgressState::SetLiveRun(uv::Component* run)
{
    liveRun_ = run != nullptr && dynamic_cast<IMineRun*>(run) != nullptr ? run->Id() : uv::ComponentId{};
}

IMineRun* MineProgressState::LiveRun()
{
    return dynamic_cast<IMineRun*>(uv::ResolveComponent(liveRun_));
}

void MineProgressState::SaveMineState()
{
    IMineRun* run = LiveRun();
    if (run == nullptr) {
        uv::log::Warn("MineProgressState: no mine run to take a snapshot of");
        return;
    }
    TakeSnapshot(*run, run->FloorCounter());
}

void MineProgressState::SaveMineStateInFloor()
{
    IMineRun* run = LiveRun();
    if (run == nullptr) {
        uv::log::Warn("MineProgressState: no mine run to take a snapshot of");
        return;
    }
    // The counter already names the floor after this one once a floor was entered.
    const int32_t counter = run->FloorCounter();
    TakeSnapshot(*run, run->FloorEntered() && counter > 0 ? counter - 1 : counter);
}

void MineProgressState::TakeSnapshot(IMineRun& run, int32_t floor)
{
    Floor = floor;
    const IMineRun::PlayerValues player = run.Player();
    PlayerPosition = player.position;
    UseMineProgress = true;
    PlayerCoins = player.goldCoins;
    PlayerGalactics = player.galacticCoins;
    PlayerHealth = player.health;
    PlayerMunition = player.ammunition;
    BiomeScene = static_cast<ScenesIndex>(run.RunScene());
}

void MineProgressState::LoadMineState()
{
    IMineRun* run = LiveRun();
    if (run == nullptr) {
        uv::log::Warn("MineProgressState: no mine run to resume into");
        return;
    }
    // A fresh run saves its first floor as it enters it; restoring that snapshot again would
    // enter the next floor and skip one. Only a run not yet entered is resumed.
    if (run->FloorEntered()) return;
    run->FloorCounter(Floor);
    run->PutFloorAtCounter(PlayerPosition);
    IMineRun::PlayerValues player;
    player.position = PlayerPosition;
    player.goldCoins = PlayerCoins;
    player.galacticCoins = PlayerGalactics;
    player.health = PlayerHealth;
    player.ammunition = PlayerMunition;
    run->Player(player);
    run->NextFloor();
    // Entering the floor puts the player at its spawn point; the snapshot's place, on that same
    // floor, puts it back where it stood.
    run->PlaceOnFloor(PlayerPosition);
    const IMineRun::PlayerValues now = run->Player();
    char line[200];
    std::snprintf(line, sizeof line,
                  "Resumed the run on floor %d at (%.2f, %.2f): health %d, gold %d, galactic %d, ammunition %d", Floor,
                  now.position.x, now.position.y, now.health, now.goldCoins, now.galacticCoins, now.ammunition);
    uv::log::Info(line);
}
