#include "progress/MineProgressState.h"

#include "platform/log.h"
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
    Floor = run->FloorCounter();
    const IMineRun::PlayerValues player = run->Player();
    PlayerPosition = player.position;
    UseMineProgress = true;
    PlayerCoins = player.goldCoins;
    PlayerGalactics = player.galacticCoins;
    PlayerHealth = player.health;
    PlayerMunition = player.ammunition;
    BiomeScene = static_cast<ScenesIndex>(run->RunScene());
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
    IMineRun::PlayerValues player;
    player.position = PlayerPosition;
    player.goldCoins = PlayerCoins;
    player.galacticCoins = PlayerGalactics;
    player.health = PlayerHealth;
    player.ammunition = PlayerMunition;
    run->Player(player);
    run->NextFloor();
}
