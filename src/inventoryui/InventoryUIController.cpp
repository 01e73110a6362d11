#include "inventoryui/InventoryUIController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "player/HeartRow.h"
#include "input/InputManager.h"
#include "items/InventoryManager.h"
#include "localization/LocalizationManager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/PlayerManager.h"
#include "progress/GameSaving.h"

UV_REGISTER_COMPONENT(InventoryUIController);

void InventoryUIController::operations(uv::Operations<InventoryUIController>& ops)
{
    ops.Add("CancelDrag", &InventoryUIController::CancelDrag);
    ops.Add("Refresh", &InventoryUIController::Refresh);
    ops.Add("ChangePanel", &InventoryUIController::ChangePanel);
    ops.Add("DescribeSkinInfo", &InventoryUIController::DescribeSkinInfo);
    ops.Add("EquipNextLook", &InventoryUIController::EquipNextLook);
    ops.Add("UseActiveItem", &InventoryUIController::UseActiveItem);
}

namespace {

std::vector<InventorySlot*> Live(const std::vector<uv::Ref<InventorySlot>>& refs)
{
    std::vector<InventorySlot*> out;
    for (const auto& ref : refs) {
        if (InventorySlot* slot = ref.Get()) out.push_back(slot);
    }
    return out;
}


}  // namespace

void InventoryUIController::OnEnable()
{
    focusSeen_ = false;
    Refresh();
    if (!languageListener_) {
        uv::Ref<InventoryUIController> self(this);
        languageListener_ = Corvanel::Localization::LocalizationManager::LanguageChanged().Add([self] {
            if (InventoryUIController* screen = self.Get()) screen->ShowTextsAgain();
        });
    }
    // The player's Use action (I, the north face button) uses the consumable under the focus. Only
    // a screen with a description panel offers it: the storage's player side does not.
    InputManager* input = InputManager::current();
    if (InfoPanel && !useListener_ && input != nullptr && input->PlayerInput) {
        useListener_ = input->PlayerInput->Player().Use().started.Add([this](const uv::input::CallbackContext&) {
            auto* focused = dynamic_cast<InventorySlot*>(uv::ui::Focused(GetObject().GetWorld()));
            if (focused != nullptr && !Owns(*focused)) return;
            if (focused != nullptr && focused->HasItem() && !isDrag_) {
                UseSlot(focused);
            } else if (focused == nullptr || !focused->HasItem()) {
                UseActiveItem();
            }
        });
    }
}

void InventoryUIController::OnDisable()
{
    Corvanel::Localization::LocalizationManager::LanguageChanged().Remove(languageListener_);
    if (useListener_) {
        InputManager* input = InputManager::current();
        if (input != nullptr && input->PlayerInput) input->PlayerInput->Player().Use().started.Remove(useListener_);
        useListener_ = {};
    }
    SaveIfAtBase();
}

void InventoryUIController::SaveIfAtBase() const
{
    // Closed by the player at the base: the game is saved, as it stands. A bag still open when the
    // world goes (the game left, a test ending) is not a close: leaving saves on its own.
    if (!saveOnClose || isStore) return;
    PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr || pm->inBiome || pm->isInventory) return;
    pm->SavePlayerStats();
    GameSaving::SaveGame();
}

void InventoryUIController::Refresh()
{
    if (InventoryController* owner = Controller.Get()) {
        owner->UpdateSlots();
    } else {
        uv::log::Warn("InventoryUIController: no slot-array owner (Controller); the slots stay empty");
    }
    SetActiveItem(std::shared_ptr<InventoryItem>{});
    if (isStore) return;
    ShowSafeLocks();
    PlayerManager* pm = PlayerManager::current();
    if (pm != nullptr) SetHealth(pm->ActPlayerHealth(), pm->MaxPlayerHealth);
    ShowCoins();
    SetPlayerSkins();
    ActBuffs = pm != nullptr ? pm->Buffs : std::vector<::Buffs>{};
    UpdateBuffsIcons();
}

std::vector<InventorySlot*> InventoryUIController::Slots(SlotType kind) const
{
    switch (kind) {
    case SlotType::General: return Live(GeneralSlots);
    case SlotType::Safe: return Live(SafeSlots);
    case SlotType::Weapon: return Live(WeaponSlots);
    case SlotType::Pickaxe: return PickaxeSlots ? std::vector<InventorySlot*>{PickaxeSlots.Get()} : std::vector<InventorySlot*>{};
    default: return {};
    }
}

