/*
 * Collects the state of the live game into the records of GameData_ and queues them for writing,
 * and applies loaded records back to the live managers. The parts of the game are handled
 * separately, so a missing manager or a damaged record costs that part and not the whole save.
 * Saving, loading and starting a new game all begin with KeepNewGameValues, whose snapshots
 * NewGame later restores. Items and unlocks are stored as catalogue ids, so both directions need
 * the item catalogue for them.
 */
#include "savegame/SaveGameManager.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "flow/GameManager.h"
#include "items/InventoryManager.h"
#include "items/ItemDataBase.h"
#include "items/Pickaxe.h"
#include "items/PlayerStorageManager.h"
#include "items/PlayerUnlocks.h"
#include "items/Weapon.h"
#include "platform/core/log.h"
#include "progress/GameSaving.h"
#include "progress/LevelsProgressManager.h"
#include "progress/MineProgressState.h"
#include "progress/SessionData.h"
#include "save/JsonText.h"
#include "savegame/SavedSlots.h"
#include "savegame/SecretsSaveManager.h"

UV_REGISTER_COMPONENT(SaveGameManager);

using Corvanel::Save::RecordReader;
using Corvanel::Save::RecordWriter;
using Corvanel::Save::Status;
using namespace SavedSlots;

namespace {

// A component's saved fields as a record of their own: the record reader works on a copy of what it
// reads into, and components cannot be copied, but this view can.
template <class C>
struct FieldsOf {
    // Not owned, and must outlive the view. Copies of the view share this pointer, so reading into
    // a copy still writes straight into the component.
    C* target = nullptr;

    template <class V>
    void fields(V& v)
    {
        target->fields(v);
    }
};

// Gives no protection against a half-read record: fields read before an error may already be
// changed in the component. LoadComponent tries the text on a scratch object first for that
// reason.
template <class C>
Status ReadInto(std::string_view json, C& component)
{
    FieldsOf<C> view{&component};
    return RecordReader::FromJson(json, view);
}

std::string Key(SaveGameManager::SaveDataKeys key)
{
    return std::string(ToString(key));
}

void Missing(const char* what, const char* consequence)
{
    uv::log::Warn(std::string("SaveGameManager: no ") + what + " present; " + consequence);
}

// A game-manager setting of a record kind, or none (logged when it holds another kind).
template <class T>
uv::AssetRef<T> Setting(const uv::AssetRef<uv::Asset>& asset, const char* field)
{
    // The cast shares ownership with the original reference and gives null for another kind. A
    // setting that is simply empty comes back empty without a message.
    uv::AssetRef<T> out{std::dynamic_pointer_cast<T>(asset.asset)};
    if (asset && !out) uv::log::Error(std::string("SaveGameManager: GameManager's ") + field + " is of another kind");
    return out;
}

InventorySlots EmptySlots(size_t count)
{
    InventorySlots slots;
    slots.reserve(count);
    // Each slot gets an InventoryItem of its own, holding no item and its index; a count of 3
    // gives the indices 0, 1 and 2. Sharing one object would make a change to one slot show in all
    // of them.
    for (size_t i = 0; i < count; ++i) slots.push_back(std::make_shared<InventoryItem>(uv::AssetRef<Item>{}, static_cast<int32_t>(i)));
    return slots;
}

}  // namespace

// Records are looked up in the save under these texts, so after changing one, LoadRecord would
// report the record of an existing file as absent.
std::string_view ToString(SaveGameManager::SaveDataKeys key)
{
    using K = SaveGameManager::SaveDataKeys;
    switch (key) {
        case K::SessionData:
            return "SessionData";
        case K::LevelProgress:
            return "LevelProgress";
        case K::PlayerInventory:
            return "PlayerInventory";
        case K::Unlocked:
            return "Unlocked";
        case K::MineState:
            return "MineState";
        case K::Secrets:
            return "Secrets";
    }
    // Reached by a value without a case. The switch has no default label, so that compilers can
    // warn about a key that was forgotten above.
    return "Unknown";
}

void SaveGameManager::operations(uv::Operations<SaveGameManager>& ops)
{
    ops.Add("SaveSecrets", &SaveGameManager::SaveSecrets);
    ops.Add("NewGame", &SaveGameManager::NewGame);
}

