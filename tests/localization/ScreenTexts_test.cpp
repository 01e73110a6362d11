// The bag, the storage and the store in every language: every label fits its rectangle (the
// description panel, the info strip, the item panel, the pages, the errors and the status line
// shown too, for every record of the catalogue) in English, Spanish, German and the longer test
// language, no label shows a missing text, and a language chosen while a screen is open shows at
// once on the texts its code writes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "input/InputManager.h"
#include "inventoryui/InventoryUIController.h"
#include "items/InventoryManager.h"
#include "items/ItemDataBase.h"
#include "items/PlayerStorageManager.h"
#include "localization/LocalizationManager.h"
#include "localization/PseudoLanguage.h"
#include "platform/content/resources.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "storageui/StorageController.h"
#include "storageui/StorageTabs.h"
#include "store/StoreController.h"
#include "support/label_fit.h"
#include "support/world_fixture.h"

namespace {

using Corvanel::Localization::LocalizationManager;

/// A shipped language by its place in the manager's list, or the test language: every English text
/// made longer by Pseudolocalize, put into the manager as it loads it in debug builds (so that it is
/// checked in release builds too, where the list does not offer it).
struct Language {
    const char* name;
    int index;
    bool pseudo;
};
const Language kLanguages[] = {{"English", 0, false}, {"Spanish", 1, false}, {"German", 2, false}, {"Pseudo", 0, true}};

/// Every active, enabled label under `object`.
void ActiveLabels(uv::Object& object, std::vector<uv::Label*>& out)
{
    if (!object.ActiveInHierarchy()) return;
    if (auto* label = object.GetComponent<uv::Label>(); label != nullptr && label->Enabled()) out.push_back(label);
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (uv::Object* child = object.Child(i)) ActiveLabels(*child, out);
    }
}

