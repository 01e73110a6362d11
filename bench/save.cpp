// What a save costs the game's thread, against the goal that it never stalls a frame. Each save is
// the one the game makes: the six records of a game well into a run serialised into the container
// (as SaveGameManager::SaveGameData does), then the file, in a data folder of its own.
//   BM_Save/queued   the game's thread: serialise and hand the file to the save writer; the
//                    counters give that time (main_ms, goal 0.1 ms, ratio = main_ms / goal) and the
//                    writer's time from the hand-over until the file is on the disk (writer_ms)
//   BM_Save/waited   serialise, hand over and wait until the file is on the disk (SaveDataFile),
//                    as a save that blocks does: the whole cost of one save, one file flush and one
//                    folder flush. Before the writer the game's thread paid this with four flushes
//                    and two renames on every save (about 1.8 ms here).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/content/files.h"
#include "platform/core/log.h"
#include "save/SaveData.h"
#include "save/SaveDataPreferences.h"
#include "save/SaveWriter.h"
#include "savegame/InventorySaveData.h"
#include "savegame/MineState.h"
#include "savegame/Secrets.h"
#include "savegame/UnlockedSaveData.h"

namespace {

using Corvanel::Save::SaveData;
using Corvanel::Save::SaveWriter;
using Clock = std::chrono::steady_clock;

constexpr double kGoalMs = 0.1;

std::filesystem::path DataFolder()
{
    return std::filesystem::temp_directory_path() / ("undervein-bench-save-" + std::to_string(::getpid()));
}

std::vector<ItemInfo> Slots(int count, int held)
{
    std::vector<ItemInfo> slots(static_cast<size_t>(count));
    for (int i = 0; i < held && i < count; ++i) slots[static_cast<size_t>(i)] = {1 + i % 5, 1 + i};
    return slots;
}

// The six records of SaveGameData, as a game some runs in has them; `round` changes a few values so
// that every save writes new bytes (and so makes a backup).
void Serialise(SaveData& data, int round)
{
    data.AddToDictionary("SessionData",
                         "{\"BasePlayerHealth\":6,\"MovementSpeed\":8,\"BasePlayerStamina\":100,\"DashTime\":0.2,"
                         "\"StoreTaxLv\":0,\"GoldCoins\":" +
                             std::to_string(round) +
                             ",\"GalacticCoins\":0,\"MaxGlobalAmmo\":100,\"Luck\":0,\"LuckChance\":0.5,"
                             "\"SeenCinematics\":[\"Intro\",\"Base\"]}");
    data.AddToDictionary("LevelProgress", "{\"LastBiome\":1,\"LastFloor\":3,\"TargetFixedFloor\":0,\"TargetFloor\":2}");
    InventorySaveData inventory;
    inventory.PlayerInventory = Slots(17, 9);
    inventory.PlayerWeapons = Slots(2, 2);
    inventory.PlayerPickaxe = {4, 1};
    inventory.PlayerSafe = Slots(3, 2);
    inventory.PlayerStorage = Slots(100, 40);
    inventory.PlayerSafeCount = 2;
    inventory.PlayeStorageUnlockCount = 20;
    data.SaveValue("PlayerInventory", inventory);
    UnlockedSaveData unlocked;
    unlocked.SkinsID = {2, 3};
    unlocked.UltisID = {1};
    unlocked.PetsID = {1};
    data.SaveValue("Unlocked", unlocked);
    MineState mine;
    mine.Floor = round % 7;
    mine.PlayerPosition = {1.5f, -2.0f};
    mine.UseMineProgress = true;
    mine.PlayerCoins = round;
    data.SaveValue("MineState", mine);
    Secrets secrets;
    secrets.SecretsID = {3, 1};
    data.SaveValue("Secrets", secrets);
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_Save(benchmark::State& state)
{
    uv::log::Capture quiet;
    const bool queued = state.range(0) != 0;
    const std::filesystem::path folder = DataFolder();
    std::filesystem::remove_all(folder);
    uv::files::SetPersistentDataPath(folder);
    Corvanel::Save::SaveDataPreferences::SetCurrent(Corvanel::Save::SaveDataPreferences{});
    SaveData data;
    int round = 0;
    Serialise(data, round);
    if (!data.SaveDataFile().ok()) state.SkipWithError("the first save failed");
    double mainMs = 0;
    double writerMs = 0;
    bool failed = false;
    for (auto _ : state) {
        ++round;
        const Clock::time_point start = Clock::now();
        Serialise(data, round);
        if (queued) {
            if (!data.QueueSaveDataFile([&failed](const Corvanel::Save::Status& s) { failed |= !s.ok(); }).ok()) {
                failed = true;
            }
        } else {
            failed |= !data.SaveDataFile().ok();
        }
        const Clock::time_point handed = Clock::now();
        SaveWriter::Shared().Flush();  // outside the game's share: the next save starts from a quiet disk
        const Clock::time_point onDisk = Clock::now();
        mainMs += Ms(handed - start);
        writerMs += Ms(onDisk - handed);
        state.SetIterationTime(std::chrono::duration<double>(handed - start).count());
    }
    if (failed) state.SkipWithError("a save failed");
    const double n = static_cast<double>(state.iterations());
    state.counters["main_ms"] = mainMs / n;
    if (queued) state.counters["writer_ms"] = writerMs / n;
    if (queued) {
        // The goal is the game's share of a queued save; the waited one is the whole cost, for comparison.
        state.counters["goal_ms"] = kGoalMs;
        state.counters["ratio"] = mainMs / n / kGoalMs;
    }
    state.SetLabel(queued ? "queued" : "waited");
    uv::files::SetPersistentDataPath({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Save)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