void SaveGameManager::init()
{
    SingletonManager<SaveGameManager>::init();
    // A second manager that did not become the current one registers nothing, and a repeated init
    // does not register again.
    if (current() != this || hooksRegistered_) return;
    hooksRegistered_ = true;
    // Through `current`, so a hook never reaches a manager that is gone.
    GameSaving::SetSaver([] {
        if (SaveGameManager* m = current()) m->SaveGameData();
    });
    GameSaving::SetLoader([] {
        SaveGameManager* m = current();
        return m != nullptr && m->LoadGameData();
    });
    GameSaving::SetNewGame([] {
        if (SaveGameManager* m = current()) m->NewGame();
    });
    // Without a manager no save is reported, even when the file exists, since the loader hook
    // would have nothing to load it with.
    GameSaving::SetSaveExists([] { return current() != nullptr && SaveExists(); });
}

void SaveGameManager::OnDestroy()
{
    // Only the manager that set the hooks clears them; otherwise destroying a duplicate would cut
    // the current manager off from GameSaving.
    if (!hooksRegistered_) return;
    GameSaving::SetSaver({});
    GameSaving::SetLoader({});
    GameSaving::SetNewGame({});
    GameSaving::SetSaveExists({});
}

bool SaveGameManager::SaveExists()
{
    // The file decides, not the preference that records it: a damaged prefs.json hides no save.
    return Corvanel::Save::SaveData::FileExists(Corvanel::Save::SaveData::SaveFilePath());
}

// Takes each snapshot once, at the first call that finds its manager present; later calls leave it
// alone. Managers that appear later are therefore picked up by a later call. The components are
// kept as JSON text, which ReadInto can read back into them.
void SaveGameManager::KeepNewGameValues()
{
    if (!newGame_.session && SessionData::current() != nullptr) {
        newGame_.session = RecordWriter::ToJson(FieldsOf<SessionData>{SessionData::current()});
    }
    if (!newGame_.levels && LevelsProgressManager::current() != nullptr) {
        newGame_.levels = RecordWriter::ToJson(FieldsOf<LevelsProgressManager>{LevelsProgressManager::current()});
    }
    if (!newGame_.mine && MineProgressState::current() != nullptr) {
        newGame_.mine = RecordWriter::ToJson(FieldsOf<MineProgressState>{MineProgressState::current()});
    }
    // Only the counts are kept for the inventory and the storage, because NewGame builds their
    // slots anew.
    if (!newGame_.activeSafeSlots && InventoryManager::current() != nullptr) {
        newGame_.activeSafeSlots = InventoryManager::current()->ActiveSafeSlots;
    }
    if (!newGame_.storageUnlocked && PlayerStorageManager::current() != nullptr) {
        newGame_.storageUnlocked = PlayerStorageManager::current()->UnlockedSlots;
    }
}

bool SaveGameManager::SaveGameData()
{
    uv::log::Info("Save game data");
    KeepNewGameValues();

    // A part of the game that is not present keeps what was saved of it before.
    if (SessionData* session = SessionData::current()) {
        GameData_.SaveValue(SaveDataKeys::SessionData, *session);
    } else {
        Missing("SessionData", "its saved record is kept");
    }
    if (LevelsProgressManager* levels = LevelsProgressManager::current()) {
        GameData_.SaveValue(SaveDataKeys::LevelProgress, *levels);
    } else {
        Missing("LevelsProgressManager", "its saved record is kept");
    }

    const bool haveCatalogue = ItemDataBase::current() != nullptr;
    if (!haveCatalogue) Missing("item catalogue", "the saved inventory and unlocks are kept");
    // One of the two managers is enough, because both share a single record.
    if (haveCatalogue && (InventoryManager::current() != nullptr || PlayerStorageManager::current() != nullptr)) {
        InventorySaveData inventory;
        // What is missing of the belongings (the storage outside the base, say) stays as saved.
        if (GameData_.SavedData().Contains(Key(SaveDataKeys::PlayerInventory))) {
            (void)GameData_.LoadValue(SaveDataKeys::PlayerInventory, inventory);
        }
        // Overwrites just the parts whose manager is present. With an inventory but no storage,
        // PlayerStorage and PlayeStorageUnlockCount keep what was read from the saved record
        // above.
        GetInventoryData(inventory);
        GameData_.SaveValue(SaveDataKeys::PlayerInventory, inventory);
    } else if (haveCatalogue) {
        Missing("inventory or storage", "the saved inventory is kept");
    }
    // Both are checked before the call because GetUnlockedData returns without filling anything
    // when one is missing, and saving that empty record would wipe the saved unlocks.
    if (haveCatalogue && PlayerUnlocks::current() != nullptr) {
        UnlockedSaveData unlocked;
        GetUnlockedData(unlocked);
        GameData_.SaveValue(SaveDataKeys::Unlocked, unlocked);
    } else if (haveCatalogue) {
        Missing("PlayerUnlocks", "the saved unlocks are kept");
    }

    // GetMineState leaves its argument untouched without a live state, so saving then would
    // replace the record with default values.
    if (MineProgressState::current() != nullptr) {
        MineState state;
        GetMineState(state);
        GameData_.SaveValue(SaveDataKeys::MineState, state);
    } else {
        Missing("MineProgressState", "the saved mine state is kept");
    }

    // The found secrets are static data and need no manager, so this record is written on every
    // save.
    Secrets secrets;
    secrets.SecretsID = SecretsSaveManager::SecretsFounds;
    GameData_.SaveValue(SaveDataKeys::Secrets, secrets);

    return Queue("Save game data failed: ");
}

