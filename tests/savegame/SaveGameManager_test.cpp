// What the save file holds and how a load puts it back: the six records in their order and exact
// layouts, stable bytes, slots, unlocks and secrets on load, and every fault a file can bring.
#include "savegame/SaveGameManager.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/files.h"
#include "platform/content/temp_files.h"
#include "platform/content/prefs.h"
#include "platform/core/log.h"
#include "progress/GameSaving.h"
#include "save/JsonText.h"
#include "save_game_fixture.h"

namespace savegametest {
namespace {

using SaveGameManagerTest = SaveGameTest;

// Plays, saves and reloads a small game and compares its state with the file. PlayABit changes
// every part, SaveGameData queues the file, NewRun rebuilds the game from its scene settings and
// LoadGameData lays the file over it. Parts gives the six parts as JSON text, so whole states
// compare as strings, while WriteSave makes faulty or partial files by hand. Writing happens in
// the background, so SavedBytes or an explicit SaveWriter flush waits for it. Failures that no
// return value reports are looked up in the captured log.
TEST_F(SaveGameManagerTest, SavesTheSixRecordsInOrderWithTheirExactLayouts)
{
    PlayABit();
    uv::log::Capture log;
    ASSERT_TRUE(manager->SaveGameData());
    EXPECT_EQ(log.Count("Save game data"), 1);
    EXPECT_EQ(log.Count("Finish get inventory data"), 1);
    EXPECT_TRUE(log.Contains("Save value for class SessionData"));
    EXPECT_FALSE(log.Contains(SaveDataPreferences::current().EncryptionKey));

    const OrderedMap file = Decoded();
    std::vector<std::string> keys;
    for (const auto& [key, value] : file) keys.push_back(key);
    // Order matters as much as content: OrderedMap keeps the keys in sequence, so moving a record
    // changes the bytes of the file.
    EXPECT_EQ(keys, (std::vector<std::string>{"SessionData", "LevelProgress", "PlayerInventory", "Unlocked",
                                              "MineState", "Secrets"}));

    EXPECT_EQ(*file.Find("SessionData"),
              "{\"BasePlayerHealth\":6,\"MovementSpeed\":8,\"BasePlayerStamina\":100,\"DashTime\":0.2,"
              "\"StoreTaxLv\":0,\"GoldCoins\":42,\"GalacticCoins\":0,\"MaxGlobalAmmo\":100,\"Luck\":0,"
              "\"LuckChance\":0.5,\"SeenCinematics\":[]}");
    EXPECT_EQ(*file.Find("LevelProgress"), "{\"LastBiome\":1,\"LastFloor\":3,\"TargetFixedFloor\":0,\"TargetFloor\":2}");
    // The sword and the pickaxe are the game manager's starting equipment; ids: ore 1, gem 2,
    // sword 3, pick 4. Empty slots are (0, 0).
    EXPECT_EQ(*file.Find("PlayerInventory"),
              "{\"PlayerInventory\":" + SlotList(17, {{0, {1, 5}}, {2, {2, 1}}}) +
                  ",\"PlayerWeapons\":" + SlotList(2, {{0, {3, 1}}}) + ",\"PlayerPickaxe\":" + Info(4, 1) +
                  ",\"PlayerSafe\":" + SlotList(3, {{0, {2, 2}}}) + ",\"PlayerStorage\":" + SlotList(100, {{1, {1, 30}}}) +
                  ",\"PlayerSafeCount\":2,\"PlayeStorageUnlockCount\":20}");
    // The lists hold catalogue positions: skinB stands third, after the placeholder and skinA, so
    // its id is 2. The zeros in the last three fields mean nothing is worn.
    EXPECT_EQ(*file.Find("Unlocked"), "{\"SkinsID\":[2],\"UltisID\":[1],\"PetsID\":[1],\"ActSkinID\":0,\"ActUltiID\":0,\"ActPetID\":0}");
    EXPECT_EQ(*file.Find("MineState"),
              "{\"Floor\":4,\"BiomeScene\":8,\"PlayerPosition\":{\"x\":1.5,\"y\":-2},\"UseMineProgress\":true,"
              "\"PlayerCoins\":7,\"PlayerGalactics\":1,\"PlayerHealth\":5,\"PlayerMunition\":30}");
    // 3 comes before 1 because the numbers keep the order of SecretsFounds and are not sorted.
    EXPECT_EQ(*file.Find("Secrets"), "{\"SecretsID\":[3,1]}");
}

class SaveGameRoundTrip : public SaveGameTest, public ::testing::WithParamInterface<bool> {
};

TEST_P(SaveGameRoundTrip, ANewRunLoadsWhatWasSavedAndSavingAgainWritesTheSameBytes)
{
    SaveDataPreferences settings;
    settings.EncryptSaveFile = GetParam();
    settings.EncryptionKey = "RoundTripKey";
    SaveDataPreferences::SetCurrent(settings);

    PlayABit();
    const auto saved = Parts();
    ASSERT_TRUE(manager->SaveGameData());
    const std::string first = SavedBytes();
    ASSERT_TRUE(manager->SaveGameData());
    // Nothing in the game changed between the two saves, so a differing byte would mean the output
    // depends on something other than the game's state.
    EXPECT_EQ(SavedBytes(), first);
    if (GetParam()) {
        EXPECT_EQ(first.size() % 16, 0u);
        EXPECT_EQ(first.find("SessionData"), std::string::npos) << "the file is encrypted";
    }

    NewRun();
    // Guards the comparison after the load: if a fresh run already equalled the saved one, that
    // check would pass with nothing loaded.
    EXPECT_NE(Parts(), saved);
    uv::log::Capture log;
    ASSERT_TRUE(manager->LoadGameData());
    EXPECT_EQ(log.Count("Game data loaded"), 1);
    EXPECT_EQ(Parts(), saved);
    // Pointers are compared because a load has to put back the catalogue's own record, found by
    // its id, not a copy of it.
    EXPECT_EQ(inventory->inventory[0]->item.get(), ore.get());
    EXPECT_EQ(inventory->PickaxeSlot[0]->item.get(), pick.get());

    // Saved again unchanged, the loaded game writes the file it was loaded from.
    ASSERT_TRUE(manager->SaveGameData());
    EXPECT_EQ(SavedBytes(), first);
}

INSTANTIATE_TEST_SUITE_P(Settings, SaveGameRoundTrip, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Encrypted" : "Plain"; });

TEST_F(SaveGameManagerTest, SlotsLoadFromTheSavedEntriesAndLeaveTheRestAsTheyWere)
{
    // Slot 2 was saved empty, with a stack; slots 3 onward are not in the saved list.
    WriteSave([] {
        OrderedMap m;
        // Three entries against 17 slots, and no other list or count in the record. Ids 1 and 2
        // name ore and gem; id 0 empties its slot although its stack is 2.
        m.Set("PlayerInventory", "{\"PlayerInventory\":[" + Info(1, 4) + "," + Info(2, 6) + "," + Info(0, 2) + "]}");
        return m;
    }());
    // Slots 0 to 4 start as gem with stack 9 so that every outcome shows. Slot 1 loads gem as
    // well, and only its stack, 6 instead of 9, tells the loaded entry from the old one.
    for (size_t i = 0; i < 5; ++i) inventory->inventory[i] = std::make_shared<InventoryItem>(gem, static_cast<int32_t>(i), 9);

    ASSERT_TRUE(manager->LoadGameData());
    EXPECT_EQ(inventory->inventory[0]->item.get(), ore.get());
    EXPECT_EQ(inventory->inventory[0]->stack, 4);
    EXPECT_EQ(inventory->inventory[1]->item.get(), gem.get());
    EXPECT_EQ(inventory->inventory[1]->stack, 6);
    EXPECT_TRUE(IsEmptySlot(inventory->inventory[2]));
    for (size_t i = 3; i < 5; ++i) {
        EXPECT_EQ(inventory->inventory[i]->item.get(), gem.get()) << i;
        EXPECT_EQ(inventory->inventory[i]->stack, 9) << i;
    }
    EXPECT_TRUE(IsEmptySlot(inventory->inventory[5]));
    EXPECT_EQ(inventory->inventory.size(), InventoryManager::kGeneralSlots);
}

TEST_F(SaveGameManagerTest, LoadingTwiceListsEachUnlockOnceAndSecretsAreTheLoadedList)
{
    unlocks->AddSkin(skinA);
    unlocks->AddSkin(skinB);
    unlocks->AddUlti(ultiA);
    unlocks->AddPlayerPets(petA);
    SecretsSaveManager::SecretsFounds = {1, 2};
    ASSERT_TRUE(manager->SaveGameData());

    // 5 is not in the file and 1 is: if a load merged the lists, 5 would remain, while replacing
    // gives back exactly 1, 2.
    SecretsSaveManager::SecretsFounds = {5, 1};
    ASSERT_TRUE(manager->LoadGameData());
    // The unlocks are still listed from before the save, so even the first load meets records it
    // already has and must not add them again.
    ASSERT_TRUE(manager->LoadGameData());
    ASSERT_EQ(unlocks->UnlockedSkin.size(), 2u);
    EXPECT_EQ(unlocks->UnlockedSkin[0].get(), skinA.get());
    EXPECT_EQ(unlocks->UnlockedSkin[1].get(), skinB.get());
    EXPECT_EQ(unlocks->UnlockedUlt.size(), 1u);
    EXPECT_EQ(unlocks->UnlockedPets.size(), 1u);
    EXPECT_EQ(SecretsSaveManager::SecretsFounds, (std::vector<int32_t>{1, 2}));
}

TEST_F(SaveGameManagerTest, AFileMissingARecordLoadsTheOthersAndKeepsThatPartsSettings)
{
    const Keys all[] = {Keys::SessionData, Keys::LevelProgress, Keys::PlayerInventory,
                        Keys::Unlocked,    Keys::MineState,     Keys::Secrets};
    for (Keys missing : all) {
        SCOPED_TRACE(std::string(ToString(missing)));
        NewRun();
        PlayABit();
        const auto played = Parts();
        ASSERT_TRUE(manager->SaveGameData());
        OrderedMap without;
        for (const auto& [key, value] : Decoded()) {
            if (key != ToString(missing)) without.Set(key, value);
        }
        WriteSave(without);

        NewRun();
        const auto settings = Parts();
        uv::log::Capture log;
        ASSERT_TRUE(manager->LoadGameData());
        EXPECT_TRUE(log.Contains("the save has no " + std::string(ToString(missing))));
        const auto loaded = Parts();
        for (Keys key : all) {
            // With Secrets missing, for example, SecretsFounds has to stay empty as after NewRun,
            // while the five other parts equal the played state.
            EXPECT_EQ(loaded.at(key), key == missing ? settings.at(key) : played.at(key)) << ToString(key);
        }
    }
}

TEST_F(SaveGameManagerTest, ADamagedRecordIsSkippedWholeAndTheOthersLoad)
{
    struct Case {
        const char* name;
        const char* levelsJson;
    };
    // In the second case LastBiome 9 reads well before TargetFloor turns out to be text. The 9
    // must still not reach the game, so fields may not take effect one by one as they are read.
    const Case cases[] = {
        {"not JSON", "{\"LastBiome\":9,"},
        {"a field of the wrong type after a good one", "{\"LastBiome\":9,\"TargetFloor\":\"two\"}"},
        {"not an object", "[1,2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewRun();
        const auto settings = Parts();
        OrderedMap m;
        m.Set("LevelProgress", c.levelsJson);
        m.Set("SessionData", "{\"GoldCoins\":77}");
        WriteSave(m);

        uv::log::Capture log;
        ASSERT_TRUE(manager->LoadGameData());
        EXPECT_TRUE(log.Contains("LevelProgress is damaged and skipped"));
        EXPECT_EQ(Parts().at(Keys::LevelProgress), settings.at(Keys::LevelProgress));
        EXPECT_EQ(session->GoldCoins, 77) << "the good record still loads";
        EXPECT_EQ(session->BasePlayerHealth, 6) << "a field the record lacks keeps its value";
    }
}

TEST_F(SaveGameManagerTest, UnknownIdsAndEntriesWithoutASlotAreSkipped)
{
    // 20 saved entries for 17 general slots; an id past the catalogue and a negative one.
    std::string general = "[";
    // Entry i carries stack i + 1, so a slot's stack shows which entry it came from. Entry 1 has
    // id 99, while the catalogue's ids run from 0 to 4.
    for (int i = 0; i < 20; ++i) general += (i > 0 ? "," : "") + (i == 1 ? Info(99, 4) : Info(1, i + 1));
    general += "]";
    OrderedMap m;
    // Three weapons for two slots: the first has a negative id, the second is the sword, the third
    // finds no slot. The pickaxe id 50 is unknown too.
    m.Set("PlayerInventory", "{\"PlayerInventory\":" + general + ",\"PlayerWeapons\":[" + Info(-1, 1) + "," +
                                 Info(3, 1) + "," + Info(4, 1) + "],\"PlayerPickaxe\":" + Info(50, 1) +
                                 ",\"PlayerSafeCount\":7,\"PlayeStorageUnlockCount\":-3}");
    m.Set("Unlocked", "{\"SkinsID\":[99,1,-2],\"UltisID\":[1],\"PetsID\":[4]}");
    WriteSave(m);

    uv::log::Capture log;
    ASSERT_TRUE(manager->LoadGameData());
    EXPECT_TRUE(log.Contains("PlayerInventory[1] holds the unknown item id 99"));
    // 20 general entries less 17 slots leaves 3, and three weapons less two slots leaves 1.
    EXPECT_TRUE(log.Contains("the last 3 are skipped"));
    EXPECT_TRUE(log.Contains("the last 1 are skipped"));
    ASSERT_EQ(inventory->inventory.size(), InventoryManager::kGeneralSlots);
    EXPECT_EQ(inventory->inventory[0]->item.get(), ore.get());
    EXPECT_TRUE(IsEmptySlot(inventory->inventory[1]));
    // The saved stack of 4 is dropped with the unknown item, so no count is left on a slot without
    // one.
    EXPECT_EQ(inventory->inventory[1]->stack, 0);
    // The unknown entry 1 keeps its place, so slot 16 gets entry 16 with stack 17; closing the gap
    // would have put 18 there.
    EXPECT_EQ(inventory->inventory[16]->stack, 17);
    ASSERT_EQ(inventory->WeaponInventory.size(), InventoryManager::kWeaponSlots);
    // The starting sword stood here and the starting pickaxe in its own slot; an unknown id
    // empties the slot rather than leaving the starting item.
    EXPECT_TRUE(IsEmptySlot(inventory->WeaponInventory[0]));
    EXPECT_EQ(inventory->WeaponInventory[1]->item.get(), sword.get());
    EXPECT_TRUE(IsEmptySlot(inventory->PickaxeSlot[0]));
    // Counts outside the slots there are are kept within them.
    EXPECT_EQ(inventory->ActiveSafeSlots, static_cast<int32_t>(InventoryManager::kSafeSlots));
    EXPECT_EQ(storage->UnlockedSlots, 0);
    ASSERT_EQ(unlocks->UnlockedSkin.size(), 1u);
    EXPECT_EQ(unlocks->UnlockedSkin[0].get(), skinA.get());
    EXPECT_EQ(unlocks->UnlockedUlt.size(), 1u);
    EXPECT_TRUE(unlocks->UnlockedPets.empty());
}

TEST_F(SaveGameManagerTest, AnItemTheCatalogueLacksSavesAsAnEmptySlot)
{
    const auto stray = Made<Item>("items/NotInTheCatalogue");
    inventory->inventory[3] = std::make_shared<InventoryItem>(stray, 3, 8);
    inventory->inventory[4] = std::make_shared<InventoryItem>(gem, 4, 2);
    uv::log::Capture log;
    ASSERT_TRUE(manager->SaveGameData());
    EXPECT_TRUE(log.Contains("PlayerInventory[3] holds 'items/NotInTheCatalogue', which the item catalogue lacks"));
    const std::string saved = *Decoded().Find("PlayerInventory");
    // Slot 3 is written with id 0 but keeps its stack of 8; loading treats id 0 as empty even with
    // a stack. The gem behind it stays in slot 4.
    EXPECT_NE(saved.find("\"PlayerInventory\":" + SlotList(17, {{3, {0, 8}}, {4, {2, 2}}})), std::string::npos) << saved;
    EXPECT_EQ(saved.find("-1"), std::string::npos);
}

// A disk that takes the bytes of a save file but cannot flush them.
class UnflushableSaves : public uv::files::FileOps {
public:
    // Remembers the descriptor of the save's temporary file. Other files keep a working flush, so
    // the failure stays with the save alone.
    int Open(const char* path, int flags, mode_t mode) override
    {
        int fd = real_.Open(path, flags, mode);
        const std::string name = std::filesystem::path(path).filename().string();
        if (fd >= 0 && name.find(".savefile.") != std::string::npos && uv::files::IsTempFileName(name)) saveFd_ = fd;
        return fd;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override { return real_.Write(fd, data, size); }
    int Fsync(int fd) override
    {
        if (fd != saveFd_) return real_.Fsync(fd);
        // The reason in the log comes from errno: EIO is what becomes "Input/output error" in the
        // expected line.
        errno = EIO;
        return -1;
    }
    int Close(int fd) override { return real_.Close(fd); }
    int Rename(const char* from, const char* to) override { return real_.Rename(from, to); }
    int Unlink(const char* path) override { return real_.Unlink(path); }

private:
    uv::files::FileOps& real_ = uv::files::PosixFileOps();
    int saveFd_ = -1;
};

TEST_F(SaveGameManagerTest, AWriteThatFailsInTheBackgroundIsLoggedAsAFailedSave)
{
    struct Case {
        const char* name;
        void (*save)(SaveGameManager&);
        const char* logged;
    };
    // SaveGameData reports true even here, since the write is only queued when it returns; the
    // failure shows in the log instead.
    const Case cases[] = {
        {"a save", [](SaveGameManager& m) { EXPECT_TRUE(m.SaveGameData()); }, "Save game data failed: "},
        {"the secrets", [](SaveGameManager& m) { m.SaveSecrets(); }, "Save secrets failed: "},
    };
    ASSERT_TRUE(manager->SaveGameData());
    const std::string before = SavedBytes();
    PlayABit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnflushableSaves ops;
        uv::log::Capture log;
        {
            uv::files::ScopedFileOps scoped(ops);
            c.save(*manager);
            // The flush has to come while the failing operations are installed. Left until after
            // the block, the queued write could run on the real ones and succeed.
            Corvanel::Save::SaveWriter::Shared().Flush();
        }
        EXPECT_EQ(log.Count(std::string(c.logged) + "save file not written: " + SaveFile().string() +
                            ": flush to disk failed: Input/output error"),
                  1);
        // The bytes go to a temporary file first, so a failed flush leaves the last good save in
        // place.
        EXPECT_EQ(SavedBytes(), before);
    }
}

TEST_F(SaveGameManagerTest, AFileThatCannotBeReadChangesNothing)
{
    PlayABit();
    ASSERT_TRUE(manager->SaveGameData());
    NewRun();
    // The saved file has ore in this slot and the scene leaves it empty, so a load that touched it
    // before failing would show.
    inventory->inventory[0] = std::make_shared<InventoryItem>(gem, 0, 1);
    const auto before = Parts();

    struct Case {
        const char* name;
        bool encrypted;
        std::string bytes;
    };
    // 20 bytes are one 16-byte block and 4 over, so they cannot be complete ciphertext. The second
    // case has intact JSON but settings that expect encryption.
    const Case cases[] = {
        {"not JSON", false, "{\"keys\": [\"SessionData\""},
        {"a plain file read as encrypted", true, SavedBytes()},
        {"ciphertext cut short", true, std::string(20, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDataPreferences settings;
        settings.EncryptSaveFile = c.encrypted;
        SaveDataPreferences::SetCurrent(settings);
        // With the backup removed, the load has nothing but the faulty file to read.
        std::filesystem::remove(SaveData::BackupPath(SaveFile()));
        {
            // The stream lives in its own block so that it is closed, and its bytes written out,
            // before the load opens the file.
            std::ofstream out(SaveFile(), std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        uv::log::Capture log;
        EXPECT_FALSE(manager->LoadGameData());
        EXPECT_EQ(log.Count("Game data not loaded"), 1);
        EXPECT_EQ(Parts(), before);
    }
}

TEST_F(SaveGameManagerTest, WithoutASaveNothingLoads)
{
    const auto before = Parts();
    uv::log::Capture log;
    EXPECT_FALSE(manager->LoadGameData());
    EXPECT_EQ(log.Count("Game data not loaded"), 1);
    EXPECT_EQ(Parts(), before);
}

TEST_F(SaveGameManagerTest, NewGameRestoresTheScenesSettingsAndWritesTheFile)
{
    // An earlier run, saved.
    PlayABit();
    // The second weapon slot starts empty in the scene, so a sword there shows whether a new game
    // clears it as well.
    inventory->WeaponInventory[1] = std::make_shared<InventoryItem>(uv::AssetRef<Item>{sword.asset}, 1, 1);
    ASSERT_TRUE(manager->SaveGameData());

    // Started again: the scenes' settings, then the save loaded over them.
    NewRun();
    inventory->inventory[6] = std::make_shared<InventoryItem>(ore, 6, 1);  // picked up before the load
    // Taken after the pickup, so its inventory part already holds that ore. The slots are
    // therefore checked one by one below, and not against these settings.
    const auto settings = Parts();
    ASSERT_TRUE(manager->LoadGameData());
    ASSERT_EQ(session->GoldCoins, 42);

    GameSaving::NewGame();
    const auto now = Parts();
    for (Keys key : {Keys::SessionData, Keys::LevelProgress, Keys::MineState}) {
        EXPECT_EQ(now.at(key), settings.at(key)) << ToString(key);
    }
    EXPECT_EQ(session->GoldCoins, 3);
    for (const auto& slot : inventory->inventory) EXPECT_TRUE(IsEmptySlot(slot));
    for (const auto& slot : inventory->SafeInventory) EXPECT_TRUE(IsEmptySlot(slot));
    for (const auto& slot : storage->PlayerStorageInventory) EXPECT_TRUE(IsEmptySlot(slot));
    EXPECT_EQ(storage->PlayerStorageInventory.size(), PlayerStorageManager::kStorageSlots);
    ASSERT_EQ(inventory->WeaponInventory.size(), InventoryManager::kWeaponSlots);
    EXPECT_EQ(inventory->WeaponInventory[0]->item.get(), sword.get());
    EXPECT_TRUE(IsEmptySlot(inventory->WeaponInventory[1]));
    EXPECT_EQ(inventory->PickaxeSlot[0]->item.get(), pick.get());
    EXPECT_EQ(inventory->ActiveSafeSlots, 1);
    // Like the single safe slot, the 12 comes from the scene; the loaded save had raised them to
    // 20 and 2.
    EXPECT_EQ(storage->UnlockedSlots, 12);
    EXPECT_TRUE(unlocks->UnlockedSkin.empty());
    EXPECT_TRUE(unlocks->UnlockedUlt.empty());
    EXPECT_TRUE(unlocks->UnlockedPets.empty());
    EXPECT_TRUE(SecretsSaveManager::SecretsFounds.empty());

    const OrderedMap file = Decoded();
    ASSERT_EQ(file.size(), 6u);
    for (const auto& [key, value] : now) EXPECT_EQ(*file.Find(ToString(key)), value) << ToString(key);
}

TEST_F(SaveGameManagerTest, ADamagedPreferencesFileHidesNoSave)
{
    session->GoldCoins = 11;
    GameSaving::SaveGame();
    Corvanel::Save::SaveWriter::Shared().Flush();
    const std::filesystem::path data = uv::files::PersistentDataPath();
    std::ofstream(data / "prefs.json", std::ios::trunc) << "{\"IsSavedFile\": 1, \"Lang";
    // The store is read again, as at the start of the next run.
    uv::files::SetPersistentDataPath(data / "elsewhere");
    (void)uv::Prefs::Shared();
    // Going to another folder and back makes the store read its file again; without the visit in
    // between it could keep the copy in memory.
    uv::files::SetPersistentDataPath(data);
    ASSERT_TRUE(uv::Prefs::Shared().Damaged());

    session->GoldCoins = 0;
    EXPECT_TRUE(GameSaving::SaveExists());
    EXPECT_TRUE(GameSaving::LoadGame());
    EXPECT_EQ(session->GoldCoins, 11);
}

// Gold marks which game a file holds. The saves run 11, 12, new game, 3, and the backup after each
// is none, 11, 12, 12: a new game moves the replaced game there, and its own later saves must not
// push it out.
TEST_F(SaveGameManagerTest, ANewGameKeepsTheGameItReplacesAsTheBackup)
{
    session->GoldCoins = 11;
    GameSaving::SaveGame();
    ASSERT_TRUE(GameSaving::LoadGame());
    session->GoldCoins = 12;
    GameSaving::SaveGame();  // the loaded game goes on: 11 becomes the backup
    Corvanel::Save::SaveWriter::Shared().Flush();  // on the disk before the new game is queued
    GameSaving::NewGame();   // saves the new game: 12 becomes the backup
    Corvanel::Save::SaveWriter::Shared().Flush();
    session->GoldCoins = 3;
    GameSaving::SaveGame();  // the new game goes on: the backup stays
    Corvanel::Save::SaveWriter::Shared().Flush();

    auto backup = SaveData::ReadSaveFile(SaveData::BackupPath(SaveFile()), false, "");
    ASSERT_TRUE(backup.ok()) << backup.message();
    ASSERT_NE(backup->Find("SessionData"), nullptr);
    auto record = Corvanel::Save::JsonText::Parse(*backup->Find("SessionData"));
    ASSERT_TRUE(record.ok());
    // The game the new one replaced, not the new game's first save.
    EXPECT_EQ((*record)["GoldCoins"], 12);
}

TEST_F(SaveGameManagerTest, GameSavingGoesThroughTheCurrentManagerUntilItIsGone)
{
    EXPECT_FALSE(GameSaving::SaveExists());
    EXPECT_FALSE(GameSaving::LoadGame());
    session->GoldCoins = 11;
    GameSaving::SaveGame();
    // No flush separates the save from these checks, so a save that is still queued has to count.
    EXPECT_TRUE(GameSaving::SaveExists());
    session->GoldCoins = 0;
    EXPECT_TRUE(GameSaving::LoadGame());
    EXPECT_EQ(session->GoldCoins, 11);

    // The flag stays once a file was written; a file that is gone is no save.
    std::filesystem::remove(SaveFile());
    EXPECT_TRUE(SaveData::SaveFileExist());
    EXPECT_FALSE(GameSaving::SaveExists());

    // A second manager stays out of it and removes itself.
    SaveGameManager* second = world->CreateObject("Second")->AddComponent<SaveGameManager>();
    Frames(1);
    EXPECT_EQ(SaveGameManager::current(), manager);
    (void)second;

    world->Destroy(&manager->GetObject());
    Frames(1);
    EXPECT_EQ(SaveGameManager::current(), nullptr);
    uv::log::Capture log;
    GameSaving::SaveGame();
    EXPECT_TRUE(log.Contains("no save manager present"));
    EXPECT_FALSE(uv::files::Exists(SaveFile()));
}

TEST_F(SaveGameManagerTest, TheTemplateKeepsTheManagerAcrossScenes)
{
    // The fixture's manager has to be gone first, since a manager that finds another in place
    // removes itself. The frame carries out the destruction.
    world->Destroy(&manager->GetObject());
    Frames(1);
    uv::Object* spawned = Spawn("templates/savegame/SaveGameManager");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(SaveGameManager::current(), spawned->GetComponent<SaveGameManager>());
    EXPECT_EQ(spawned->Scene(), world->PersistentScene());
}


// An unlock saved as -1 (a record the catalogue did not hold when it was saved) is skipped with a
// log line in each of the three lists, and the rest of the list still loads.
TEST_F(SaveGameManagerTest, UnlockIdsOfMinusOneAreSkippedWithALogLine)
{
    OrderedMap m;
    // The -1 stands before a good id in one list, after one in the next and alone in the third, so
    // skipping it may not end the list early.
    m.Set("Unlocked", "{\"SkinsID\":[-1,1],\"UltisID\":[1,-1],\"PetsID\":[-1]}");
    WriteSave(m);
    uv::log::Capture log;
    ASSERT_TRUE(manager->LoadGameData());
    for (const char* list : {"SkinsID", "UltisID", "PetsID"}) {
        EXPECT_TRUE(log.Contains(std::string(list) + " holds the unknown id -1; skipped")) << list;
    }
    ASSERT_EQ(unlocks->UnlockedSkin.size(), 1u);
    EXPECT_EQ(unlocks->UnlockedSkin[0].get(), skinA.get());
    EXPECT_EQ(unlocks->UnlockedUlt.size(), 1u);
    EXPECT_TRUE(unlocks->UnlockedPets.empty());
}

// What the player wears is saved with the unlocks and comes back on loading; a saved choice that
// is not among the unlocked records is not put on.
TEST_F(SaveGameManagerTest, TheWornSkinAbilityAndPetAreSavedWithTheUnlocks)
{
    unlocks->AddSkin(skinA);
    unlocks->AddSkin(skinB);
    unlocks->AddUlti(ultiA);
    unlocks->AddPlayerPets(petA);
    unlocks->EquippedSkin = skinB;
    unlocks->EquippedUlt = ultiA;
    unlocks->EquippedPet = petA;
    ASSERT_TRUE(manager->SaveGameData());
    unlocks->ClearUnlocks();
    ASSERT_TRUE(manager->LoadGameData());
    EXPECT_EQ(unlocks->EquippedSkin.get(), skinB.get());
    EXPECT_EQ(unlocks->EquippedUlt.get(), ultiA.get());
    EXPECT_EQ(unlocks->EquippedPet.get(), petA.get());

    OrderedMap m;
    // All three worn ids are in the catalogue, but none is in its unlocked list: skin 2 is worn
    // while only skin 1 is listed.
    m.Set("Unlocked", "{\"SkinsID\":[1],\"UltisID\":[],\"PetsID\":[],\"ActSkinID\":2,\"ActUltiID\":1,\"ActPetID\":1}");
    WriteSave(m);
    unlocks->ClearUnlocks();
    ASSERT_TRUE(manager->LoadGameData());
    EXPECT_FALSE(unlocks->EquippedSkin) << "skin 2 was never unlocked";
    EXPECT_FALSE(unlocks->EquippedUlt);
    EXPECT_FALSE(unlocks->EquippedPet);
}

}  // namespace
}  // namespace savegametest
