// The storage screen's keyboard and gamepad focus: along the storage grid's usable slots (locked
// slots take no focus), across to the player's side at the grid's right edge and back, and
// elsewhere by each widget's links.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "storageui/StorageController.h"

using uv::ui::MoveDirection;

namespace {

// The mean height of the four screen corners: heights of 100, 100, 140 and 140 give 120. Empty
// when the object has no rectangle or its corners are not known.
std::optional<float> CentreY(const uv::Object& o)
{
    const auto* rect = o.GetComponent<uv::RectTransform>();
    const auto corners = rect != nullptr ? rect->ScreenCorners() : std::nullopt;
    if (!corners) return std::nullopt;
    float sum = 0;
    for (const uv::Vec2& p : *corners) sum += p.y;
    return sum / 4.0f;
}

// The first selectable on the object that can be used now; disabled ones are passed over.
uv::Selectable* Candidate(uv::Object& o)
{
    for (uv::Selectable* s : o.GetComponents<uv::Selectable>()) {
        if (s->IsInteractable()) return s;
    }
    return nullptr;
}

}  // namespace

// Unlocked slots that also have a widget: 30 unlocked with 24 widgets gives 24.
int32_t StorageController::UsableSlots() const
{
    return std::clamp(UnlockedSlots, 0, static_cast<int32_t>(StorageSlots.size()));
}

// Answers null for any index out of range, so GridStep can ask for a slot above the first row
// without checking.
uv::Selectable* StorageController::GridSlot(int32_t i) const
{
    if (i < 0 || i >= UsableSlots()) return nullptr;
    InventorySlot* slot = StorageSlots[static_cast<size_t>(i)].Get();
    return slot != nullptr && slot->IsInteractable() ? slot : nullptr;
}

// Null means the focus stays where it is. i must be a valid index into StorageSlots.
uv::Selectable* StorageController::GridStep(int32_t i, MoveDirection direction) const
{
    // A column count of 0 would otherwise be divided by below.
    const int32_t columns = std::max(GridColumns, 1);
    const int32_t usable = UsableSlots();
    const int32_t column = i % columns;
    switch (direction) {
    case MoveDirection::Left: return column > 0 ? GridSlot(i - 1) : nullptr;
    case MoveDirection::Up: return GridSlot(i - columns);
    case MoveDirection::Down:
        // With 5 columns and 12 usable slots, Down from slot 8 would reach 13, which is not
        // usable; the row below starts at 10, so the focus lands on 11. From 11 the next row would
        // start at 15, so it stays.
        if (i + columns < usable) return GridSlot(i + columns);
        // A shorter row below: its last slot.
        return (i / columns + 1) * columns < usable ? GridSlot(usable - 1) : nullptr;
    case MoveDirection::Right: break;
    }
    // The last usable slot counts as a right edge even in mid-row.
    if (column + 1 < columns && i + 1 < usable) return GridSlot(i + 1);
    // Off the right edge: the player's side at about the same height.
    const InventorySlot* from = StorageSlots[static_cast<size_t>(i)].Get();
    const std::optional<float> y = from != nullptr ? CentreY(from->GetObject()) : std::nullopt;
    if (!y) return nullptr;
    uv::Selectable* best = nullptr;
    float bestGap = std::numeric_limits<float>::max();
    for (const uv::ObjectRef& edge : SideEdge) {
        uv::Object* o = edge.Get();
        uv::Selectable* s = o != nullptr ? Candidate(*o) : nullptr;
        const std::optional<float> at = s != nullptr ? CentreY(*o) : std::nullopt;
        // Only a strictly smaller gap wins, so on a tie the earlier entry of SideEdge is kept.
        if (!at || std::fabs(*at - *y) >= bestGap) continue;
        bestGap = std::fabs(*at - *y);
        best = s;
    }
    return best;
}

// The way back into the grid: picks the row whose last usable slot is nearest in height to
// screenY.
uv::Selectable* StorageController::GridEdgeAt(float screenY) const
{
    const int32_t columns = std::max(GridColumns, 1);
    const int32_t usable = UsableSlots();
    uv::Selectable* best = nullptr;
    float bestGap = std::numeric_limits<float>::max();
    for (int32_t row = 0; row * columns < usable; ++row) {
        // The last row may be short: 5 columns and 12 usable slots give the row ends 4, 9 and 11.
        uv::Selectable* end = GridSlot(std::min(row * columns + columns - 1, usable - 1));
        const std::optional<float> at = end != nullptr ? CentreY(end->GetObject()) : std::nullopt;
        if (!at || std::fabs(*at - screenY) >= bestGap) continue;
        bestGap = std::fabs(*at - screenY);
        best = end;
    }
    return best;
}

// Returns true even when no target is found and the focus stays put.
bool StorageController::MoveFocus(const uv::Selectable& from, const NavigationLinks& links, MoveDirection direction)
{
    uv::Selectable* next = nullptr;
    // A widget of the grid moves by its position there, and its own links are not consulted.
    const auto grid = std::find_if(StorageSlots.begin(), StorageSlots.end(), [&](const auto& s) { return s.Get() == &from; });
    if (grid != StorageSlots.end()) {
        next = GridStep(static_cast<int32_t>(grid - StorageSlots.begin()), direction);
    } else {
        for (const uv::ObjectRef& link : links.Toward(direction)) {
            uv::Object* o = link.Get();
            if (o == nullptr) continue;
            // A link to the grid as a whole stands for the row end level with the widget being
            // left.
            if (o == StorageGrid.Get()) {
                const std::optional<float> y = CentreY(from.GetObject());
                next = y ? GridEdgeAt(*y) : nullptr;
            } else {
                next = Candidate(*o);
            }
            // Links are tried in order, and the first with a focusable target wins.
            if (next != nullptr) break;
        }
    }
    if (next != nullptr) uv::ui::SetFocus(GetObject().GetWorld(), next);
    return true;
}