// `failure` must be a string literal or otherwise outlive the write: the lambda keeps only the
// pointer and may run long after this method has returned.
bool SaveGameManager::Queue(const char* failure)
{
    // The file is written in the background; a failure is logged as soon as the game hears of it
    // (the next frame, or the next flush).
    auto report = [failure](const Status& written) {
        if (!written) uv::log::Error(failure + written.message());
    };
    // A write that cannot be queued is reported through the returned Status and logged at once. A
    // result of true means that the write was queued, not that the file is on the disk.
    if (Status queued = GameData_.QueueSaveDataFile(report); !queued) {
        report(queued);
        return false;
    }
    return true;
}

// Changes only the fields whose manager is present, so the caller decides through the initial
// content of `data` what the others keep.
void SaveGameManager::GetInventoryData(InventorySaveData& data)
{
    const ItemDataBase* catalogue = ItemDataBase::current();
    if (InventoryManager* inventory = InventoryManager::current()) {
        data.PlayerInventory = SaveSlots(inventory->inventory, catalogue, "PlayerInventory");
        data.PlayerWeapons = SaveSlots(inventory->WeaponInventory, catalogue, "PlayerWeapons");
        data.PlayerSafe = SaveSlots(inventory->SafeInventory, catalogue, "PlayerSafe");
        // The live pickaxe slot is a list, but the record holds a single ItemInfo. The loop copies
        // the entry over and leaves the field as it is when SaveSlots returns none.
        for (ItemInfo& info : SaveSlots(inventory->PickaxeSlot, catalogue, "PlayerPickaxe")) data.PlayerPickaxe = info;
        data.PlayerSafeCount = inventory->ActiveSafeSlots;
    }
    if (PlayerStorageManager* storage = PlayerStorageManager::current()) {
        data.PlayerStorage = SaveSlots(storage->PlayerStorageInventory, catalogue, "PlayerStorage");
        data.PlayeStorageUnlockCount = storage->UnlockedSlots;
    }
    uv::log::Info("Finish get inventory data");
}

void SaveGameManager::GetUnlockedData(UnlockedSaveData& data) const
{
    const PlayerUnlocks* unlocks = PlayerUnlocks::current();
    const ItemDataBase* catalogue = ItemDataBase::current();
    if (unlocks == nullptr || catalogue == nullptr) return;
    uv::log::Info("Unlocked: " + std::to_string(unlocks->UnlockedSkin.size()) + " skins, " +
                  std::to_string(unlocks->UnlockedUlt.size()) + " ultimate abilities, " +
                  std::to_string(unlocks->UnlockedPets.size()) + " pets");
    SaveUnlocks(unlocks->UnlockedSkin, *catalogue, data.SkinsID, "UnlockedSkin");
    SaveUnlocks(unlocks->UnlockedUlt, *catalogue, data.UltisID, "UnlockedUlt");
    SaveUnlocks(unlocks->UnlockedPets, *catalogue, data.PetsID, "UnlockedPets");
    // The choices are ids too; one the catalogue lacks (-1) is saved as none.
    data.ActSkinID = std::max(catalogue->GetId(unlocks->EquippedSkin.get()), 0);
    // LoadUnlockedData takes 0 as no choice, so max(-1, 0) = 0 stores "none", while an id such as
    // 7 is stored unchanged.
    data.ActUltiID = std::max(catalogue->GetId(unlocks->EquippedUlt.get()), 0);
    data.ActPetID = std::max(catalogue->GetId(unlocks->EquippedPet.get()), 0);
}

