#pragma once
// What of the game is saved, and how it goes back. One save file holds six records, each under
// the name of its SaveDataKeys member, in this order on the first save of a run:
//   SessionData      the SessionData component as it stands
//   LevelProgress    the LevelsProgressManager component as it stands
//   PlayerInventory  an InventorySaveData built from the inventory and storage slots
//   Unlocked         an UnlockedSaveData built from PlayerUnlocks
//   MineState        a MineState copied from MineProgressState
//   Secrets          a Secrets holding the secrets found
// Items, skins, abilities and pets are saved by their catalogue id (ItemDataBase).
//
// A load applies what it can and keeps the rest: a record the file lacks or whose JSON is damaged
// leaves its part of the game as it was, an unknown id leaves its slot empty, saved entries beyond
// the end of a slot array are skipped, and a file that cannot be read changes nothing. Each of
// these is logged.
//
// While it is the current instance the manager is what GameSaving saves, loads, starts a new game
// and asks whether a save exists through.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "flow/SingletonManager.h"
#include "platform/content/registry.h"
#include "save/SaveData.h"
#include "savegame/InventorySaveData.h"
#include "savegame/MineState.h"
#include "savegame/Secrets.h"
#include "savegame/UnlockedSaveData.h"

class SaveGameManager : public SingletonManager<SaveGameManager> {
public:
    enum class SaveDataKeys : int32_t {
        SessionData = 0,
        LevelProgress = 1,
        PlayerInventory = 2,
        Unlocked = 3,
        MineState = 4,
        Secrets = 5,
    };
    /// The member's name, which is the record's key in the file.
    friend std::string_view ToString(SaveDataKeys key);

    InventorySaveData inventorySaveData;
    UnlockedSaveData unlockedSaveData;
    MineState mineState;
    Secrets secretsID;

    static void operations(uv::Operations<SaveGameManager>& ops);

    /// Gathers the six records and hands the file to the save writer. True when it was handed over;
    /// a write that then fails is logged ("Save game data failed: ...") when the game hears of it.
    bool SaveGameData();
    /// Reads the file and puts every record it holds back into the game. True when a file was read.
    bool LoadGameData();
    /// Stores the secrets found and the unlocks, and queues the file with every key seen so far.
    void SaveSecrets();
    /// Every saved record back to its new-game values, then the file written over (the game left
    /// behind stays as the backup).
    void NewGame();
    /// True when the save file is there (or on its way), whatever the preferences say.
    static bool SaveExists();

    /// Fills `data` from the inventory manager's and the storage's slots.
    void GetInventoryData(InventorySaveData& data);
    /// Fills `data` from PlayerUnlocks.
    void GetUnlockedData(UnlockedSaveData& data) const;
    /// Copies MineProgressState into `state`.
    static void GetMineState(MineState& state);
    /// Puts inventorySaveData back into the inventory manager's and the storage's slots.
    void LoadInventoryData();
    /// Adds the unlocks of unlockedSaveData to PlayerUnlocks.
    void LoadUnlockedData() const;
    /// Copies mineState into MineProgressState.
    void LoadMineState() const;

    /// The container of the last load or save.
    const Corvanel::Save::SaveData& GameData() const { return GameData_; }

    void init() override;

protected:
    void Awake() override { init(); }
    void OnDestroy() override;

private:
    // The values the scenes gave the saved singletons, kept the first time the manager saves, loads
    // or starts a new game, before a load changes them.
    struct NewGameValues {
        std::optional<std::string> session;
        std::optional<std::string> levels;
        std::optional<std::string> mine;
        std::optional<int32_t> activeSafeSlots;
        std::optional<int32_t> storageUnlocked;
    };
    void KeepNewGameValues();

    /// Reads the record saved under `key` into `record`; false (logged) when missing or damaged.
    template <class R>
    bool LoadRecord(SaveDataKeys key, R& record) const;
    /// Reads the record saved under `key` into a component's fields, all or nothing.
    template <class C>
    bool LoadComponent(SaveDataKeys key, C& component) const;
    /// Whether the record saved under `key` names the member `name` (it was read without error).
    bool SavedHasMember(SaveDataKeys key, std::string_view name) const;
    /// Queues the container's file; `failure` starts the log line of a write that fails.
    bool Queue(const char* failure);

    Corvanel::Save::SaveData GameData_;
    NewGameValues newGame_;
    bool hooksRegistered_ = false;
};
