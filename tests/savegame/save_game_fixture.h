#pragma once
// A game with every saved part present, a small catalogue made in code, and a data folder of its
// own per test. NewRun() throws the world away and builds the game again from its scene settings,
// as a fresh start of the game does; the catalogue records outlive it, like shipped content.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "items/InventoryManager.h"
#include "items/ItemDataBase.h"
#include "items/Pickaxe.h"
#include "items/PlayerStorageManager.h"
#include "items/PlayerUnlocks.h"
#include "items/Weapon.h"
#include "platform/content/files.h"
#include "progress/LevelsProgressManager.h"
#include "progress/MineProgressState.h"
#include "progress/SessionData.h"
#include "save/SaveData.h"
#include "save/SaveDataPreferences.h"
#include "save/SaveWriter.h"
#include "savegame/SaveGameManager.h"
#include "savegame/SecretsSaveManager.h"
#include "support/test_folder.h"
#include "support/world_fixture.h"

namespace savegametest {

using Keys = SaveGameManager::SaveDataKeys;
using Corvanel::Save::OrderedMap;
using Corvanel::Save::SaveData;
using Corvanel::Save::SaveDataPreferences;

template <class T>
uv::AssetRef<T> Made(const std::string& path)
{
    auto record = std::make_shared<T>();
    record->assetPath = path;
    return {record};
}

inline std::string Info(int id, int stack)
{
    return "{\"ItemId\":" + std::to_string(id) + ",\"ItemStack\":" + std::to_string(stack) + "}";
}

/// A JSON list of `count` saved slots: the given (index → id, stack) and empty ones elsewhere.
inline std::string SlotList(size_t count, const std::map<size_t, std::pair<int, int>>& held = {})
{
    std::string out = "[";
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        auto it = held.find(i);
        out += it == held.end() ? Info(0, 0) : Info(it->second.first, it->second.second);
    }
    return out + "]";
}

class SaveGameTest : public WorldTest {
protected:
    SaveGameTest()
    {
        dataDir = FreshTestFolder("savegame");
        uv::files::SetPersistentDataPath(dataDir);
        SaveDataPreferences::SetCurrent(SaveDataPreferences{});
        SecretsSaveManager::SecretsFounds.clear();
        BuildGame();
    }
    ~SaveGameTest() override
    {
        world.reset();
        SecretsSaveManager::SecretsFounds.clear();
        uv::files::SetPersistentDataPath({});
        SaveDataPreferences::ResetCurrent();
    }

    /// Quits the game and starts it again: a new world, the scene settings, no secrets found.
    void NewRun()
    {
        world.reset();
        uv::resources::Clear();
        SecretsSaveManager::SecretsFounds.clear();
        world = std::make_unique<uv::World>();
        BuildGame();
    }

    /// The scenes' settings of every saved part, as a fresh start has them.
    void BuildGame()
    {
        uv::Object* gmObject = world->CreateObjectInactive("GameManager");
        gameManager = gmObject->AddComponent<GameManager>();
        gameManager->DefalutWeapons[0].asset = sword.asset;
        gameManager->DefaultPickaxe.asset = pick.asset;
        gmObject->SetActive(true);  // adds the inventory and level-progress managers

        uv::Object* services = world->CreateObject("Services");
        world->MarkPersistent(services);
        catalogue = services->AddComponent<ItemDataBase>();
        catalogue->ItemsDataBase = {Made<Item>("items/Placeholder"), ore, gem, uv::AssetRef<Item>{sword.asset}, uv::AssetRef<Item>{pick.asset}};
        catalogue->SkinDataBase = {Made<CharacterSkin>("skins/Placeholder"), skinA, skinB};
        catalogue->UltiDataBase = {Made<Ulti>("ultis/Placeholder"), ultiA};
        catalogue->PetsDataBase = {Made<PlayerPets>("pets/Placeholder"), petA};
        session = services->AddComponent<SessionData>();
        session->GoldCoins = 3;
        mine = services->AddComponent<MineProgressState>();
        storage = services->AddComponent<PlayerStorageManager>();
        storage->UnlockedSlots = 12;
        unlocks = services->AddComponent<PlayerUnlocks>();
        manager = services->AddComponent<SaveGameManager>();

        inventory = InventoryManager::current();
        levels = LevelsProgressManager::current();
        ASSERT_NE(inventory, nullptr);
        ASSERT_NE(levels, nullptr);
        levels->LastBiome = 1;
    }