// Serves both directions: SaveGameData fills the record to be written with it, and LoadGameData
// fills mineState with the live values before reading over them.
void SaveGameManager::GetMineState(MineState& state)
{
    const MineProgressState* live = MineProgressState::current();
    if (live == nullptr) return;
    state.Floor = live->Floor;
    state.BiomeScene = live->BiomeScene;
    state.PlayerPosition = live->PlayerPosition;
    state.UseMineProgress = live->UseMineProgress;
    state.PlayerCoins = live->PlayerCoins;
    state.PlayerGalactics = live->PlayerGalactics;
    state.PlayerHealth = live->PlayerHealth;
    state.PlayerMunition = live->PlayerMunition;
}

// Callers apply the record only when this returns true. An absent record is a warning and a
// damaged one an error; in both cases the load goes on with the next part.
template <class R>
bool SaveGameManager::LoadRecord(SaveDataKeys key, R& record) const
{
    if (!GameData_.SavedData().Contains(Key(key))) {
        uv::log::Warn("Game data: the save has no " + Key(key) + "; that part of the game keeps its values");
        return false;
    }
    if (Status read = GameData_.LoadValue(key, record); !read) {
        uv::log::Error("Game data: " + Key(key) + " is damaged and skipped (" + read.message() + ")");
        return false;
    }
    return true;
}

template <class C>
bool SaveGameManager::LoadComponent(SaveDataKeys key, C& component) const
{
    // A throwaway copy takes the first read, so a damaged record changes none of the fields.
    C scratch;
    FieldsOf<C> scratchView{&scratch};
    // This first read goes into the scratch object and also does the logging, so the second read
    // below stays silent.
    if (!LoadRecord(key, scratchView)) return false;
    // Find is dereferenced unchecked because LoadRecord has just found this key. The same text is
    // parsed again, this time into the live component.
    return ReadInto(*GameData_.SavedData().Find(Key(key)), component).ok();
}

// Looks at the record's text itself, because a member that is absent and one that holds default
// values look the same once read into a struct.
bool SaveGameManager::SavedHasMember(SaveDataKeys key, std::string_view name) const
{
    const std::string* text = GameData_.SavedData().Find(Key(key));
    if (text == nullptr) return false;
    auto doc = Corvanel::Save::JsonText::Parse(*text);
    return doc && doc->is_object() && doc->contains(name);
}

// Returns true as soon as the file itself was loaded, even if single records were absent or
// damaged and skipped. Until then nothing in the live game is changed.
bool SaveGameManager::LoadGameData()
{
    // Has to come before any record is applied; otherwise the first snapshot would hold loaded
    // progress, and NewGame would restore that instead of the starting values.
    KeepNewGameValues();
    const Status read = GameData_.LoadDataFile();
    if (!GameData_.SuccessLoad()) {
        uv::log::Info("Game data not loaded");
        // The error line appears only when the Status carries a reason.
        if (!read) uv::log::Error("Game data: " + read.message());
        return false;
    }
    uv::log::Info("Game data loaded");

    if (SessionData* session = SessionData::current()) {
        LoadComponent(SaveDataKeys::SessionData, *session);
    } else {
        Missing("SessionData", "its saved record is not applied");
    }
    if (LevelsProgressManager* levels = LevelsProgressManager::current()) {
        LoadComponent(SaveDataKeys::LevelProgress, *levels);
    } else {
        Missing("LevelsProgressManager", "its saved record is not applied");
    }

    // Counts the record lacks stay as they are in the game.
    inventorySaveData = InventorySaveData{};
    // Without this, a record lacking PlayerSafeCount would bring the struct's default of 0 into
    // the game.
    if (InventoryManager* inventory = InventoryManager::current()) inventorySaveData.PlayerSafeCount = inventory->ActiveSafeSlots;
    if (PlayerStorageManager* storage = PlayerStorageManager::current()) {
        inventorySaveData.PlayeStorageUnlockCount = storage->UnlockedSlots;
    }
    if (LoadRecord(SaveDataKeys::PlayerInventory, inventorySaveData)) LoadInventoryData();

    // Starts from an empty record so that ids from an earlier load cannot remain where this save
    // has none.
    unlockedSaveData = UnlockedSaveData{};
    if (LoadRecord(SaveDataKeys::Unlocked, unlockedSaveData)) LoadUnlockedData();

    // The live values go in first, so a field the record lacks is written back unchanged by
    // LoadMineState.
    GetMineState(mineState);
    if (LoadRecord(SaveDataKeys::MineState, mineState)) LoadMineState();

    secretsID.SecretsID = SecretsSaveManager::SecretsFounds;
    // The saved list replaces the live one and is not merged with it, so secrets found since that
    // save are forgotten.
    if (LoadRecord(SaveDataKeys::Secrets, secretsID)) SecretsSaveManager::SecretsFounds = secretsID.SecretsID;
    return true;
}