std::string PathOf(const uv::Object& object, const uv::Object& root)
{
    std::string path = object.Name();
    for (const uv::Object* o = object.Parent(); o != nullptr && o != &root; o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

enum class Screen { Bag, Storage, Store };

class ScreenTextsTest : public WorldTest {
public:
    ScreenTextsTest()
    {
        uv::render::SetHeadlessScreenSize({960, 540});
        InputManager::IsTouch = false;
        Spawn("templates/flow/GameManager");
        Spawn("templates/progress/SessionData");
        Spawn("templates/items/ItemDataBase");
        world->CreateObject("Storage")->AddComponent<PlayerStorageManager>();
        player = Spawn("templates/player/Player");
        pm = player->GetComponent<PlayerManager>();
        inventory = InventoryManager::current();
        catalogue = ItemDataBase::current();
        languages = LocalizationManager::current();
        Frames(1);
        player->GetComponent<PlayerController>()->ActState(player->GetComponent<PlayerController>()->_playerMovementState.get());
        Frames(1);
    }
    ~ScreenTextsTest() override { InputManager::IsTouch = false; }

    /// Opens a screen as the game shows it: the bag through the player, the others as their props
    /// spawn them.
    void Open(Screen screen)
    {
        if (screen == Screen::Bag) {
            pm->OpenMenu();
            Frames(1);
            bag = world->FindAll<InventoryUIController>().at(0);
            canvas = &bag->GetObject();
        } else {
            canvas = uv::ui::SpawnCanvas(screen == Screen::Storage ? "StorageScreen" : "StoreScreen");
            ASSERT_NE(canvas, nullptr);
            storage = canvas->GetComponent<StorageController>();
            store = canvas->GetComponent<StoreController>();
            Frames(1);
        }
    }

    /// The catalogue's items (position 0, the placeholder, is never handed out).
    std::vector<uv::AssetRef<Item>> Items() const
    {
        return {catalogue->ItemsDataBase.begin() + 1, catalogue->ItemsDataBase.end()};
    }
    std::shared_ptr<InventoryItem> Put(InventorySlots& model, size_t i, const uv::AssetRef<Item>& item)
    {
        model.at(i) = std::make_shared<InventoryItem>(item, static_cast<int32_t>(i), std::max(item->MaxStack, 1));
        return model[i];
    }

    /// In `language`, every view `show` makes: each checked as it is shown.
    void CheckViews(const Language& language, const std::vector<std::pair<std::string, std::function<void()>>>& views)
    {
        ASSERT_TRUE(languages->LoadLanguage(language.index));
        if (language.pseudo) {
            for (auto& [key, text] : languages->LocalizedText) text = Corvanel::Localization::Pseudolocalize(text);
            LocalizationManager::LanguageChanged().Invoke();
        }
        Frames(1);
        for (const auto& [name, show] : views) {
            show();
            Frames(1);
            CheckLabels(std::string(language.name) + ", " + name);
        }
    }

    /// Every label shown fits and none shows a missing text.
    void CheckLabels(const std::string& where)
    {
        std::vector<uv::Label*> labels;
        ActiveLabels(*canvas, labels);
        for (uv::Label* label : labels) {
            EXPECT_EQ(label->text.find(Corvanel::Localization::kMissingText), std::string::npos)
                << where << ": " << PathOf(label->GetObject(), *canvas) << " shows a key the language lacks";
        }
        for (const LabelMisfit& m : LabelsThatDoNotFit(*canvas)) ADD_FAILURE() << where << ": " << m.Describe();
    }

    std::string Text(const std::string& path) const
    {
        uv::Object* o = canvas->Find(path);
        return o != nullptr && o->GetComponent<uv::Label>() != nullptr ? o->GetComponent<uv::Label>()->text : "<none>";
    }

    uv::Object* player = nullptr;
    PlayerManager* pm = nullptr;
    InventoryManager* inventory = nullptr;
    ItemDataBase* catalogue = nullptr;
    LocalizationManager* languages = nullptr;
    uv::Object* canvas = nullptr;
    InventoryUIController* bag = nullptr;
    StorageController* storage = nullptr;
    StoreController* store = nullptr;
};

using Views = std::vector<std::pair<std::string, std::function<void()>>>;

TEST_F(ScreenTextsTest, EveryTextOfTheBagFitsInEveryLanguage)
{
    ASSERT_NE(languages, nullptr);
    pm->Buffs = {Buffs::MoveBuff, Buffs::AttackDebuff, Buffs::ResistanceBuff};
    Open(Screen::Bag);
    Views views = {{"opened", [] {}}};
    // Both steps of the panel for every item: its kind's figures, then its long text.
    for (const uv::AssetRef<Item>& item : Items()) {
        views.emplace_back(item->Name + " figures", [this, item] {
            Put(inventory->inventory, 0, item);
            bag->Refresh();
            bag->SetActiveItem(bag->Slots(SlotType::General).at(0)->ActItem());
        });
        views.emplace_back(item->Name + " long text", [this] { bag->ChangePanel(); });
    }
    // Every skin, pet and ability of the catalogue on the panel, with its tag and the Change button.
    for (size_t i = 1; i < catalogue->SkinDataBase.size(); ++i)
        views.emplace_back(catalogue->SkinDataBase[i]->Name, [this, i] {
            pm->ChangeSkin(catalogue->SkinDataBase[i]);
            bag->DescribeSkinInfo(0);
        });
    for (size_t i = 1; i < catalogue->PetsDataBase.size(); ++i)
        views.emplace_back(catalogue->PetsDataBase[i]->Name, [this, i] {
            pm->ActPet(catalogue->PetsDataBase[i]);
            bag->DescribeSkinInfo(1);
        });
    for (size_t i = 1; i < catalogue->UltiDataBase.size(); ++i)
        views.emplace_back(catalogue->UltiDataBase[i]->Name, [this, i] {
            pm->ActUlti(catalogue->UltiDataBase[i]);
            bag->DescribeSkinInfo(2);
        });
    // The message line: nothing else to put on, a potion refused at full health.
    views.emplace_back("nothing else unlocked", [this] {
        bag->DescribeSkinInfo(2);
        bag->EquipNextLook();
    });
    views.emplace_back("health is full", [this] {
        Put(inventory->inventory, 0, {uv::resources::Load<Item>("data/items/consumables/HealthPotion")});
        bag->Refresh();
        pm->ActPlayerHealth(pm->MaxPlayerHealth);
        bag->SetActiveItem(bag->Slots(SlotType::General).at(0)->ActItem());
        bag->UseSlot(bag->Slots(SlotType::General).at(0));
    });
    for (const Language& language : kLanguages) CheckViews(language, views);
}

TEST_F(ScreenTextsTest, EveryTextOfTheStorageFitsInEveryLanguage)
{
    ASSERT_NE(languages, nullptr);
    Open(Screen::Storage);
    Views views = {{"opened", [] {}}};
    // The info strip for every item, and the locked slot's notice.
    for (const uv::AssetRef<Item>& item : Items()) {
        views.emplace_back(item->Name, [this, item] {
            Put(PlayerStorageManager::current()->PlayerStorageInventory, 0, item);
            storage->UpdateAllSlots();
            storage->ItemChosen(storage->StorageSlots.at(0)->ActItem());
        });
    }
    views.emplace_back("locked slot", [this] {
        storage->ItemChosen(storage->StorageSlots.at(static_cast<size_t>(storage->UnlockedSlots))->ActItem());
    });
    views.emplace_back("equipment tab", [this] { canvas->Find("Panel/Tabs")->GetComponent<StorageTabs>()->SetEquipment(); });
    for (const Language& language : kLanguages) CheckViews(language, views);
}

TEST_F(ScreenTextsTest, EveryTextOfTheStoreFitsInEveryLanguage)
{
    ASSERT_NE(languages, nullptr);
    pm->GoldCoins = 99999;
    Open(Screen::Store);
    Views views = {{"opened", [] {}}};
    // Every item chosen on the sell page (its name and price), then sold or refused on the status line.
    for (const uv::AssetRef<Item>& item : Items()) {
        views.emplace_back(item->Name + " chosen", [this, item] {
            store->SetSell();
            store->SetItemStoreInfo(Put(inventory->inventory, 0, item), false);
        });
        views.emplace_back(item->Name + " sold", [this] { store->Sell(); });
    }
    // An offer bought, the three error lines, every upgrade chosen on its page.
    views.emplace_back("offer bought", [this] {
        store->SetBuy();
        store->SetItemStoreInfo(store->Inventory().at(0), true);
        store->Buy();
    });
    views.emplace_back("errors", [this] {
        store->ErrorMoneyGold();
        store->ErrorMoneyGalatic();
        store->ErrorSpace();
    });
    for (size_t i = 0; i < store->storeNpc->Upgrades.size(); ++i) {
        views.emplace_back(store->storeNpc->Upgrades[i].Name, [this, i] {
            store->SetUpgrade();
            store->SetUpgradeInfo(static_cast<int>(i));
        });
    }
    for (const Language& language : kLanguages) CheckViews(language, views);
}

// What a screen's code writes shows in the language chosen while it is open: Spanish over an
// English screen, then German.
struct SwitchCase {
    const char* name;
    Screen screen;
    /// Puts the screen into a state where its code has written texts.
    std::function<void(ScreenTextsTest&)> prepare;
    /// Label paths below the canvas and their Spanish and German texts.
    std::vector<std::tuple<std::string, std::string, std::string>> texts;
};

class ScreenLanguageSwitch : public ScreenTextsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ScreenLanguageSwitch, TheCodesTextsFollowAtOnce)
{
    const SwitchCase& c = GetParam();
    ASSERT_NE(languages, nullptr);
    ASSERT_TRUE(languages->LoadLanguage(0));
    Open(c.screen);
    c.prepare(*this);
    Frames(1);
    for (const int language : {1, 2}) {
        languages->LoadLanguage(language);
        for (const auto& [path, spanish, german] : c.texts)
            EXPECT_EQ(Text(path), language == 1 ? spanish : german) << path << " in language " << language;
    }
}

const char* kInfo = "Panel/Info";

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLanguageSwitch,
    ::testing::Values(
        SwitchCase{"BagPanelAndMessage", Screen::Bag,
                   [](ScreenTextsTest& s) {
                       s.Put(s.inventory->inventory, 0, {uv::resources::Load<Item>("data/items/consumables/HealthPotion")});
                       s.bag->Refresh();
                       s.bag->SetActiveItem(s.bag->Slots(SlotType::General).at(0)->ActItem());
                       s.bag->UseSlot(s.bag->Slots(SlotType::General).at(0));  // full health: refused
                   },
                   {{"Panel/Title", "Mochila", "Tasche"},
                    {std::string(kInfo) + "/Name", "Poción de salud", "Heiltrank"},
                    {std::string(kInfo) + "/Tag/Text", "Consumible", "Verbrauchbar"},
                    {std::string(kInfo) + "/ShortDesc", "Bébela para curar un corazón.", "Trink ihn, um ein Herz zu heilen."},
                    {std::string(kInfo) + "/Consumable/Effects", "Cura 1 corazón", "Heilt 1 Herz"},
                    {std::string(kInfo) + "/Consumable/Duration", "al instante", "sofort"},
                    {std::string(kInfo) + "/More/Text", "Más", "Mehr"},
                    {std::string(kInfo) + "/Message", "Tu salud está al máximo", "Deine Gesundheit ist voll"}}},
        SwitchCase{"BagAbility", Screen::Bag, [](ScreenTextsTest& s) { s.bag->DescribeSkinInfo(2); },
                   {{std::string(kInfo) + "/Name", "Torreta", "Geschützturm"},
                    {std::string(kInfo) + "/More/Text", "Siguiente", "Weiter"},
                    {std::string(kInfo) + "/SkinInfo/UltiTag/Text", "Habilidad", "Fähigkeit"}}},
        SwitchCase{"StorageInfoStrip", Screen::Storage,
                   [](ScreenTextsTest& s) {
                       s.Put(PlayerStorageManager::current()->PlayerStorageInventory, 0,
                             {uv::resources::Load<Item>("data/items/pickaxes/IronPickaxe")});
                       s.storage->UpdateAllSlots();
                       s.storage->ItemChosen(s.storage->StorageSlots.at(0)->ActItem());
                   },
                   {{"Panel/Title", "Almacén", "Lager"},
                    {"Panel/Info/Name", "Pico de hierro", "Eisenspitzhacke"},
                    {"Panel/Info/Line", "Pico - nivel 2 - se vende por 60 de oro", "Spitzhacke - Stufe 2 - Verkauf für 60 Gold"}}},
        SwitchCase{"StoreSale", Screen::Store,
                   [](ScreenTextsTest& s) {
                       s.store->SetItemStoreInfo(s.Put(s.inventory->inventory, 0, {uv::resources::Load<Item>("data/items/ores/Lowrone")}), false);
                       s.store->Sell();  // one unit: 3 gold less the tax
                       s.store->SetItemStoreInfo(s.Put(s.inventory->inventory, 1, {uv::resources::Load<Item>("data/items/pickaxes/IronPickaxe")}), false);
                   },
                   {{"Panel/Title", "Tienda", "Laden"},
                    {"Panel/Tabs/SellTab/Text", "Vender", "Verkaufen"},
                    {"Panel/Item/Name", "Pico de hierro", "Eisenspitzhacke"},
                    {"Panel/Item/Price", "51 de oro", "51 Gold"},
                    {"Panel/Status", "Vendido: 1 Lowrone por 2 de oro", "Verkauft: 1 Lowrone für 2 Gold"}}},
        SwitchCase{"StoreUpgrade", Screen::Store,
                   [](ScreenTextsTest& s) {
                       s.store->SetUpgrade();
                       s.store->SetUpgradeInfo(1);
                   },
                   {{"Panel/Upgrade/Row0/Text", "Hueco a salvo  (nivel 0)  300 de oro", "Sicherer Platz  (Stufe 0)  300 Gold"},
                    {"Panel/Upgrade/Row2/Text", "Menos impuestos  (nivel 0)  2 galácticas", "Weniger Steuer  (Stufe 0)  2 Galaxie"},
                    {"Panel/Status", "Doce huecos más en el almacén.", "Zwölf nutzbare Plätze mehr im Lager."}}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