    /// A game well into a run: something in every part.
    void PlayABit()
    {
        session->GoldCoins = 42;
        session->LuckChance = 0.5f;
        levels->LastFloor = 3;
        levels->TargetFloor = 2;
        inventory->inventory[0] = std::make_shared<InventoryItem>(ore, 0, 5);
        inventory->inventory[2] = std::make_shared<InventoryItem>(gem, 2, 1);
        inventory->SafeInventory[0] = std::make_shared<InventoryItem>(gem, 0, 2);
        inventory->ActiveSafeSlots = 2;
        storage->PlayerStorageInventory[1] = std::make_shared<InventoryItem>(ore, 1, 30);
        storage->UnlockedSlots = 20;
        unlocks->AddSkin(skinB);
        unlocks->AddUlti(ultiA);
        unlocks->AddPlayerPets(petA);
        mine->Floor = 4;
        mine->BiomeScene = ScenesIndex::Biome_1;
        mine->PlayerPosition = {1.5f, -2.0f};
        mine->UseMineProgress = true;
        mine->PlayerCoins = 7;
        mine->PlayerGalactics = 1;
        mine->PlayerHealth = 5;
        mine->PlayerMunition = 30;
        SecretsSaveManager::SecretsFounds = {3, 1};
    }

    /// What the game holds now of each saved part, in the form the file keeps it.
    std::map<Keys, std::string> Parts()
    {
        using Corvanel::Save::RecordWriter;
        std::map<Keys, std::string> parts;
        parts[Keys::SessionData] = RecordWriter::ToJson(*session);
        parts[Keys::LevelProgress] = RecordWriter::ToJson(*levels);
        InventorySaveData belongings;
        manager->GetInventoryData(belongings);
        parts[Keys::PlayerInventory] = RecordWriter::ToJson(belongings);
        UnlockedSaveData unlocked;
        manager->GetUnlockedData(unlocked);
        parts[Keys::Unlocked] = RecordWriter::ToJson(unlocked);
        MineState state;
        SaveGameManager::GetMineState(state);
        parts[Keys::MineState] = RecordWriter::ToJson(state);
        Secrets found;
        found.SecretsID = SecretsSaveManager::SecretsFounds;
        parts[Keys::Secrets] = RecordWriter::ToJson(found);
        return parts;
    }

    std::filesystem::path SaveFile() const { return SaveData::SaveFilePath(); }

    /// The save file's bytes once the saves queued so far are on the disk.
    std::string SavedBytes() const
    {
        Corvanel::Save::SaveWriter::Shared().Flush();
        return ReadWholeFile(SaveFile());
    }

    /// The save file's keys and values, read with the settings in use.
    OrderedMap Decoded() const
    {
        const SaveDataPreferences& settings = SaveDataPreferences::current();
        auto read = SaveData::ReadSaveFile(SaveFile(), settings.EncryptSaveFile, settings.EncryptionKey);
        EXPECT_TRUE(read.ok()) << read.message();
        return read.ok() ? *read : OrderedMap{};
    }

    /// Writes a save file holding exactly these keys and values.
    static void WriteSave(const OrderedMap& entries)
    {
        SaveData data;
        for (const auto& [key, value] : entries) data.AddToDictionary(key, value);
        ASSERT_TRUE(data.SaveDataFile().ok());
    }

    std::filesystem::path dataDir;

    uv::AssetRef<Item> ore = Made<Item>("items/Ore");
    uv::AssetRef<Item> gem = Made<Item>("items/Gem");
    uv::AssetRef<Weapon> sword = Made<Weapon>("items/Sword");
    uv::AssetRef<Pickaxe> pick = Made<Pickaxe>("items/Pick");
    uv::AssetRef<CharacterSkin> skinA = Made<CharacterSkin>("skins/A");
    uv::AssetRef<CharacterSkin> skinB = Made<CharacterSkin>("skins/B");
    uv::AssetRef<Ulti> ultiA = Made<Ulti>("ultis/A");
    uv::AssetRef<PlayerPets> petA = Made<PlayerPets>("pets/A");

    GameManager* gameManager = nullptr;
    ItemDataBase* catalogue = nullptr;
    SessionData* session = nullptr;
    LevelsProgressManager* levels = nullptr;
    MineProgressState* mine = nullptr;
    InventoryManager* inventory = nullptr;
    PlayerStorageManager* storage = nullptr;
    PlayerUnlocks* unlocks = nullptr;
    SaveGameManager* manager = nullptr;
};

}  // namespace savegametest