void SaveGameManager::LoadInventoryData()
{
    const ItemDataBase* catalogue = ItemDataBase::current();
    if (catalogue == nullptr) {
        Missing("item catalogue", "the saved inventory is not applied");
        return;
    }
    const InventorySaveData& data = inventorySaveData;
    // The storage is handled before the inventory because a missing InventoryManager ends the
    // method early, and the storage should still be applied then.
    if (PlayerStorageManager* storage = PlayerStorageManager::current()) {
        storage->UnlockedSlots =
            SlotCount(data.PlayeStorageUnlockCount, storage->PlayerStorageInventory.size(), "PlayeStorageUnlockCount");
        LoadSlots(storage->PlayerStorageInventory, data.PlayerStorage, *catalogue, "PlayerStorage");
    } else {
        Missing("PlayerStorageManager", "the saved storage is not applied");
    }
    InventoryManager* inventory = InventoryManager::current();
    if (inventory == nullptr) {
        Missing("InventoryManager", "the saved inventory is not applied");
        return;
    }
    inventory->ActiveSafeSlots = SlotCount(data.PlayerSafeCount, inventory->SafeInventory.size(), "PlayerSafeCount");
    LoadSlots(inventory->inventory, data.PlayerInventory, *catalogue, "PlayerInventory");
    LoadSlots(inventory->WeaponInventory, data.PlayerWeapons, *catalogue, "PlayerWeapons");
    // A record without the pickaxe leaves the pickaxe slot as it is.
    if (SavedHasMember(SaveDataKeys::PlayerInventory, "PlayerPickaxe")) {
        // An empty list gets its slots first, so that the saved pickaxe has a place to go.
        if (inventory->PickaxeSlot.empty()) inventory->PickaxeSlot.resize(InventoryManager::kPickaxeSlots);
        // The single saved pickaxe is wrapped in a list of one, the form LoadSlots takes for every
        // kind of slot.
        LoadSlots(inventory->PickaxeSlot, {data.PlayerPickaxe}, *catalogue, "PlayerPickaxe");
    }
    LoadSlots(inventory->SafeInventory, data.PlayerSafe, *catalogue, "PlayerSafe");
}

// The unlocks are added before the equipped choices are looked at, because each choice is checked
// against the unlocked records. Nothing is cleared here: saved unlocks join those the player
// already has.
void SaveGameManager::LoadUnlockedData() const
{
    const ItemDataBase* catalogue = ItemDataBase::current();
    PlayerUnlocks* unlocks = PlayerUnlocks::current();
    if (catalogue == nullptr || unlocks == nullptr) {
        Missing(catalogue == nullptr ? "item catalogue" : "PlayerUnlocks", "the saved unlocks are not applied");
        return;
    }
    const UnlockedSaveData& data = unlockedSaveData;
    LoadUnlocks<CharacterSkin>(
        data.SkinsID, [&](int32_t id) { return catalogue->GetSkin(id); },
        [&](const uv::AssetRef<CharacterSkin>& s) { unlocks->AddSkin(s); }, "SkinsID");
    LoadUnlocks<PlayerPets>(
        data.PetsID, [&](int32_t id) { return catalogue->GetPet(id); },
        [&](const uv::AssetRef<PlayerPets>& p) { unlocks->AddPlayerPets(p); }, "PetsID");
    LoadUnlocks<Ulti>(
        data.UltisID, [&](int32_t id) { return catalogue->GetUlti(id); },
        [&](const uv::AssetRef<Ulti>& u) { unlocks->AddUlti(u); }, "UltisID");
    // A choice is taken only when it is one of the unlocked records (an unknown id reads as none).
    if (data.ActSkinID != 0) {
        // With an id of 0, an unknown id or a skin that is not unlocked, EquippedSkin stays what
        // it was; the ultimate and the pet below follow the same rule.
        if (auto skin = catalogue->GetSkin(data.ActSkinID); skin && unlocks->HasSkin(skin.get())) unlocks->EquippedSkin = skin;
    }
    if (data.ActUltiID != 0) {
        if (auto ulti = catalogue->GetUlti(data.ActUltiID); ulti && unlocks->HasUlti(ulti.get())) unlocks->EquippedUlt = ulti;
    }
    if (data.ActPetID != 0) {
        if (auto pet = catalogue->GetPet(data.ActPetID); pet && unlocks->HasPet(pet.get())) unlocks->EquippedPet = pet;
    }
}