void InventoryUIController::BindSlots(SlotType kind, const InventorySlots& model)
{
    if (isStore && kind != SlotType::General) return;
    std::vector<InventorySlot*> slots = Slots(kind);
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        if (i < model.size() && !IsEmptySlot(model[i])) {
            slots[i]->SetActItem(model[i]);
        } else {
            slots[i]->SetActItem(std::make_shared<InventoryItem>(uv::AssetRef<Item>{}, index));
        }
        slots[i]->UpdateSlot(index);
    }
}

void InventoryUIController::ShowSafeLocks()
{
    const InventoryManager* manager = InventoryManager::current();
    const int32_t open = manager != nullptr ? manager->ActiveSafeSlots : 0;
    std::vector<InventorySlot*> safe = Slots(SlotType::Safe);
    for (size_t i = 0; i < safe.size(); ++i) {
        if (uv::Graphic* background = safe[i]->GetObject().GetComponent<uv::Image>()) {
            background->color = static_cast<int32_t>(i) < open ? SafeSlotsOpen : SafeSlotsClose;
        }
    }
}

void InventoryUIController::ShowCoins()
{
    const PlayerManager* pm = PlayerManager::current();
    if (pm == nullptr) return;
    if (uv::Label* gold = CoinAmount.Get()) gold->SetText(std::to_string(pm->GoldCoins));
    if (uv::Label* galactic = GalacticAmount.Get()) galactic->SetText(std::to_string(pm->GalacticsCoins));
}

void InventoryUIController::SetHealth(int32_t health, int32_t maxHealth)
{
    const int hearts = std::max(maxHealth / 2, 0);
    FitHeartRow(HealthParent.Get(), HeartPrefab, hearts, HeartWidth);
    FitHeartRow(EmptyHealthParent.Get(), EmptyHeartPrefab, hearts, HeartWidth);
    if (uv::Image* mask = HealthMask.Get()) {
        mask->SetFillAmount(maxHealth > 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0.0f);
    }
}

void InventoryUIController::Update()
{
    if (useMessageUntil_ >= 0 && GetObject().GetWorld().time().time >= useMessageUntil_) {
        useMessageUntil_ = -1;
        useMessageKey_.clear();
        if (uv::Label* line = UseMessage.Get()) line->SetText("");
    }
    FollowFocus();
    if (!isDrag_ || !focusDrag_) return;
    // Carried from the keyboard or gamepad: the icon sits over the focused slot.
    UIDragItem* drag = DragItem.Get();
    auto* focused = dynamic_cast<InventorySlot*>(uv::ui::Focused(GetObject().GetWorld()));
    if (drag == nullptr || focused == nullptr) return;
    // Over the middle of the slot, a little aside so the slot's own frame still shows.
    if (auto* rect = focused->GetObject().GetComponent<uv::RectTransform>()) {
        if (auto corners = rect->ScreenCorners()) drag->pointerPosition = ((*corners)[0] + (*corners)[2]) * 0.5f + uv::Vec2{6, 6};
    }
}

bool InventoryUIController::Owns(const InventorySlot& slot) const
{
    // A screen describes the slots that report to it: the store shows two grids, each with a screen
    // of its own; the storage's grid reports to the screen of the player's side.
    const InventoryController* owner = slot.controller.Get();
    return owner != nullptr && owner->Screen() == static_cast<const IInventoryScreen*>(this);
}

void InventoryUIController::FollowFocus()
{
    auto* focused = dynamic_cast<InventorySlot*>(uv::ui::Focused(GetObject().GetWorld()));
    if (focused == nullptr || focused == focusedSlot_.Get() || !Owns(*focused)) return;
    focusedSlot_ = focused;
    if (!focusSeen_) {
        focusSeen_ = true;
        return;
    }
    // The focus only describes: choosing (StoreEvent) takes a click or Submit, so that in the store
    // the way from an offer to Buy over other slots leaves the chosen one in place.
    if (!isDrag_) Describe(focused->ActItem());
}