// Copies all fields without checks, relying on LoadGameData to have filled mineState and to call
// this only after a successful read.
void SaveGameManager::LoadMineState() const
{
    MineProgressState* live = MineProgressState::current();
    if (live == nullptr) {
        Missing("MineProgressState", "the saved mine state is not applied");
        return;
    }
    live->Floor = mineState.Floor;
    live->BiomeScene = mineState.BiomeScene;
    live->PlayerPosition = mineState.PlayerPosition;
    live->UseMineProgress = mineState.UseMineProgress;
    live->PlayerCoins = mineState.PlayerCoins;
    live->PlayerGalactics = mineState.PlayerGalactics;
    live->PlayerHealth = mineState.PlayerHealth;
    live->PlayerMunition = mineState.PlayerMunition;
}

// Refreshes only the secrets and the unlocks. The other records are queued as GameData_ last held
// them, so progress made since the last full save or load is not included.
void SaveGameManager::SaveSecrets()
{
    KeepNewGameValues();
    Secrets secrets;
    secrets.SecretsID = SecretsSaveManager::SecretsFounds;
    GameData_.SaveValue(SaveDataKeys::Secrets, secrets);
    // As in SaveGameData, an unfilled record must not replace the saved unlocks, so both sources
    // are needed.
    if (ItemDataBase::current() != nullptr && PlayerUnlocks::current() != nullptr) {
        UnlockedSaveData unlocked;
        GetUnlockedData(unlocked);
        GameData_.SaveValue(SaveDataKeys::Unlocked, unlocked);
    } else {
        Missing(ItemDataBase::current() == nullptr ? "item catalogue" : "PlayerUnlocks", "the saved unlocks are kept");
    }
    (void)Queue("Save secrets failed: ");
}

void SaveGameManager::NewGame()
{
    uv::log::Info("New game");
    // A manager seen for the first time here is recorded with its present values, so restoring it
    // below changes nothing.
    KeepNewGameValues();
    GameData_.StartNewGame();
    // Read without a scratch object, unlike a loaded record, because RecordWriter made this text
    // from the same component type during this run.
    if (newGame_.session && SessionData::current() != nullptr) (void)ReadInto(*newGame_.session, *SessionData::current());
    if (newGame_.levels && LevelsProgressManager::current() != nullptr) {
        (void)ReadInto(*newGame_.levels, *LevelsProgressManager::current());
    }
    if (newGame_.mine && MineProgressState::current() != nullptr) (void)ReadInto(*newGame_.mine, *MineProgressState::current());

    if (InventoryManager* inventory = InventoryManager::current()) {
        inventory->ResetInvetory();
        // Fresh slot objects replace the old ones, so a pointer kept to an old slot no longer
        // refers to the inventory.
        inventory->WeaponInventory = EmptySlots(InventoryManager::kWeaponSlots);
        inventory->SafeInventory = EmptySlots(InventoryManager::kSafeSlots);
        inventory->PickaxeSlot = EmptySlots(InventoryManager::kPickaxeSlots);
        if (newGame_.activeSafeSlots) inventory->ActiveSafeSlots = *newGame_.activeSafeSlots;
        // The starting equipment goes in after the slots were emptied, or it would be removed
        // again. Without a GameManager the player starts with none.
        if (GameManager* gm = GameManager::current()) {
            inventory->AddStartingEquipment({Setting<Weapon>(gm->DefalutWeapons[0], "DefalutWeapons[0]"),
                                             Setting<Weapon>(gm->DefalutWeapons[1], "DefalutWeapons[1]")},
                                            Setting<Pickaxe>(gm->DefaultPickaxe, "DefaultPickaxe"));
        }
    }
    if (PlayerStorageManager* storage = PlayerStorageManager::current()) {
        storage->PlayerStorageInventory = EmptySlots(PlayerStorageManager::kStorageSlots);
        if (newGame_.storageUnlocked) storage->UnlockedSlots = *newGame_.storageUnlocked;
    }
    if (PlayerUnlocks* unlocks = PlayerUnlocks::current()) unlocks->ClearUnlocks();
    SecretsSaveManager::SecretsFounds.clear();
    // Comes last so that the queued save already holds the restored values, the emptied slots and
    // the starting equipment.
    SaveGameData();
}
